/*
 * Checks, copies, reorders and converts colour selections, which are stored as a header, rooms,
 * lines within rooms, and pictures, tied together by number and type. The functions that write do
 * so inside a transaction that is committed as their last step. Converting writes an estimate from
 * the selection and then calls ChangeSelectionKind, which gives the selection's rows their new
 * type. Rooms are read into memory first, so the tables can be changed while the rooms are walked.
 */
#include "kovra/projects/selections/selection_changes.h"

#include "kovra/procs/counters.h"
#include "kovra/procs/documents/document_kinds.h"
#include "kovra/procs/documents/header_checks.h"
#include "kovra/procs/documents/prices.h"
#include "kovra/procs/item_tax.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/shades.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

struct Room {
    int id;
    QString layDirection;
    QString notes;
};

// Returns copies of the rows, so callers can insert into or rekey the room table without
// disturbing the walk.
std::vector<Room> RoomsOf(Company& company, const TranKey& selection) {
    std::vector<Room> rooms;
    for (const Records& room : company.Range(CSelLoc, selection))
        rooms.push_back({room.Get(CSelLoc.CSLocId), room.Get(CSelLoc.LayDirection), room.Get(CSelLoc.Notes)});
    return rooms;
}

// Number, type and room, in that order, select the lines of one room. A line number added as a
// fourth value selects a single line.
Key RoomKey(const TranKey& selection, int roomId) {
    return {selection.no, selection.type, roomId};
}

// Each row leaves the range as it is changed.
void MoveRows(Company& company, const TableIndex& index, const Key& key, const Change& newKind) {
    // The changed row drops out of the range, so First finds the next one still to do, where Next
    // could pass over a row. The new kind must differ from the one in the key, because the loop
    // ends only when the range is empty.
    for (Records rows = company.Range(index, key); rows; rows.First())
        rows.Update({newKind});
}

void RequireSelection(Company& company, const TranKey& selection) {
    if (!company.Exists(CSel, selection))
        throw VQ_Error(QString("Colour selection %1 does not exist.").arg(selection.no));
}

// One line of an estimate. A price of nothing is the customer's price of the item.
void WriteEstLine(Company& company, const TranKey& estimate, int debtorId, int lineNo, int stockId,
                  const QString& description, int roomId, CustomerPrice price) {
    const Records item = company.Find(Stock, {stockId});
    // Price, price with tax and discount are replaced together, so the line does not mix two
    // sources. Text lines are passed an empty price and come through here as well.
    if (Round2(price.price) == 0)
        price = GetDebtorsStockPrice(company, debtorId, stockId);
    const Records room = company.Find(Codes, {roomId});
    // The room goes on the line only if its code exists, is a location and is marked for use on
    // orders; otherwise the line stores 0.
    const bool roomOnOrders = room && room.Get(Codes.CodeType) == CodeKind::Location && room.Get(Codes.UseLocOrders);
    const QString unit = item.Get(Stock.Unit);
    company.Insert(TranDetail,
                   {{TranDetail.TranNo, estimate.no},
                    {TranDetail.TranType, estimate.type},
                    {TranDetail.LineNo, lineNo},
                    {TranDetail.StockId, stockId},
                    {TranDetail.ManCodeId, item.Get(Stock.ManCodeId)},
                    {TranDetail.Shade, GetDefaultShade(company, stockId)},
                    {TranDetail.Description, description.isEmpty() ? item.Get(Stock.Description) : description},
                    {TranDetail.LocCodeId, roomOnOrders ? roomId : 0},
                    {TranDetail.Unit, unit.isEmpty() ? QString(QtyUnit::Pieces) : unit},
                    {TranDetail.Price, price.price},
                    {TranDetail.PriceInc, price.priceInc},
                    {TranDetail.Discount, price.discount},
                    {TranDetail.CostPriceEx, Round2(item.Get(Stock.CostPrice))},
                    {TranDetail.CostPriceInc, Round2(item.Get(Stock.CostPriceInc))}});
}

}  // namespace

// Reports the first problem found, with the column it concerns, or nothing if the header is
// complete. A number of 0 matters only when numbers are entered by hand.
std::optional<HeaderProblem> SelectionHeaderProblem(Company& company, const Dataset& header, bool manualNumber) {
    if (manualNumber && header.Get(CSel.TranNo) == 0)
        return HeaderProblem{&CSel.TranNo, "A colour selection number must be entered."};
    const int debtorId = header.Get(CSel.DebCredId);
    if (debtorId == 0)
        return HeaderProblem{&CSel.DebCredId, "A customer id must be entered."};
    // Whether a client is needed depends on the customer, so this comes after the check that there
    // is one.
    if (ForceDebtorClientId(company, debtorId) && header.Get(CSel.ClientId) == 0)
        return HeaderProblem{&CSel.ClientId, "A client id must be entered for this customer."};
    if (header.Get(CSel.TranDate).IsZero())
        return HeaderProblem{&CSel.TranDate, "An estimate date must be entered."};
    if (header.Get(CSel.BranchId) == 0)
        return HeaderProblem{&CSel.BranchId, "A branch must be entered."};
    return std::nullopt;
}

