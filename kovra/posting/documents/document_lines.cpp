/*
 * Creates documents and adds, saves, deletes and reorders their lines, keeping stock bookings and
 * header totals in step with them. A change to a line's content runs through ChangeLines(), which
 * locks the header, makes the change and totals the document in one transaction. BookLine() is
 * where a line's quantity reaches the stock figures, and a negative quantity releases what a
 * positive one booked. Saving therefore first releases what the stored row has booked and then
 * books what the edited one wants.
 */
#include "kovra/posting/documents/document_lines.h"

#include "kovra/posting/stock/stock_updates.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/counters.h"
#include "kovra/procs/documents/document_kinds.h"
#include "kovra/procs/documents/line_values.h"
#include "kovra/procs/documents/prices.h"
#include "kovra/procs/documents/totals.h"
#include "kovra/procs/item_tax.h"
#include "kovra/procs/stock/costs.h"
#include "kovra/procs/stock/locations.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// Where a line waits while it changes places with another.
constexpr int kParkingLineNo = 9999;

// The kind is part of the key, so a document that another workstation has finalised or converted
// is no longer found under the old one, although its row may still exist. That is why the message
// names these causes.
Records FindDocument(Company& company, const TranKey& document) {
    Records header = company.Find(Tran, document);
    if (!header)
        throw VQ_Error(QString("Document # %1 has been finalised, converted or deleted in the meantime. It can no "
                               "longer be changed here.")
                           .arg(document.no));
    return header;
}

Records FindLine(Company& company, const TranKey& document, int lineNo) {
    return company.Find(TranDetail, {document.no, document.type, lineNo});
}

// Takes the quantity from the table and not from the row in edit, where the user may have typed
// another. Does nothing when the line is not stored.
void ReleaseStoredLine(Company& company, const TranKey& document, int lineNo) {
    if (const Records stored = FindLine(company, document, lineNo))
        BookLine(company, stored, -stored.Get(TranDetail.DefQty));
}

[[noreturn]] void RefuseReceivedLine() {
    throw VQ_Error("The stock for this purchase order has already been finalised.");
}

// The amounts of a short receipt are those of what came, so not even its prices may change.
void CheckOnlyRepriced(const Dataset& header, const Dataset& line) {
    const auto changed = [&](const auto&... columns) { return ((line.Get(columns) != line[columns].Old()) || ...); };
    // Refuses a new line, and any change at all once the header has a ChildTran. Otherwise only
    // the columns listed here are barred, so prices can still be corrected.
    if (line.Inserting() || header.Get(Tran.ChildTran) != 0 ||
        changed(TranDetail.StockId, TranDetail.Shade, TranDetail.WHLocationId, TranDetail.Unit, TranDetail.Qty,
                TranDetail.QtySupp))
        RefuseReceivedLine();
}

// Replaces what the stored line has booked by what the one in edit wants.
void Rebook(Company& company, const Dataset& header, const Dataset& line) {
    const TranKey document = TranKeyOf(line);
    // The old line number is used, as that is where the stored row still is. When 10 on order
    // become 12, the 10 are taken off here and 12 are put on at the end.
    if (!line.Inserting())
        ReleaseStoredLine(company, document, line[TranDetail.LineNo].Old());
    // Only a line that orders goods may name a shade that is not there yet, so the shade is seen
    // to before the booking below needs it.
    if (BookingOf(document.type) == LineBooking::Order) {
        const ShadeKey before{line[TranDetail.StockId].Old(), line[TranDetail.Shade].Old()};
        CheckShadeExists(company, ShadeKeyOf(line), PackingOfLine(line, header.Get(Tran.ContainerNo)));
        // Runs after the release above, as the former shade would otherwise still carry this
        // line's quantity on order.
        if (!line.Inserting() && before != ShadeKeyOf(line))
            RemoveUnusedDefaultShade(company, before);
    }
    BookLine(company, line, line.Get(TranDetail.DefQty));
}

// The frame of every change to a line.
void ChangeLines(Company& company, const TranKey& document, const std::function<void(const Dataset& header)>& change) {
    // The lock comes first, so that line numbers and totals are worked out while no other
    // workstation changes the document. When `change` throws, nothing is committed: neither lines,
    // nor bookings, nor totals.
    Transaction transaction(company);
    Records header = LockDocument(company, document);
    change(header);
    TotalDocument(company, header);
    transaction.Commit();
}

}  // namespace

TranKey NewDocument(Company& company, const QString& kind, const TableColumn<int>& counter, const Changes& values) {
    Transaction transaction(company);
    const TranKey document{GetNextTranNo(company, counter), kind};
    // The order of the three parts decides: the caller's values replace the default dates, and the
    // new number and kind replace whatever the caller passed, even a full copy of another header.
    Records header = company.Insert(Tran, Changes{{Tran.TranDate, Today()}, {Tran.RequiredDate, Today()}} + values +
                                              Changes{{Tran.TranNo, document.no}, {Tran.TranType, kind}});
    TotalDocument(company, header);
    transaction.Commit();
    return document;
}

