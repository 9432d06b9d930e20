#pragma once

#include "kovra/common/documents/document.h"

// Commands that an order and an invoice have in common. Each saves the document first.
namespace kovra {

void TakeReceipt(Document& document);
void PrintPalletLabels(Document& document);
void CreateCredit(Document& document);
void CreatePurchaseOrder(Document& document);

// After the question, copies an invoice or a deleted order to a new live order.
void CopyToAnOrder(Document& document, const QString& question);

}  // namespace kovra