void ChangeSelectionKind(Company& company, const TranKey& selection, const QString& kind) {
    Transaction transaction(company);
    RequireSelection(company, selection);
    // Lines are reached through their rooms, and the rooms are looked up under the old type.
    // Moving the rooms before this lookup would leave no rooms to find and the lines behind under
    // the old type.
    for (const Room& room : RoomsOf(company, selection))
        MoveRows(company, CSelLocDetail, RoomKey(selection, room.id), {CSelLocDetail.TranType, kind});
    MoveRows(company, TranImages, selection, {TranImages.TranType, kind});
    MoveRows(company, CSelLoc, selection, {CSelLoc.TranType, kind});
    company.Find(CSel, selection).Update({{CSel.TranType, kind}});
    transaction.Commit();
}

TranKey CopySelection(Company& company, const TranKey& source, bool manualNumber) {
    Transaction transaction(company);
    const Records header = company.Find(CSel, source);
    if (!header)
        throw VQ_Error("There was an error copying the colour selection.");
    // The copy's number can only come from the counter here, so a company that enters numbers by
    // hand is refused.
    if (manualNumber)
        throw VQ_Error("A colour selection number must be entered.");
    // The copy inherits these header values, so a source without, say, a branch is refused. The
    // number is not checked, as the copy gets its own.
    if (const auto problem = SelectionHeaderProblem(company, header, false))
        throw VQ_Error(problem->message);

    // Taken after the checks, so a refused copy uses up no number. The type is the live one
    // whatever the source's type, so a copy of a finalised selection starts out live.
    const TranKey copy{GetNextTranNo(company, *Kinds::ColourSelection.counter), Kinds::ColourSelection.live.letters};
    company.Insert(CSel, CopyOf(header, {CSel.DebCredId, CSel.ClientId, CSel.TranDate, CSel.RequiredDate, CSel.StaffId,
                                         CSel.BranchId, CSel.FinalisedDate, CSel.ExtraInfo, CSel.LotAddress, CSel.Notes,
                                         CSel.Reference, CSel.MoreInfo}) +
                             Changes{{CSel.TranNo, copy.no}, {CSel.TranType, copy.type}});
    for (const Room& room : RoomsOf(company, source)) {
        company.Insert(CSelLoc, {{CSelLoc.TranNo, copy.no},
                                 {CSelLoc.TranType, copy.type},
                                 {CSelLoc.CSLocId, room.id},
                                 {CSelLoc.LayDirection, room.layDirection},
                                 {CSelLoc.Notes, room.notes}});
        // The new lines go into the table being walked, but under the copy's number, so they fall
        // outside this range.
        for (const Records& line : company.Range(CSelLocDetail, RoomKey(source, room.id))) {
            const int stockId = line.Get(CSelLocDetail.StockId);
            const int groutId = line.Get(CSelLocDetail.GroutStockId);
            company.Insert(
                CSelLocDetail,
                CopyOf(line, {CSelLocDetail.CSLocId, CSelLocDetail.LineNo, CSelLocDetail.RoomLocationId,
                              CSelLocDetail.StockId, CSelLocDetail.Description, CSelLocDetail.BuildersPriceEx,
                              CSelLocDetail.BuildersPriceInc, CSelLocDetail.ClientPriceEx, CSelLocDetail.ClientPriceInc,
                              CSelLocDetail.GroutStockId, CSelLocDetail.GroutDescription}) +
                    Changes{{CSelLocDetail.TranNo, copy.no},
                            {CSelLocDetail.TranType, copy.type},
                            {CSelLocDetail.ManCodeId, company.Lookup(Stock.ManCodeId, {stockId})},
                            {CSelLocDetail.GroutManCodeId, company.Lookup(Stock.ManCodeId, {groutId})}});
        }
    }
    transaction.Commit();
    return copy;
}

int MoveSelectionLine(Company& company, const TranKey& selection, int roomId, int lineNo, Step direction) {
    Transaction transaction(company);
    Records lines = company.Range(CSelLocDetail, RoomKey(selection, roomId));
    while (lines && lines.Get(CSelLocDetail.LineNo) != lineNo)
        lines.Next();
    if (!lines)
        return lineNo;
    if (!(direction == Step::Prior ? lines.Prior() : lines.Next()))
        return lineNo;
    const int neighbour = lines.Get(CSelLocDetail.LineNo);
    if (neighbour == lineNo)
        return lineNo;
    // The swap needs this number for a moment, so it must be free before anything is changed.
    if (company.Exists(CSelLocDetail, {selection.no, selection.type, roomId, kParkedLineNo}))
        throw VQ_Error(QString("Line %1 is in the way of the move.").arg(kParkedLineNo));

    // Each row is found again by its key, as the previous step may have changed which row holds a
    // number.
    const auto renumber = [&](int from, int to) {
        company.Find(CSelLocDetail, {selection.no, selection.type, roomId, from}).Update({{CSelLocDetail.LineNo, to}});
    };
    renumber(neighbour, kParkedLineNo);
    renumber(lineNo, neighbour);
    renumber(kParkedLineNo, lineNo);
    transaction.Commit();
    return neighbour;
}