// Looks for the number under every kind that LifeOf() gives, not only the document's own, since a
// document can have changed its kind.
bool NumberIsTaken(Company& company, const TranKey& document) {
    return std::ranges::any_of(LifeOf(document.type), [&](const QString& kind) {
        return company.Exists(Tran, {document.no, kind});
    });
}

void CheckDocumentExists(Company& company, const TranKey& document) {
    FindDocument(company, document);
}

// Throws when the document has gone. MoveLine() and MakeRoomAfterLine() keep the returned header
// for its lock alone.
Records LockDocument(Company& company, const TranKey& document) {
    Records header = FindDocument(company, document);
    header.Lock();
    return header;
}

Changes TotalsFor(Company& company, const Dataset& header) {
    const TranKey document = TranKeyOf(header);
    const DocumentTotals totals = TotalsOf(company, header);
    // What has been settled is the stored total less what is still owing: 100 stored with 40 owing
    // makes 60. If the new total is 60 the document is fully paid, at 80 it is not. A total of 0
    // with nothing settled counts as paid. The old total must come from the table, since the
    // header passed in may be in edit.
    const double settled = company.Lookup(Tran.TranTotal, document) - LeftOwing(company, document);
    return {{Tran.TaxTotal, totals.taxTotal},
            {Tran.TranTotal, totals.tranTotal},
            {Tran.LineDiscount, totals.lineDiscount},
            {Tran.FullyPaid, Round2(totals.tranTotal - settled) == 0}};
}

void CorrectTotals(Company& company, const TranKey& document) {
    const Records header = company.Find(Tran, document);
    if (!header)
        return;
    const DocumentTotals totals = TotalsOf(company, header);
    // Writes only when a rounded total differs, so a document that is already right is neither
    // changed nor locked here.
    if (totals.tranTotal != Round2(header.Get(Tran.TranTotal)) || totals.taxTotal != Round2(header.Get(Tran.TaxTotal)))
        TotalDocument(company, document);
}

// The values for a new purchase line: the price is the one for this supplier, and PriceInc is that
// price with the item's tax added.
Changes ItemForSupplier(Company& company, int stockId, int creditorId) {
    const Records item = company.Find(Stock, {stockId});
    const double price = GetPOStockPrice(company, stockId, creditorId);
    return CopyOf(item, {Stock.StockId, Stock.ManCodeId, Stock.Description, Stock.Unit}) +
           Changes{{TranDetail.Shade, GetDefaultShade(company, stockId)},
                   {TranDetail.Price, price},
                   {TranDetail.PriceInc, AddTax(company, stockId, price)}};
}

int AddLine(Company& company, const TranKey& document, const Changes& values) {
    // AddLines() gives back one number for each line passed, so front() has one to return.
    return AddLines(company, document, {&values, 1}).front();
}

// All lines share one lock, one totalling and one transaction: either all are added or none is.
std::vector<int> AddLines(Company& company, const TranKey& document, std::span<const Changes> lines) {
    std::vector<int> numbers;
    ChangeLines(company, document, [&](const Dataset& header) {
        for (const Changes& values : lines) {
            // Asked anew for each line, so that it counts those just inserted. It stands before
            // `values`, so a number given by the caller wins, as in a copied document; the owner
            // stands last and cannot be replaced.
            const Changes atEnd{{TranDetail.LineNo, GetNextTranDetailLineNo(company, document)}};
            const Changes owner{{TranDetail.TranNo, document.no}, {TranDetail.TranType, document.type}};
            // A line's amounts follow from what it is given, so it is written once, with them.
            Records line = company.Insert(TranDetail, atEnd + values + owner, [&](const Dataset& row) {
                return WorkOutLine(company, row, header.Get(Tran.TaxExempt));
            });
            numbers.push_back(line.Get(TranDetail.LineNo));
            // DefQty is read back from the written row, which includes what WorkOutLine() made of
            // the values.
            BookLine(company, line, line.Get(TranDetail.DefQty));
        }
    });
    return numbers;
}

bool AddStockMessages(Company& company, const TranKey& document, int stockId, const Changes& values) {
    if (!company.Exists(StockMessage, {stockId}))
        return false;
    // The outer transaction holds the separate AddLine() calls together, so that the messages are
    // added all or not at all.
    Transaction transaction(company);
    for (const Records& message : company.Range(StockMessage, {stockId})) {
        const Changes line{{TranDetail.StockId, kTextItem},
                           {TranDetail.ManCodeId, kMessageLine},
                           {TranDetail.Description, message.Get(StockMessage.StockMessage)},
                           {TranDetail.Unit, QtyUnit::Pieces}};
        // The caller's values come last and can replace any of the columns set here.
        AddLine(company, document, line + values);
    }
    transaction.Commit();
    return true;
}

