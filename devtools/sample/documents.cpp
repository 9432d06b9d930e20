/*
 * Makes the documents of trade and posts them. Those with lines go through AddDocument and those
 * with only an amount through AddAmount, and both begin with AddHeader. Finalise then chooses the
 * posting routine by the document's kind and returns the key it has afterwards, which replaces the
 * old one. AddInvoice and ReceivePayment join the two stages, while TakeDeposit and PaySupplier
 * each post in their own way inside one transaction. A posting that reports failure ends in an
 * exception.
 */
#include "devtools/sample/documents.h"

#include <algorithm>

#include "devtools/sample/masters.h"
#include "kovra/posting/accounts/account_updates.h"
#include "kovra/posting/accounts/finalise_receipts.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/posting/documents/document_updates.h"
#include "kovra/posting/finalising/finalise_purchases.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/documents/prices.h"
#include "kovra/procs/item_tax.h"
#include "kovra/procs/stock/costs.h"
#include "kovra/procs/stock/shades.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// Whether the changes give the column a value, which would be written over one put in before them.
bool Gives(const Changes& changes, const AnyColumn& column) {
    return std::ranges::any_of(changes,
                               [&](const Change& change) { return change.column.Latin1Name() == column.Latin1Name(); });
}

// The first branch and the first member of staff, unless `more` names others: most documents do, and each default
// is a search of its own.
TranKey AddHeader(Company& company, const char* kind, const TableColumn<int>& counter, int accountId,
                  const Changes& more) {
    // Defaults go in first and the caller's values last, so that the caller's win.
    Changes header{{Tran.DebCredId, accountId}};
    if (!Gives(more, Tran.BranchId))
        header.emplace_back(Tran.BranchId, company.All(Branch).Get(Branch.BranchId));
    if (!Gives(more, Tran.StaffId))
        header.emplace_back(Tran.StaffId, FirstCode(company, CodeKind::Staff));
    return NewDocument(company, kind, counter, header + more);
}

// A document without lines, whose total is the one given.
TranKey AddAmount(Company& company, const char* kind, const TableColumn<int>& counter, int accountId,
                  const Changes& more) {
    const TranKey document = AddHeader(company, kind, counter, accountId, more);
    // The header was already made with these values; writing them again puts the amounts on the
    // record before WriteFullyPaid looks at it.
    company.Find(Tran, document).Update(more);
    WriteFullyPaid(company, document);
    return document;
}

// With `more`, which may name the kind of payment.
Changes PaymentOf(Company& company, double payment, const Changes& more, double discount = 0) {
    // The total is what the payment settles, discount included: 95 paid with a discount of 5 makes
    // 100.
    Changes values{{Tran.Payment, payment}, {Tran.Discount, discount}, {Tran.TranTotal, Round2(payment + discount)}};
    if (!Gives(more, Tran.ReceiptTypeId))
        values.emplace_back(Tran.ReceiptTypeId, FirstCode(company, CodeKind::PaymentType));
    return values + more;
}

// A line that names no shade gets the first one found for its item. The location is 0 when
// warehouses are not in use; otherwise it is where that shade is held, or the first warehouse
// location when it is held nowhere.
Changes PlaceOf(Company& company, const NewLine& line) {
    const ShadeKey shade{line.stockId,
                         line.shade.isEmpty() ? company.Find(Shades, {line.stockId}).Get(Shades.Shade) : line.shade};
    int locationId = 0;
    if (company.Setting(System.UseWarehouse)) {
        const Records held = company.Find(ShadesLoc, shade);
        locationId = held ? held.Get(ShadesLoc.LocationId) : FirstCode(company, CodeKind::WarehouseLocation);
    }
    return {{TranDetail.Shade, shade.shade}, {TranDetail.WHLocationId, locationId}};
}