void AddSelectionMessages(Company& company, const TranKey& selection, int roomId, int stockId, int roomLocationId) {
    Transaction transaction(company);
    for (const Records& message : company.Range(StockMessage, {stockId})) {
        // The line number is asked for again for each message, because the row just inserted has
        // taken the last one.
        company.Insert(CSelLocDetail, {{CSelLocDetail.TranNo, selection.no},
                                       {CSelLocDetail.TranType, selection.type},
                                       {CSelLocDetail.CSLocId, roomId},
                                       {CSelLocDetail.LineNo, GetNextColSelDetailLineNo(company, selection, roomId)},
                                       {CSelLocDetail.RoomLocationId, roomLocationId},
                                       {CSelLocDetail.StockId, kTextItem},
                                       {CSelLocDetail.ManCodeId, kMessageLine},
                                       {CSelLocDetail.Description, message.Get(StockMessage.StockMessage)}});
    }
    transaction.Commit();
}

TranKey ConvertSelection(Company& company, const TranKey& selection) {
    Transaction transaction(company);
    const Records header = company.Find(CSel, selection);
    if (!header)
        throw VQ_Error(QString("Colour selection %1 does not exist.").arg(selection.no));
    const int debtorId = header.Get(CSel.DebCredId);
    // The estimate's number comes from the invoice counter, not the colour selection counter.
    const TranKey estimate{GetNextTranNo(company, SysNexts.NextInvoiceNo), TranKind::Estimate};
    // Columns with the same meaning are copied; the lot address and notes change column, becoming
    // the delivery address and installation memo. ColourSelectionNo leads back from the estimate
    // to its selection.
    company.Insert(Tran, CopyOf(header, {CSel.DebCredId, CSel.ClientId, CSel.TranDate, CSel.StaffId, CSel.BranchId,
                                         CSel.LoyaltyId, CSel.RequiredDate, CSel.SupervisorId, CSel.ExtraInfo}) +
                             Changes{{Tran.TranNo, estimate.no},
                                     {Tran.TranType, estimate.type},
                                     {Tran.DeliveryAddress, header.Get(CSel.LotAddress)},
                                     {Tran.InstallationMemo, header.Get(CSel.Notes)},
                                     {Tran.TaxExempt, false},
                                     {Tran.ColourSelectionNo, selection.no}});

    const bool roomsToText = company.Setting(System.cbColSelRoomsToText);
    const bool notesToText = company.Setting(System.cbColSelRoomNotesToText);
    int lineNo = 0;
    for (const Room& room : RoomsOf(company, selection)) {
        if (roomsToText) {
            const QString name = company.Lookup(Codes.Description, {room.id});
            WriteEstLine(company, estimate, debtorId, ++lineNo, kTextItem, "\r\n" + name + "\r\n ", room.id, {});
        }
        if (notesToText && !room.notes.isEmpty())
            WriteEstLine(company, estimate, debtorId, ++lineNo, kTextItem, room.notes, room.id, {});
        for (const Records& line : company.Range(CSelLocDetail, RoomKey(selection, room.id))) {
            // The builder's prices go over with no discount; where that price is nothing,
            // WriteEstLine puts in the customer's price.
            WriteEstLine(company, estimate, debtorId, ++lineNo, line.Get(CSelLocDetail.StockId),
                         line.Get(CSelLocDetail.Description), room.id,
                         {line.Get(CSelLocDetail.BuildersPriceEx), line.Get(CSelLocDetail.BuildersPriceInc), 0});
            // Grout stands beside its item on one selection line but becomes an estimate line of
            // its own, at the customer's price. A grout id of 0 means there is none.
            if (const int grout = line.Get(CSelLocDetail.GroutStockId); grout != 0) {
                WriteEstLine(company, estimate, debtorId, ++lineNo, grout, line.Get(CSelLocDetail.GroutDescription),
                             room.id, GetDebtorsStockPrice(company, debtorId, grout));
            }
        }
    }
    // The pictures go with their documents, so that an attached PDF arrives whole.
    for (const Records& image : company.Range(TranImages, selection)) {
        // These are copies; the selection keeps its own pictures, which change type with it below.
        company.Insert(TranImages, CopyOf(image, {TranImages.ImageNo, TranImages.ImgScan, TranImages.Document}) +
                                       Changes{{TranImages.TranNo, estimate.no}, {TranImages.TranType, estimate.type}});
    }
    // Left until last, because the loops above find rooms, lines and pictures under the old type.
    // It opens its own transaction inside this one.
    ChangeSelectionKind(company, selection, Kinds::ColourSelection.final.letters);
    transaction.Commit();
    return estimate;
}

// Turns a price into its counterpart: one with tax comes back without it, and one without tax
// comes back with it. At a tax of 10%, 110 with tax gives 100, and 100 without gives 110.
double PartnerPrice(Company& company, int stockId, double price, bool priceIsInc) {
    return priceIsInc ? RemoveTax(company, stockId, price) : AddTax(company, stockId, price);
}

}  // namespace kovra
