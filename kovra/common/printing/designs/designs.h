/*
 * Declares one function for each document, taking no arguments and returning a newly built Design
 * by value, so that a caller can alter its copy without affecting another. They are grouped into
 * sales, customer credits and receipts, purchasing and supplier documents, and stock transfers.
 */
#pragma once

// The built-in designs of the transaction documents.

#include "platform/report/design/design.h"

namespace kovra {

platform::report::Design InvoiceDesign();
platform::report::Design OrderDesign();
platform::report::Design EstimateDesign();
platform::report::Design ProblemCostingDesign();
platform::report::Design PickSlipDesign();
platform::report::Design InstSlipDesign();

platform::report::Design CreditDesign();
platform::report::Design DeletedCreditDesign();
platform::report::Design DeletedOrderDesign();
platform::report::Design ReceiptDesign();
platform::report::Design AdjustmentDesign();

platform::report::Design PurchaseOrderDesign();
platform::report::Design DocketDesign();
platform::report::Design SupplierPaymentDesign();
platform::report::Design SupplierCreditDesign();
platform::report::Design SupplierAdjustmentDesign();

platform::report::Design StockTransferDesign();
platform::report::Design MultipleTransferDesign();

}  // namespace kovra