// Builds the values in layers, where a later one replaces an earlier one: basic values, then the
// item's own, then the price, and the line's extra changes last. A text line has no shade or
// location.
Changes ValuesOf(Company& company, const TranKey& document, int accountId, const NewLine& line) {
    const bool purchase = document.type == TranKind::PurchaseOrder;
    Changes values{{TranDetail.StockId, line.stockId}, {TranDetail.Qty, line.qty}, {TranDetail.Unit, QtyUnit::Pieces}};
    // A purchase passes 0 for the customer, because its account is a supplier.
    if (line.stockId != kTextItem)
        values = values + ItemForCustomer(company, line.stockId, purchase ? 0 : accountId) + PlaceOf(company, line);

    // A price of 0 still counts as given. A sale without a price keeps what the item's values
    // brought, while a purchase without one takes the supplier's price.
    if (line.price || purchase) {
        const double price = line.price ? *line.price : GetPOStockPrice(company, line.stockId, accountId);
        values =
            values + Changes{{TranDetail.Price, price}, {TranDetail.PriceInc, AddTax(company, line.stockId, price)}};
        if (purchase)
            values.emplace_back(TranDetail.CostPrice, price);
    }
    return values + line.more;
}

// All the lines are worked out before any is written, and header and lines are committed together.
// Without lines the document is just its header.
TranKey AddDocument(Company& company, const char* kind, const TableColumn<int>& counter, int accountId,
                    const NewLines& lines, const Changes& more) {
    Transaction transaction(company);
    const TranKey document = AddHeader(company, kind, counter, accountId, more);
    std::vector<Changes> values;
    for (const NewLine& line : lines) {
        if (document.type == TranKind::PurchaseOrder && !line.shade.isEmpty())
            CheckShadeExists(company, {line.stockId, line.shade}, {});
        values.push_back(ValuesOf(company, document, accountId, line));
    }
    if (!values.empty())
        AddLines(company, document, values);
    transaction.Commit();
    return document;
}

// Posting keeps a document's number and changes its kind, so order 1042 comes back as invoice
// 1042. The posting call stands in the first argument and has therefore run by the time this
// checks its result.
TranKey Became(bool posted, const TranKey& document, const char* kind) {
    if (!posted)
        throw UserError(QString("%1 %2 was not posted.").arg(document.type).arg(document.no));
    return {document.no, kind};
}

bool ReceivePurchase(Company& company, const TranKey& order) {
    // An order that already has a finalised date keeps it, along with its job number. Otherwise it
    // gets the supplier side's date and a number made from its own: order 12 becomes SI-7012.
    if (Records header = company.Find(Tran, order); header && header.IsNull(Tran.FinalisedDate)) {
        header.Update({{Tran.FinalisedDate, CreditorSystemDate(company, false)},
                       {Tran.JobNo, QString("SI-%1").arg(7000 + order.no)}});
    }
    return FinalisePurchaseOrder(company, order.no, PurchaseLevel::Full);
}

}  // namespace

// The quantity is 1, so the price is also the amount of the line before tax.
NewLine TextLine(const QString& text, double price) {
    return {.stockId = kTextItem, .qty = 1, .price = price, .more = {{TranDetail.Description, text}}};
}

// Estimates draw their numbers from the same counter as orders, and keep them when Finalise turns
// them into orders.
TranKey AddEstimate(Company& company, int debtorId, const NewLines& lines, const Changes& more) {
    return AddDocument(company, TranKind::Estimate, SysNexts.NextInvoiceNo, debtorId, lines, more);
}

TranKey AddOrder(Company& company, int debtorId, const NewLines& lines, const Changes& more) {
    return AddDocument(company, TranKind::Order, SysNexts.NextInvoiceNo, debtorId, lines, more);
}

TranKey AddCredit(Company& company, int debtorId, const NewLines& lines, const Changes& more) {
    return AddDocument(company, TranKind::CustomerCredit, SysNexts.NextDCreditNo, debtorId, lines, more);
}

TranKey AddPurchaseOrder(Company& company, int creditorId, const NewLines& lines, const Changes& more) {
    return AddDocument(company, TranKind::PurchaseOrder, SysNexts.NextPurchaseNo, creditorId, lines, more);
}

// The receipt stays open, with nothing allocated, until it is finalised.
TranKey AddReceipt(Company& company, int debtorId, double payment, double discount, const Changes& more) {
    return AddAmount(company, TranKind::Receipt, SysNexts.NextDReceiptNo, debtorId,
                     PaymentOf(company, payment, more, discount));
}

