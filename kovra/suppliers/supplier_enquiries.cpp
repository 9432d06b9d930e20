// The supplier side of the enquiries that customers and suppliers share.

#include "kovra/common/accounts/ledger_enquiry.h"
#include "kovra/common/accounts/payment_enquiries.h"
#include "kovra/common/accounts/totals_enquiry.h"
#include "kovra/common/office.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {
// Describes five supplier windows as data and leaves their building to the enquiry code that takes
// the descriptions. Designated initialisers must follow the order in which the struct declares its
// members, so a new entry has to go in its proper place, and a member that is left out takes its
// default.
void RegisterSupplierEnquiries(WindowRegistry& registry) {
    // Each entry of opens joins a label to a window's name and to a function that opens it. The
    // function is given only a number, which does not identify a document by itself, so it adds
    // the kind that belongs to its window.
    RegisterLedgerEnquiry(
        registry, {.window = "feCredLedger",
                   .caption = "Supplier Ledger Enquiry",
                   .side = kSuppliers,
                   .accountLabel = "Supplier",
                   .accountBox = "eCreditorId",
                   .accounts = Lists::Suppliers,
                   .byName = Creditors.iCompany,
                   .reportName = "Creditor Ledger Enquiry",
                   .accountDataset = "Supplier",
                   .opens = {{"Receivals", Windows::FinalPurchaseOrder.name,
                              [](Office& office, int no) {
                                  // Number 1234, for example, becomes the key of final purchase
                                  // order 1234. A live order with that number would have another
                                  // key.
                                  office.Open(Windows::FinalPurchaseOrder, TranKey{no, TranKind::FinalPurchaseOrder});
                              }},
                             {"Credit", Windows::FinalSupplierCredit.name,
                              [](Office& office, int no) {
                                  // The same step for credits: the finalised kind goes with the
                                  // window for finalised credits.
                                  office.Open(Windows::FinalSupplierCredit, TranKey{no, TranKind::FinalSupplierCredit});
                              }},
                             {"Payment", Windows::SupplierPayment.name, [](Office& office, int no) {
                                  // The payment window is a dialog that gives back a number, so it
                                  // is opened with Ask and not with Open. The number is not needed
                                  // here and is dropped.
                                  office.Ask(Windows::SupplierPayment, TranKey{no, TranKind::FinalSupplierPayment});
                              }}}});
    // The kinds take in live and finalised orders and also live and finalised credits, so the
    // labels that speak of purchases can stand over a credit as well. Leaving a kind out of the
    // list would leave its documents out of what this window is told to cover.
    RegisterDocumentPayments(registry, {.window = "feCPayDetails",
                                        .caption = "Supplier Payment Details",
                                        .accounts = Creditors,
                                        .numberLabel = "Purchase Order",
                                        .accountGroup = "Supplier Details",
                                        .documentGroup = "Purchase Order Details",
                                        .dateLabel = "Purchase Date",
                                        .withBranch = false,
                                        .totalLabel = "Purchase Total",
                                        .kinds = {TranKind::PurchaseOrder, TranKind::FinalPurchaseOrder,
                                                  TranKind::SupplierCredit, TranKind::FinalSupplierCredit},
                                        .payerCaption = "Payment No ",
                                        .search = Windows::SupplierDocumentSearch,
                                        .searchType = "POC"});
    // Live and finalised payments are two separate kinds, given here as openKind and finalKind and
    // not as a list. The finalised one is the same kind that the ledger enquiry above uses for
    // opening a payment.
    RegisterPaymentsEnquiry(registry, {.window = "feCPayments",
                                       .caption = "Supplier Payment Enquiry",
                                       .accountLabel = "Supplier",
                                       .accountBox = "eCreditorId",
                                       .accounts = Lists::Suppliers,
                                       .accountName = Creditors.Company,
                                       .openKind = TranKind::SupplierPayment,
                                       .finalKind = TranKind::FinalSupplierPayment,
                                       .dateRange = false,
                                       .dateCaption = "Pay Date",
                                       .kindCaption = "Status",
                                       .numberCaption = "Payment No",
                                       .payerCaption = "Payment No"});
    // In this window and the next, each kind has its own check box name and label, and its last
    // value is false for the live kind and true for the finalised one. No totalCaption is given
    // here, so the default stands.
    RegisterTotalsEnquiry(registry, {.window = "feCCredTotals",
                                     .caption = "Creditor Credit Totals",
                                     .side = kSuppliers,
                                     .kinds = {{"cbCredits", "Credits", TranKind::SupplierCredit, false},
                                               {"cbFinCred", "Finalised Credits", TranKind::FinalSupplierCredit, true}},
                                     .credits = true,
                                     .byBranch = false,
                                     .exTax = false});
    // The purchase order twin of the credit totals: it has credits switched off and a caption of
    // its own for the total. The side is the same, so both windows are about suppliers.
    RegisterTotalsEnquiry(registry,
                          {.window = "fePurchOrderTotals",
                           .caption = "Creditor Purchase Order Totals",
                           .side = kSuppliers,
                           .kinds = {{"cbLPO", "Purchase Orders", TranKind::PurchaseOrder, false},
                                     {"cbFPO", "Finalised Purchase Orders", TranKind::FinalPurchaseOrder, true}},
                           .credits = false,
                           .byBranch = false,
                           .exTax = false,
                           .totalCaption = "Purchase Orders Total"});
}

}  // namespace kovra
