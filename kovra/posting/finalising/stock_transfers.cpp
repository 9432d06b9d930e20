/*
 * Moves stock from one location to another. FinaliseStockTransfer chooses a Move by the document's
 * kind, and PostTransfer applies it to each line, writes the ledger rows if the company wants
 * them, and changes the kind last. FillCompleteTransfer comes earlier in a transfer's life: it
 * replaces the lines with one for each shade held at the source location.
 */
#include "kovra/posting/finalising/stock_transfers.h"

#include "kovra/posting/documents/document_changes.h"
#include "kovra/posting/posting_time.h"
#include "kovra/posting/stock/stock_moves.h"
#include "kovra/posting/stock/stock_updates.h"
#include "kovra/procs/counters.h"
#include "kovra/procs/documents/document_kinds.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/settings_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// What one kind of transfer does to stock for a line.
using Move = void (*)(Company&, const ShadeKey&, int from, int to, double qty);

void MoveBetweenLocations(Company& company, const ShadeKey& shade, int from, int to, double qty) {
    TransferLocations(company, shade, from, to, qty);
}

// The two updates cancel out in the shade's own stock and differ only by location: moving 5 gives
// the shade -5 and +5, the source -5 and the destination +5.
void MoveThroughShade(Company& company, const ShadeKey& shade, int from, int to, double qty) {
    UpdateShadeQty(company, shade, {.inStock = -qty}, from, -qty);
    UpdateShadeQty(company, shade, {.inStock = qty}, to, qty);
}

bool PostTransfer(Company& company, Records& header, const TranKey& transfer, Move move) {
    const bool toLedger = company.Setting(System.TransfersToLedger);
    const int branchId = header.Get(Tran.BranchId);
    Time time = Now().TimePart();
    for (Records& line : company.Range(TranDetail, transfer)) {
        const ShadeKey shade = ShadeKeyOf(line);
        // Text lines move nothing and are not marked as supplied; they only use up a posting time.
        if (shade.stockId == kTextItem) {
            time = NextPostingTime(time);
            continue;
        }
        const double qty = line.Get(TranDetail.DefQty);
        const int from = line.Get(TranDetail.WHLocationId);
        const int to = line.Get(TranDetail.WHLocationIdTo);
        // A transfer is supplied in full, so both supplied quantities are copied from the ordered
        // ones.
        line.Update({{TranDetail.QtySupp, line.Get(TranDetail.Qty)}, {TranDetail.DefQtySupp, qty}});
        move(company, shade, from, to, qty);
        if (toLedger) {
            // Only the number is filled in here, and each row adds its own side. Transfer 12 out
            // of location 3 reads "Transfer # 12 From : 3".
            const QString comment = QString("Transfer # %1 %2 : %3").arg(transfer.no);
            UpdateStockLedger(company, shade, {"Transfer", comment.arg("From").arg(from), -qty, branchId, time});
            // An extra step, so that the row out and the row in do not share a time.
            time = NextPostingTime(time);
            UpdateStockLedger(company, shade, {"Transfer", comment.arg("To").arg(to), qty, branchId, time});
        }
        time = NextPostingTime(time);
    }
    // Found for certain, as FinaliseStockTransfer lets only two known kinds through.
    const DocumentKind* kind = FindKind(transfer.type);
    ChangeDocumentKind(company, transfer, kind->final.letters, {{Tran.FinalisedDate, Today()}});
    return true;
}

}  // namespace

bool FinaliseStockTransfer(Company& company, const TranKey& transfer) {
    const DocumentKind* kind = FindKind(transfer.type);
    // Kinds are told apart by address: FindKind points at the entries of Kinds themselves.
    const bool multiple = kind == &Kinds::MultipleTransfer;
    // A wrong kind is an error in the calling code, so it throws before any posting begins instead
    // of giving the user a message.
    if (!multiple && kind != &Kinds::CompleteTransfer)
        throw std::logic_error("Not a kind of stock transfer");
    const DocumentNames names{"stock transfer", "stock transfer"};
    return PostDocument(company, transfer, names, [&](Records& header) {
        return PostTransfer(company, header, transfer, multiple ? MoveBetweenLocations : MoveThroughShade);
    });
}

void FillCompleteTransfer(Company& company, const TranKey& transfer, int fromLocationId, int toLocationId) {
    // The old lines go and the new ones come under one transaction, committed only after the last
    // insert.
    Transaction transaction(company);
    company.Range(TranDetail, transfer).DeleteAll();
    for (const Records& held : company.Range(ShadesLoc.iLocation, {fromLocationId})) {
        const int stockId = held.Get(ShadesLoc.StockId);
        const Records item = company.Find(Stock, {stockId});
        const double qty = held.Get(ShadesLoc.InStock);
        // The line number is asked for at each insert, since the line before has used up the
        // previous one. The unit is the item's own, so the quantities in the line's unit and the
        // default unit are equal.
        company.Insert(TranDetail, {{TranDetail.TranNo, transfer.no},
                                    {TranDetail.TranType, transfer.type},
                                    {TranDetail.LineNo, GetNextTranDetailLineNo(company, transfer)},
                                    {TranDetail.StockId, stockId},
                                    {TranDetail.ManCodeId, item.Get(Stock.ManCodeId)},
                                    {TranDetail.Shade, held.Get(ShadesLoc.Shade)},
                                    {TranDetail.Description, item.Get(Stock.Description)},
                                    {TranDetail.Unit, item.Get(Stock.Unit)},
                                    {TranDetail.Qty, qty},
                                    {TranDetail.QtySupp, qty},
                                    {TranDetail.DefQty, qty},
                                    {TranDetail.DefQtySupp, qty},
                                    {TranDetail.WHLocationId, fromLocationId},
                                    {TranDetail.WHLocationIdTo, toLocationId}});
    }
    transaction.Commit();
}

}  // namespace kovra