// Whatever another workstation can stand in the way of comes before the write, so that a conflict leaves the dataset's
// row as it was typed.
void SaveLine(Company& company, Dataset& line, const std::function<void()>& write) {
    const TranKey document = TranKeyOf(line);
    ChangeLines(company, document, [&](const Dataset& header) {
        // Once the goods are received, the line's booking is left alone and only a new price
        // passes.
        if (GoodsAreReceived(company, document))
            CheckOnlyRepriced(header, line);
        else
            Rebook(company, header, line);
        // 0 marks a line without a place yet. The number is taken under the header's lock, so two
        // workstations cannot be given the same one.
        if (line.Get(TranDetail.LineNo) == 0)
            line.Set(TranDetail.LineNo, GetNextTranDetailLineNo(company, document));
        // The caller's write must happen here, inside the frame, because the document is totalled
        // from the stored lines straight afterwards.
        write();
    });
}

void DeleteLine(Company& company, const Dataset& line, const std::function<void()>& write) {
    const TranKey document = TranKeyOf(line);
    ChangeLines(company, document, [&](const Dataset&) {
        if (GoodsAreReceived(company, document))
            RefuseReceivedLine();
        // Must precede the write: the quantity to release is read from the stored row, which the
        // write removes.
        ReleaseStoredLine(company, document, line.Get(TranDetail.LineNo));
        write();
    });
}

void DeleteOrphans(Company& company, const QString& kind) {
    // A missing number and a number of 0 are different keys, so each has its own search and its
    // own transaction.
    for (const Value& noNumber : {Value(), Value(0)}) {
        if (!company.Exists(TranDetail, {noNumber, kind}))
            continue;
        Transaction transaction(company);
        // There is no Next(), because Delete() already moves on to the following row. The loop
        // ends when the range is empty.
        for (Records line = company.Range(TranDetail, {noNumber, kind}); line; line.Delete())
            BookLine(company, line, -line.Get(TranDetail.DefQty));
        transaction.Commit();
    }
}

bool ReservesStock(const QString& kind) {
    return BookingOf(kind) == LineBooking::Reservation;
}

std::optional<int> FirstLineWithoutLocation(Company& company, const TranKey& document, Located lines) {
    // Without the warehouse setting no line needs a location, so the result is the same as when
    // every line has one.
    if (!company.Setting(System.UseWarehouse))
        return std::nullopt;
    for (const Records& line : company.Range(TranDetail, document)) {
        // Text lines hold no goods and are passed over, unless the caller asks for all lines.
        const bool needed = lines == Located::AllLines || line.Get(TranDetail.StockId) != kTextItem;
        if (needed && line.Get(TranDetail.WHLocationId) == 0)
            return line.Get(TranDetail.LineNo);
    }
    return std::nullopt;
}

bool LocationIsShort(Company& company, const Dataset& line) {
    // A text line is never short. The wanted quantity is rounded, so 4.504 against 4.5 at the
    // location is enough.
    return line.Get(TranDetail.StockId) != kTextItem &&
           GetShadeLocationQty(company, ShadeKeyOf(line), line.Get(TranDetail.WHLocationId)) <
               Round2(line.Get(TranDetail.DefQty));
}

// Takes the quantity apart from the line, so that the same code books and releases. For a
// reservation, 3 moves 3 from stock to hold and -3 moves them back; an order changes only what is
// on order. The line itself is not written.
void BookLine(Company& company, const Dataset& line, double defQty) {
    switch (BookingOf(line.Get(TranDetail.TranType))) {
        case LineBooking::Reservation:
            UpdateShadeQty(company, ShadeKeyOf(line), {.inStock = -defQty, .onHold = defQty});
            break;
        case LineBooking::Order: UpdateShadeQty(company, ShadeKeyOf(line), {.onOrder = defQty}); break;
        case LineBooking::Nothing: break;
    }
}

int MoveLine(Company& company, const TranKey& document, int lineNo, Step direction) {
    Transaction transaction(company);
    const Records header = LockDocument(company, document);
    Records neighbour = company.Range(TranDetail, document);
    // A line that is not found, or is already first or last in that direction, keeps its number,
    // and the transaction ends without a change.
    if (!neighbour || !neighbour.Data().Locate(TranDetail.LineNo, {lineNo}) ||
        !(direction == Step::Prior ? neighbour.Prior() : neighbour.Next()))
        return lineNo;

    const int target = neighbour.Get(TranDetail.LineNo);
    neighbour.Update({{TranDetail.LineNo, kParkingLineNo}});
    FindLine(company, document, lineNo).Update({{TranDetail.LineNo, target}});
    FindLine(company, document, kParkingLineNo).Update({{TranDetail.LineNo, lineNo}});
    transaction.Commit();
    return target;
}

void MakeRoomAfterLine(Company& company, const TranKey& document, int lineNo) {
    Transaction transaction(company);
    const Records header = LockDocument(company, document);
    for (Records line = company.Last(TranDetail, document); line.Get(TranDetail.LineNo) > lineNo; line.Prior())
        line.Update({{TranDetail.LineNo, line.Get(TranDetail.LineNo) + 1}});
    transaction.Commit();
}

}  // namespace kovra
