#pragma once

// The datasets and variables that the design of each kind of document may use; docs/printing.md lists them.

#include "kovra/common/printing/document_report.h"

namespace kovra {

void FillInvoice(DocumentReport& print);
void FillOrder(DocumentReport& print, bool asTaxInvoice);
void FillEstimate(DocumentReport& print);
void FillProblemCosting(DocumentReport& print);
void FillPickSlip(DocumentReport& print);
void FillInstSlip(DocumentReport& print);
void FillCredit(DocumentReport& print);
void FillDeletedCredit(DocumentReport& print);
void FillReceipt(DocumentReport& print);
void FillAdjustment(DocumentReport& print);
void FillPurchaseOrder(DocumentReport& print);
void FillDocket(DocumentReport& print);
void FillSupplierPayment(DocumentReport& print);
void FillSupplierCredit(DocumentReport& print);
void FillSupplierAdjustment(DocumentReport& print);
void FillStockTransfer(DocumentReport& print);
void FillMultipleTransfer(DocumentReport& print);

}  // namespace kovra
