// The customer side of the enquiries that customers and suppliers share.

#include "kovra/common/accounts/ledger_enquiry.h"
#include "kovra/common/accounts/payment_enquiries.h"
#include "kovra/common/accounts/totals_enquiry.h"
#include "kovra/common/office.h"
#include "kovra/customers/enquiries/enquiries.h"

namespace kovra {

// The first four calls register windows written for customers alone. The others hand a description
// of the customer side to a shared enquiry, so what is particular to customers, such as captions,
// box names and document kinds, is changed in the fields given here. The same function may be
// called more than once with another window name, as RegisterTotalsEnquiry is.
void RegisterCustomerEnquiries(WindowRegistry& registry) {
    RegisterOutstandingTransactions(registry);
    RegisterFindTransactions(registry);
    RegisterClientTransactions(registry);
    RegisterStaffSales(registry);
    // Each entry of opens gives a label, a window name and the action that opens that window. The
    // name stands apart from the action, so the two must be changed together or the entry would
    // name one window and open another.
    RegisterLedgerEnquiry(
        registry, {.window = "feDebLedger",
                   .caption = "Customer Ledger Enquiry",
                   .side = kCustomers,
                   .accountLabel = "Customer",
                   .accountBox = "eDebtorId",
                   .accounts = Lists::Customers,
                   .byName = Debtors.iCompany,
                   .reportName = "Customer Ledger Enquiry",
                   .accountDataset = "Customer",
                   .opens = {{"Sales", Windows::Invoice.name,
                              [](Office& office, int no) {
                                  // The action gets a bare number, and the kind is added here
                                  // because a TranKey needs both: number 1042 becomes the key of
                                  // invoice 1042.
                                  office.Open(Windows::Invoice, TranKey{no, TranKind::Invoice});
                              }},
                             {"Credit", Windows::FinalCustomerCredit.name,
                              [](Office& office, int no) {
                                  // The key is of the finalised kind, so this action does not look
                                  // for an open credit of the same number.
                                  office.Open(Windows::FinalCustomerCredit, TranKey{no, TranKind::FinalCustomerCredit});
                              }},
                             {"Payment", Windows::ReceiptRecord.name, [](Office& office, int no) {
                                  // The receipt window is reached through Ask instead of Open, as
                                  // in OpenCustomerDocument. The key names the finalised receipt.
                                  office.Ask(Windows::ReceiptRecord, TranKey{no, TranKind::FinalReceipt});
                              }}}});
    // Orders, invoices and both kinds of customer credit are accepted here, while estimates are
    // left out.
    RegisterDocumentPayments(registry, {.window = "feDPayDetails",
                                        .caption = "Customer Receipt Details",
                                        .accounts = Debtors,
                                        .numberLabel = "Transaction No",
                                        .accountGroup = "Customer Details",
                                        .documentGroup = "Transaction Details",
                                        .dateLabel = "Order Date",
                                        .withBranch = true,
                                        .totalLabel = "Invoice Total",
                                        .kinds = {TranKind::Order, TranKind::Invoice, TranKind::CustomerCredit,
                                                  TranKind::FinalCustomerCredit},
                                        .payerCaption = "Receipt No ",
                                        .search = Windows::DocumentSearch,
                                        .searchType = "POD"});
    // A receipt has one kind while open and another once finalised, so both are given. Swapping
    // them would still compile, since the two have the same type.
    RegisterPaymentsEnquiry(registry, {.window = "feDPayments",
                                       .caption = "Customer Receipt Enquiry",
                                       .accountLabel = "Customer",
                                       .accountBox = "eDebtorId",
                                       .accounts = Lists::Customers,
                                       .accountName = Debtors.Company,
                                       .openKind = TranKind::Receipt,
                                       .finalKind = TranKind::FinalReceipt,
                                       .dateRange = true,
                                       .dateCaption = "Date",
                                       .kindCaption = "Type",
                                       .numberCaption = "Tran No",
                                       .payerCaption = "Receipt No"});
    // The flag that ends each kind is true for invoices here and for finalised credits in the next
    // enquiry, and false for the kinds that are still open. A kind added to either list needs it
    // set to match.
    RegisterTotalsEnquiry(registry, {.window = "feSalesTotals",
                                     .caption = "Customer Sales Totals",
                                     .side = kCustomers,
                                     .kinds = {{"cbEstimates", "Estimates", TranKind::Estimate, false},
                                               {"cbOrders", "Orders", TranKind::Order, false},
                                               {"cbInvoices", "Invoices", TranKind::Invoice, true}},
                                     .credits = false,
                                     .byBranch = true,
                                     .exTax = true});
    // Credits have their own window, with the credits flag set, and are not mixed with the sales
    // above.
    RegisterTotalsEnquiry(registry, {.window = "feDCredTotals",
                                     .caption = "Customer Credit Totals",
                                     .side = kCustomers,
                                     .kinds = {{"cbCredits", "Credits", TranKind::CustomerCredit, false},
                                               {"cbFinCred", "Finalised Credits", TranKind::FinalCustomerCredit, true}},
                                     .credits = true,
                                     .byBranch = true,
                                     .exTax = true});
}

}  // namespace kovra
