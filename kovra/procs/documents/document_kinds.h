#pragma once

// What the program knows of each kind of document, declared once. Totals, the booking of lines, numbering, searches and
// the document windows read it, so that a new kind is a row of kDocumentKinds and its windows.
//
//  1. Every letters of Tran.TranType belong to at most one state of one kind.
//  2. Only the lines of a live document book anything on their shades.
//  3. Letters of no kind are totalled with delivery and discount, and book nothing.

#include <QStringList>
#include <span>

#include "kovra/procs/accounts/account_side.h"

namespace kovra {

// What stands between the sub total and the tax. The purchase discount also brings the two adjustments of the header.
enum class Charges { DeliveryAndDiscount, Delivery, Discount, Handling };

// What a line of the live document holds on its shade, until the document is finalised or deleted.
enum class LineBooking { Nothing, Reservation, Order };

// One state of a kind. Null letters where the kind never is in that state; a null name shows "Unknown Type", and a null
// search caption offers no search of that state alone.
struct KindState {
    const char* letters = nullptr;
    const char* name = nullptr;       // as lists of documents show it
    const char* search = nullptr;     // the caption of its search
    const char* number = nullptr;     // what that search calls the number
    const char* shortName = nullptr;  // in a column of allocations: "Invoice"; null where it has none
};

struct DocumentKind {
    KindState live;
    KindState final;
    KindState deleted;
    const char* noun;                           // as messages call it: "order"
    const AccountSide* side = nullptr;          // null for documents of no account
    const TableColumn<int>* counter = nullptr;  // of SysNexts; null where the program draws no numbers
    Charges charges = Charges::DeliveryAndDiscount;
    LineBooking booking = LineBooking::Nothing;
    const char* becomes = nullptr;  // the live kind that it is converted to under the same number
    bool archivedDeleted = false;   // the archive moves its deleted documents, whichever kinds the user ticks

