/*
 * Defines the constant that describes the print of each kind of document: its built-in design, the
 * function that fills it, and the settings for copies, reprints, mail and forms. A field left out
 * keeps its default from PrintKind, which switches that feature off or takes the plain behaviour.
 * The report name is a shared key, so kinds with the same name share a stored design and a
 * remembered printer. The list at the end decides which kinds get a preview form.
 */
#include "kovra/common/printing/designs/designs.h"
#include "kovra/common/printing/document_data.h"
#include "kovra/common/printing/print_kind.h"

namespace kovra {
namespace {

// Both order prints are built here so that they differ in their data alone. `fill` is a plain
// function pointer, so the lambdas passed in cannot capture anything; that is why the tax invoice
// choice is written into two separate lambdas.
PrintKind OrderKind(void (*fill)(DocumentReport&)) {
    return {.reportName = "Order Print",
            .design = OrderDesign,
            .fill = fill,
            .copies = &System.CopiesOrd,
            .previewsInstead = true,
            .markReprints = &System.RePrintOrder,
            .stamp = &Tran.OrderPrinted,
            .pdfPrefix = "vqOrder_",
            .mail = {"Order", "Customer Order # ", "Order"},
            .commands = {"Order", "Order"},
            .form = {"frOrder", "Order No", {TranKind::Order}}};
}

}  // namespace

// Setting the copies to 0 does not suppress an invoice, because of `asksAtZeroCopies`. It has no
// `commands`, so the menu names built from that field do not apply to it.
const PrintKind Prints::Invoice{
    .reportName = "Invoice Print",
    .design = InvoiceDesign,
    .fill = FillInvoice,
    .copies = &System.CopiesInv,
    .asksAtZeroCopies = true,
    .previewsInstead = true,
    .markReprints = &System.RePrintInvoice,
    .stamp = &Tran.InvPrinted,
    .pdfPrefix = "vqInvoice_",
    .mail = {"Invoice", "Customer Invoice # ", "Invoice"},
    .form = {"frInvoice", "Invoice No", {TranKind::Invoice}},
};

const PrintKind Prints::Order = OrderKind([](DocumentReport& print) { FillOrder(print, false); });
// Has the report name of the ordinary order, and with it the same stored design, printer, copies
// setting and stamp.
const PrintKind Prints::OrderAsTaxInvoice = OrderKind([](DocumentReport& print) { FillOrder(print, true); });

// Estimates have neither a reprint setting nor a stamp, so printing one leaves no mark on the
// document. The third command text replaces the caption that would otherwise be built from the
// name.
const PrintKind Prints::Estimate{
    .reportName = "Estimate Print",
    .design = EstimateDesign,
    .fill = FillEstimate,
    .copies = &System.CopiesEst,
    .asksAtZeroCopies = true,
    .previewsInstead = true,
    .pdfPrefix = "vqEstimate_",
    .mail = {"Estimate", "Customer Estimate # ", "Estimate"},
    .commands = {"Estimate", "Estimate", "Save Estimate As &PDF"},
    .form = {"frEstimate", "Estimate No", {TranKind::Estimate}},
};

// Problem costings have no copies setting of their own, and always print one.
const PrintKind Prints::ProblemCosting{
    .reportName = "Problem Costing Print",
    .design = ProblemCostingDesign,
    .fill = FillProblemCosting,
    .previewsInstead = true,
    .pdfPrefix = "vqProbCost_",
    .mail = {"Problem Costing", "Problem Costing # "},
    .form = {"frProbOpen", nullptr, {TranKind::ProblemCosting}, "Problem Costing Print"},
};

// Printed from an order, so the form asks for an order number and the mail uses the order's
// templates. Its stamp is separate from OrderPrinted: printing the slip does not make the order
// count as printed.
const PrintKind Prints::PickSlip{
    .reportName = "Picking Slip Print",
    .design = PickSlipDesign,
    .fill = FillPickSlip,
    .copies = &System.CopiesPick,
    .markReprints = &System.RePrintPickSlip,
    .stamp = &Tran.PickSlipPrinted,
    .pdfPrefix = "vqPickSlip_",
    .mail = {"Picking Slip", "Customer Picking Slip # ", "Order"},
    .form = {"frPickSlip", "Order No", {TranKind::Order}},
};

// The form takes an invoice number, while the mail uses the templates of orders. With the copies
// setting at 0 it is not printed, as `asksAtZeroCopies` is left off.
const PrintKind Prints::InstSlip{
    .reportName = "Installation Slip Print",
    .design = InstSlipDesign,
    .fill = FillInstSlip,
    .copies = &System.CopiesInst,
    .markReprints = &System.RePrintInst,
    .stamp = &Tran.InstSlipPrinted,
    .pdfPrefix = "vqInstSlip_",
    .mail = {"Installation Slip", "Customer Installation Slip # ", "Order"},
    .form = {"frInst", "Invoice No", {TranKind::Invoice}},
};

// Uses the same stamp column as invoices. The two do not disturb each other, as a credit is a Tran
// row of its own; the reprint setting is separate.
const PrintKind Prints::Credit{
    .reportName = "Customer Credit Print",
    .design = CreditDesign,
    .fill = FillCredit,
    .copies = &System.CopiesDCred,
    .markReprints = &System.RePrintDCredit,
    .stamp = &Tran.InvPrinted,
    .pdfPrefix = "vqDebCredit_",
    .mail = {"Credit", "Customer Credit # "},
    .commands = {"Credit", "Credit", "Save Credit as PDF"},
    .form = {"frDCredit", "Credit No", {TranKind::CustomerCredit}},
};

// Receipts exist under two types, before and after finalising, and the form looks through both.
// Without a number label it shows the one with the lowest number.
const PrintKind Prints::Receipt{
    .reportName = "Customer Receipt Print",
    .design = ReceiptDesign,
    .fill = FillReceipt,
    .copies = &System.CopiesDPay,
    .asksAtZeroCopies = true,
    .mail = {"Receipt", "Customer Receipt # ", "Receipts"},
    .form = {"frDPayment", nullptr, {TranKind::Receipt, TranKind::FinalReceipt}},
};

// With no copies setting, one copy is printed.
const PrintKind Prints::Adjustment{
    .reportName = "Customer Adjustment Print",
    .design = AdjustmentDesign,
    .fill = FillAdjustment,
    .form = {"frDAdjust", nullptr, {TranKind::FinalCustomerAdjustment}},
};

// The report name speaks of orders and is shared with DeletedOrder, so the form has a caption of
// its own. The built-in designs of the two differ; what they share is whatever is kept under the
// name.
const PrintKind Prints::DeletedCredit{
    .reportName = "Deleted Order Print",
    .design = DeletedCreditDesign,
    .fill = FillDeletedCredit,
    .previewsInstead = true,
    .form = {"frDelCredits", nullptr, {TranKind::DeletedCustomerCredit}, "Deleted Credits Print"},
};

// It shares its design and printer with the deleted credit.
const PrintKind Prints::DeletedOrder{
    .reportName = "Deleted Order Print",
    .design = DeletedOrderDesign,
    .fill = FillDeletedCredit,
    .previewsInstead = true,
    .form = {"frDelOrders", nullptr, {TranKind::DeletedOrder}, "Deleted Orders Print"},
};

// No templates are named for the mail, so "Default" applies.
const PrintKind Prints::PurchaseOrder{
    .reportName = "Purchase Order Print",
    .design = PurchaseOrderDesign,
    .fill = FillPurchaseOrder,
    .copies = &System.CopiesPO,
    .pdfPrefix = "vqPurchaseOrder_",
    .mail = {"Purchase Order", "Purchase Order # "},
    .form = {"frPurchOrder", "Purchase No", {TranKind::PurchaseOrder}},
};

// A second print of the purchase order, with its own copies setting, design and printer.
// FillDocket gives it computed slip lines in place of the priced ones.
const PrintKind Prints::Docket{
    .reportName = "Goods Received Docket",
    .design = DocketDesign,
    .fill = FillDocket,
    .copies = &System.CopiesPODocket,
    .form = {"frPODocket", "Purchase No", {TranKind::PurchaseOrder}, "Goods Recevied Docket"},
};

// Covers both types of supplier payment, as the receipt does for customers, and likewise is not
// suppressed by a copies setting of 0.
const PrintKind Prints::SupplierPayment{
    .reportName = "Supplier Payment Print",
    .design = SupplierPaymentDesign,
    .fill = FillSupplierPayment,
    .copies = &System.CopiesCPay,
    .asksAtZeroCopies = true,
    .form = {"frCPayment", nullptr, {TranKind::SupplierPayment, TranKind::FinalSupplierPayment}},
};

const PrintKind Prints::SupplierCredit{
    .reportName = "Supplier Credit Print",
    .design = SupplierCreditDesign,
    .fill = FillSupplierCredit,
    .copies = &System.CopiesCCred,
    .pdfPrefix = "vqCredCredit_",
    .mail = {"Supplier Credit", "Supplier Credit # "},
    .form = {"frCCredit", nullptr, {TranKind::FinalSupplierCredit}},
};

// Supplier adjustments have no copies of their own and take those of purchase orders.
const PrintKind Prints::SupplierAdjustment{
    .reportName = "Creditor Adjustment Print",
    .design = SupplierAdjustmentDesign,
    .fill = FillSupplierAdjustment,
    .copies = &System.CopiesPO,
    .form = {"frCAdjust", nullptr, {TranKind::FinalSupplierAdjustment}},
};

// A transfer prints one copy, and is never marked as printed.
const PrintKind Prints::StockTransfer{
    .reportName = "Stock Transfer Print",
    .design = StockTransferDesign,
    .fill = FillStockTransfer,
    .previewsInstead = true,
    .alwaysAsks = true,
    .form = {"frStockTransfer", nullptr, {TranKind::CompleteTransfer}},
};

// Like the single transfer, it shows the print dialog whatever the company's setting and gets no
// stamp.
const PrintKind Prints::MultipleTransfer{
    .reportName = "Stock Multi Transfer Print",
    .design = MultipleTransferDesign,
    .fill = FillMultipleTransfer,
    .previewsInstead = true,
    .alwaysAsks = true,
    .form = {"frStockTransferML", nullptr, {TranKind::MultipleTransfer}},
};

// OrderAsTaxInvoice is absent because its form name is that of Order, and the names become
// commands that must differ. A new kind with a form has to be added here to be reachable.
std::span<const PrintKind* const> PrintKindsWithForms() {
    using namespace Prints;
    // Static, because the returned span only points at the array. The entries themselves hold
    // vectors and are set up at program start, so their contents must not be read from the
    // initialiser of a static in another source file.
    static constexpr const PrintKind* kKinds[] = {
        &Invoice, &Order,           &Estimate,       &Prints::ProblemCosting, &PickSlip,      &InstSlip,
        &Credit,  &Receipt,         &Adjustment,     &DeletedCredit,          &DeletedOrder,  &PurchaseOrder,
        &Docket,  &SupplierPayment, &SupplierCredit, &SupplierAdjustment,     &StockTransfer, &MultipleTransfer};
    return kKinds;
}

}  // namespace kovra
