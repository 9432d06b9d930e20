/*
 * Changes the kind of a whole document, deletes it, copies it to a new one or makes a credit from
 * it. The helpers at the top only choose which columns a new header or line takes over; the public
 * functions write them, each inside a transaction. A copy goes through AddLine(), which works out
 * and books every line, while a credit inserts its lines as they were charged and is totalled once
 * at the end. In joined Changes the later value wins, and both ways of copying rely on that.
 */
#include "kovra/posting/documents/document_changes.h"

#include "kovra/posting/documents/document_lines.h"
#include "kovra/posting/documents/document_updates.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/documents/totals.h"
#include "platform/core/clock.h"

namespace kovra {
namespace {

// Number and kind are left out, as NewDocument() sets them. What else goes along depends on the
// source: an invoice gives no client or order number, a deleted order keeps its parent and child
// links, and a live order or an estimate gives its job number.
Changes HeaderOfCopy(const Dataset& source) {
    const Changes always = CopyOf(source, {Tran.DebCredId, Tran.TranDate, Tran.RequiredDate, Tran.StaffId,
                                           Tran.BranchId, Tran.DeliveryCharge, Tran.Discount, Tran.TaxExempt,
                                           Tran.DeliveryAddress, Tran.ExtraInfo, Tran.InstallationMemo, Tran.Sample});
    const QString kind = source.Get(Tran.TranType);
    if (kind == TranKind::Invoice)
        return always;
    if (kind == TranKind::DeletedOrder)
        return always + CopyOf(source, {Tran.ClientId, Tran.OrderNo, Tran.ParentTran, Tran.ChildTran});
    return always + CopyOf(source, {Tran.ClientId, Tran.OrderNo, Tran.JobNo});
}

// The line number is taken over and wins over the one AddLines() proposes. Warehouse places come
// only from orders and invoices. The last return serves estimates and deleted orders, which keep
// their discount and supplied quantities.
Changes LineOfCopy(const Dataset& source) {
    const Changes always = CopyOf(
        source, {TranDetail.LineNo, TranDetail.StockId, TranDetail.ManCodeId, TranDetail.Shade, TranDetail.Description,
                 TranDetail.LocCodeId, TranDetail.Unit, TranDetail.Qty, TranDetail.Price, TranDetail.PriceInc});
    const Changes places = CopyOf(
        source, {TranDetail.WarehouseId, TranDetail.WHLocationId, TranDetail.WHLocationIdTo, TranDetail.ToShade});
    const QString kind = source.Get(TranDetail.TranType);
    if (kind == TranKind::Order)
        return always + places;
    if (kind == TranKind::Invoice)
        return always + places + CopyOf(source, {TranDetail.Discount});
    return always + CopyOf(source, {TranDetail.Discount, TranDetail.QtySupp, TranDetail.DefQtySupp});
}

Changes HeaderOfCredit(Company& company, const Dataset& source) {
    // Starts from every column of the source, then resets what belongs to the new document: its
    // date, notes, fee and printed flags. The source's number and kind are in the copy too, but
    // NewDocument() puts its own after them.
    return CopyOf(source, Tran) + Changes{{Tran.TranDate, Today()},
                                          {Tran.ExtraInfo, ""},
                                          {Tran.HandFee, company.Setting(System.HandlingFee)},
                                          {Tran.PickSlipPrinted, false},
                                          {Tran.InstSlipPrinted, false},
                                          {Tran.OrderPrinted, false},
                                          {Tran.InvPrinted, false}};
}

// The amounts of an invoice's line are already those of what was supplied.
Changes LineOfCredit(const Dataset& source) {
    const Changes copy = CopyOf(source, TranDetail);
    if (source.Get(TranDetail.TranType) != TranKind::Invoice)
        return copy;
    // For an invoice line of 10 with 7 supplied, the credit is for 7, and DefQty follows from
    // DefQtySupp in the same way.
    return copy + Changes{{TranDetail.Qty, source.Get(TranDetail.QtySupp)},
                          {TranDetail.DefQty, source.Get(TranDetail.DefQtySupp)}};
}

}  // namespace

// The header is locked before anything changes, so two workstations cannot change the kind of one
// document at once. DeleteDocument() calls this within its own transaction.
void ChangeDocumentKind(Company& company, const TranKey& document, const QString& kind, const Changes& stamp) {
    Transaction transaction(company);
    Records header = LockDocument(company, document);
    ChangeKind(company, header, kind, stamp);
    transaction.Commit();
}

void CheckDeletable(Company& company, const TranKey& document) {
    if (FinalisedAllocationsExist(company, document))
        throw VQ_Error("Finalised allocations exist for this transaction. It cannot be deleted.");
    // On a purchase order, any AllocNo other than 0 is the sign that part of it has been
    // finalised.
    if (document.type == TranKind::PurchaseOrder && company.Lookup(Tran.AllocNo, document) != 0)
        throw VQ_Error("Part finalisation has occurred on this purchase order. It cannot be deleted.");
}

void DeleteDocument(Company& company, const TranKey& document, const QString& deletedKind, const Changes& stamp) {
    Transaction transaction(company);
    CheckDocumentExists(company, document);
    CheckDeletable(company, document);
    // Must come before the change of kind: the lines are found under the old kind, and BookLine()
    // chooses what to release by it. On an order, a DefQty of 5 puts 5 back in stock and takes 5
    // off hold.
    for (const Records& line : company.Range(TranDetail, document))
        BookLine(company, line, -line.Get(TranDetail.DefQty));
    DeleteAllocationLinks(company, document);
    ChangeDocumentKind(company, document, deletedKind, stamp);
    transaction.Commit();
}

TranKey CopyDocument(Company& company, const TranKey& source) {
    const bool estimate = source.type == TranKind::Estimate;
    Transaction transaction(company);
    const Records header = company.Find(Tran, source);
    if (!header)
        throw VQ_Error(estimate ? "There was an error copying the estimate." : "There was an error copying the order.");
    // Estimates and orders draw their numbers from the same counter.
    const TranKey copy = NewDocument(company, estimate ? TranKind::Estimate : TranKind::Order, SysNexts.NextInvoiceNo,
                                     HeaderOfCopy(header));
    // Each call also locks and totals the new document. The outer transaction makes header and
    // lines one change, so a line that fails leaves no half copy.
    for (const Records& line : company.Range(TranDetail, source))
        AddLine(company, copy, LineOfCopy(line));
    transaction.Commit();
    return copy;
}

TranKey CreateCreditFrom(Company& company, const TranKey& source, const std::vector<int>& lineNos,
                         const std::function<void()>& afterLine) {
    Transaction transaction(company);
    CheckDocumentExists(company, source);
    const TranKey credit = NewDocument(company, TranKind::CustomerCredit, SysNexts.NextDCreditNo,
                                       HeaderOfCredit(company, company.Find(Tran, source)));
    int copied = 0;
    for (const int lineNo : lineNos) {
        if (const Records line = company.Find(TranDetail, {source.no, source.type, lineNo})) {
            // Inserted directly and not through AddLine(), which would work out the amounts afresh
            // and book the line.
            company.Insert(TranDetail, LineOfCredit(line) + Changes{{TranDetail.TranNo, credit.no},
                                                                    {TranDetail.TranType, credit.type},
                                                                    {TranDetail.LineNo, ++copied}});
        }
        // Called for a line that was not found as well, so that a progress count reaches the size
        // of lineNos.
        if (afterLine)
            afterLine();
    }
    // Needed here because the direct inserts leave the header with the totals of a document
    // without lines.
    TotalDocument(company, credit);
    transaction.Commit();
    return credit;
}

// Neither locks the header nor works out the totals again; it writes just the one column.
bool intUpdateTranValue(Company& company, const TranKey& document, const TableColumn<int>& column, int value) {
    Records header = company.Find(Tran, document);
    if (!header)
        return false;
    header.Update({{column, value}});
    return true;
}

void UpdateTranReqDate(Company& company, const TranKey& document, Date required) {
    if (Records header = company.Find(Tran, document))
        header.Update({{Tran.RequiredDate, required}});
}

}  // namespace kovra