    bool Has(const QString& letters) const;
    const KindState* StateOf(const QString& letters) const;
};

namespace Kinds {
inline constexpr DocumentKind Estimate{
    .live = {TranKind::Estimate, "Estimate", "Customer Estimate Search", "Estimate No"},
    .deleted = {TranKind::DeletedEstimate, "Estimate: Del", "Customer Deleted Estimate Search", "Estimate No"},
    .noun = "estimate",
    .side = &kCustomers,
    .counter = &SysNexts.NextInvoiceNo,
    .becomes = TranKind::Order,
    .archivedDeleted = true,
};
inline constexpr DocumentKind PortalOrder{
    .live = {TranKind::PortalOrder, "Web Portal Order", "Customer Web Portal Order Search", "WP Order No"},
    .deleted = {TranKind::DeletedPortalOrder, nullptr, "Deleted Customer Web Portal Order Search", "WP Order No"},
    .noun = "web portal order",
    .side = &kCustomers,
    .becomes = TranKind::Order,
};
inline constexpr DocumentKind Order{
    .live = {TranKind::Order, "Order", "Customer Order Search", "Order No", "Order"},
    .final = {TranKind::Invoice, "Invoice", "Customer Invoice Search", "Invoice No", "Invoice"},
    .deleted = {TranKind::DeletedOrder, "Order: Del", "Customer Deleted Order Search", "Order No"},
    .noun = "order",
    .side = &kCustomers,
    .counter = &SysNexts.NextInvoiceNo,
    .booking = LineBooking::Reservation,
    .archivedDeleted = true,
};
inline constexpr DocumentKind CustomerCredit{
    .live = {TranKind::CustomerCredit, "Customer Credit", "Customer Credits Search", "Credit No", "Credit"},
    .final = {TranKind::FinalCustomerCredit, "Customer Credit: Fin", "Finalised Customer Credits Search", "Credit No",
              "Credit"},
    .deleted = {TranKind::DeletedCustomerCredit, "Customer Credit: Del", "Customer Deleted Credits Search",
                "Credit No"},
    .noun = "credit",
    .side = &kCustomers,
    .counter = &SysNexts.NextDCreditNo,
    .charges = Charges::Handling,
    .archivedDeleted = true,
};
inline constexpr DocumentKind CustomerAdjustment{
    .live = {TranKind::CustomerAdjustment, "Customer Adj."},
    .final = {TranKind::FinalCustomerAdjustment, "Customer Adj.: Fin"},
    .deleted = {TranKind::DeletedCustomerAdjustment, "Customer Adj.: Del"},
    .noun = "adjustment",
    .side = &kCustomers,
    .counter = &SysNexts.NextDAdjustNo,
};
inline constexpr DocumentKind Receipt{
    .live = {.letters = TranKind::Receipt, .name = "Customer Receipt", .shortName = "Payment"},
    .final = {.letters = TranKind::FinalReceipt, .name = "Customer Receipt: Fin", .shortName = "Payment"},
    .deleted = {TranKind::DeletedReceipt, "Customer Payment: Del"},
    .noun = "receipt",
    .side = &kCustomers,
    .counter = &SysNexts.NextDReceiptNo,
};
inline constexpr DocumentKind PurchaseOrder{
    .live = {TranKind::PurchaseOrder, "Purch Order", "Purchase Order Search", "Purchase No"},
    .final = {TranKind::FinalPurchaseOrder, "Purch Order: Fin", "Finalised Purchase Order Search", "Purchase No"},
    .deleted = {TranKind::DeletedPurchaseOrder, "Purchase Order: Del"},
    .noun = "purchase order",
    .side = &kSuppliers,
    .counter = &SysNexts.NextPurchaseNo,
    .charges = Charges::Discount,
    .booking = LineBooking::Order,
    .archivedDeleted = true,
};
inline constexpr DocumentKind SupplierCredit{
    .live = {TranKind::SupplierCredit, "Supplier Credit", "Supplier Credits Search", "Credit No"},
    .final = {TranKind::FinalSupplierCredit, "Supplier Credit: Fin", "Finalised Supplier Credits Search", "Credit No"},
    .deleted = {TranKind::DeletedSupplierCredit, "Supplier Credit: Del"},
    .noun = "credit",
    .side = &kSuppliers,
    .counter = &SysNexts.NextCCreditNo,
    .charges = Charges::Handling,
    .archivedDeleted = true,
};
inline constexpr DocumentKind SupplierAdjustment{
    .live = {TranKind::SupplierAdjustment, "Supplier Adj."},
    .final = {TranKind::FinalSupplierAdjustment, "Supplier Adj.: Fin"},
    .deleted = {TranKind::DeletedSupplierAdjustment, "Supplier Adj.: Del"},
    .noun = "adjustment",
    .side = &kSuppliers,
    .counter = &SysNexts.NextCAdjustNo,
};
inline constexpr DocumentKind SupplierPayment{
    .live = {TranKind::SupplierPayment, "Supplier Payment"},
    .final = {TranKind::FinalSupplierPayment, "Supplier Payment: Fin"},
    .deleted = {TranKind::DeletedSupplierPayment, "Supplier Payment: Del"},
    .noun = "payment",
    .side = &kSuppliers,
    .counter = &SysNexts.NextCReceiptNo,
};
inline constexpr DocumentKind StockTransfer{
    .live = {TranKind::StockTransfer, "Stock Transfer"},
    .final = {TranKind::FinalStockTransfer, "Stock Transfer: Fin"},
    .noun = "stock transfer",
    .counter = &SysNexts.NextStockTransferNo,
};
inline constexpr DocumentKind MultipleTransfer{
    .live = {TranKind::MultipleTransfer, "Transfer Multiple", "Stock Transfer (Multiple Location) Search",
             "Transfer No"},
    .final = {TranKind::FinalMultipleTransfer},
    .deleted = {TranKind::DeletedMultipleTransfer},
    .noun = "stock transfer",
    .counter = &SysNexts.NextStockTransferNo,
};
inline constexpr DocumentKind CompleteTransfer{
    .live = {TranKind::CompleteTransfer, "Transfer Complete", "Stock Transfer (Complete Location) Search",
             "Transfer No"},
    .final = {TranKind::FinalCompleteTransfer},
    .deleted = {TranKind::DeletedCompleteTransfer},
    .noun = "stock transfer",
    .counter = &SysNexts.NextStockTransferNo,
};
inline constexpr DocumentKind ColourSelection{
    .live = {TranKind::ColourSelection, "Colour Selection"},
    .final = {TranKind::FinalColourSelection, "Colour Selection: Fin"},
    .deleted = {TranKind::DeletedColourSelection},
    .noun = "colour selection",
    .side = &kCustomers,
    .counter = &SysNexts.NextColourSelNo,
};
inline constexpr DocumentKind ProblemCosting{
    .live = {TranKind::ProblemCosting, "Problem Costing", "Customer Problem Costing Search", "Problem No"},
    .final = {TranKind::FinalProblemCosting, "Problem Costing: Fin", "Finalised Problem Costing Search", "Problem No"},
    .deleted = {TranKind::DeletedProblemCosting, "Problem Costing: Del"},
    .noun = "problem costing",
    .side = &kCustomers,
    .counter = &SysNexts.NextProbCostingNo,
    .archivedDeleted = true,
};
}  // namespace Kinds

// Every kind, each once.
std::span<const DocumentKind* const> DocumentKinds();

// The kind that has these letters in any of its states; null for letters of no kind.
const DocumentKind* FindKind(const QString& letters);

// What the lines of a document with these letters book: nothing unless it is live.
LineBooking BookingOf(const QString& letters);
// The charges of a document with these letters, in any state.
Charges ChargesOf(const QString& letters);

// The letters of every state that a document with these letters may have had or may come to have under its number:
// those of its kind, and of the kinds that it becomes or that become it, where both draw from the same counter.
QStringList LifeOf(const QString& letters);

}  // namespace kovra