TranKey AddAdjustment(Company& company, int debtorId, double amount, const Changes& more) {
    // The staff column carries the adjustment code here. As it is then already given, AddHeader
    // does not fill in a member of staff.
    const Changes adjustment{{Tran.TranTotal, amount}, {Tran.StaffId, FirstCode(company, CodeKind::Adjustment)}};
    return AddAmount(company, TranKind::CustomerAdjustment, SysNexts.NextDAdjustNo, debtorId, adjustment + more);
}

// The argument must be the key of an open document. Each kind is tested in turn, and whatever
// matches none of them is handled as an estimate, which becomes an order and not an invoice.
TranKey Finalise(Company& company, const TranKey& document) {
    using namespace TranKind;
    const PostingDate when = DebtorSystemDate(company, false);
    if (document.type == Order)
        return Became(FinaliseOrder(company, document.no, when), document, Invoice);
    if (document.type == CustomerCredit)
        return Became(FinaliseDebtorCredit(company, document.no, when), document, FinalCustomerCredit);
    if (document.type == Receipt)
        return Became(FinaliseDebtorPayment(company, document.no, when), document, FinalReceipt);
    if (document.type == CustomerAdjustment)
        return Became(FinaliseDebtorAdjustment(company, document.no, when), document, FinalCustomerAdjustment);
    // The customer date above is not used for a purchase, which takes its own date from the
    // supplier side.
    if (document.type == PurchaseOrder)
        return Became(ReceivePurchase(company, document), document, FinalPurchaseOrder);
    return Became(ConvertEstimate(company, document), document, Order);
}

// The order has been through its own commit before posting begins; the two steps do not share a
// transaction here.
TranKey AddInvoice(Company& company, int debtorId, const NewLines& lines, const Changes& more) {
    return Finalise(company, AddOrder(company, debtorId, lines, more));
}

TranKey ReceivePayment(Company& company, int debtorId, double payment, const Changes& more) {
    const TranKey receipt = AddReceipt(company, debtorId, payment, 0, more);
    // The payment is spread over the customer's debts while the receipt still has its open key,
    // since finalising returns another.
    AutoFillAllocation(company, kCustomers, debtorId, receipt, AllocPeriod::All, payment);
    return Finalise(company, receipt);
}

// The receipt is written as final from the start, with its date, so it does not pass through
// Finalise. The customer comes from the order itself. Became serves only to throw when posting
// fails, which leaves before the commit.
TranKey TakeDeposit(Company& company, const TranKey& order, double payment, const Changes& more) {
    Transaction transaction(company);
    const PostingDate when = DebtorSystemDate(company, false);
    const TranKey receipt =
        AddAmount(company, TranKind::FinalReceipt, SysNexts.NextDReceiptNo, company.Lookup(Tran.DebCredId, order),
                  PaymentOf(company, payment, Changes{{Tran.FinalisedDate, when.date}} + more));
    Became(FinaliseDebtorOrderPayment(company, receipt.no, order, when), receipt, TranKind::FinalReceipt);
    transaction.Commit();
    return receipt;
}

// The allocation and the ledger entry both use the key of the live payment, so the change of kind
// comes last and its new key is the one returned. The ledger takes the amount with its sign
// turned: paying 250 is entered as -250.
TranKey PaySupplier(Company& company, int creditorId, double payment, const Changes& more) {
    Transaction transaction(company);
    const Date date = CreditorSystemDate(company, false);
    const TranKey live = AddAmount(company, TranKind::SupplierPayment, SysNexts.NextCReceiptNo, creditorId,
                                   PaymentOf(company, payment, more));
    AutoFillAllocation(company, kSuppliers, creditorId, live, AllocPeriod::All, payment);
    UpdateAllocatedCreditorFin(company, {creditorId, live, payment});
    UpdateCreditorLedger(company,
                         {live.no, creditorId, "Payment", QString("Receipt # %1").arg(live.no), -payment, date});
    Records header = company.Find(Tran, live);
    const TranKey paid = ChangeKind(company, header, TranKind::FinalSupplierPayment, FinalisedBy(company, date));
    transaction.Commit();
    return paid;
}

}  // namespace kovra
