/*
 * Books an adjustment against a shade's free stock, one location and the ledger, and shifts goods
 * between locations without touching shade or ledger, since a shift leaves both totals as they
 * were. Quantities reach the tables through the helpers in stock_updates, except a transfer's
 * target, which is written here. An order transfer builds on the plain transfer, one call per
 * goods line, after copying that line into a new document.
 */
#include "kovra/posting/stock/stock_moves.h"

#include "kovra/posting/stock/stock_updates.h"
#include "kovra/procs/counters.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/settings_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {

bool FinaliseStockAdjustment(Company& company, const StockAdjustment& adjustment) {
    const ShadeKey& shade = adjustment.shade;
    if (!StockFitToFinalise(company, shade))
        return false;

    return RunPosting(company, FinalisationReversed("adjustment"), [&] {
        // UpdateShadeQty passes over a missing shade in silence while UpdateStockLedger would
        // still add a row, so existence is settled before either runs.
        if (!VerifyShade(company, shade))
            return RefuseMissing(company, "shade of this adjustment");
        UpdateShadeQty(company, shade, {.inStock = adjustment.qty}, adjustment.locationId, adjustment.qty);
        UpdateStockLedger(company, shade,
                          {.type = "Adjustment",
                           .comment = adjustment.comments,
                           .qty = adjustment.qty,
                           .time = adjustment.time,
                           .slRef = adjustment.slRef});
        VerifyStockAfter(company, shade);
        return true;
    });
}

void TransferLocations(Company& company, const ShadeKey& shade, int fromLocationId, int toLocationId, double qty) {
    Transaction transaction(company);
    UpdateShadeLocationQty(company, shade, fromLocationId, -qty);
    // Read after the source is written: with both locations the same and 5 held, moving 2 gives 3
    // and then 5 again, where an earlier read would end at 7.
    Records target = CheckShadeLocationExists(company, shade, toLocationId);
    target.Update({{ShadesLoc.InStock, Round2(target.Get(ShadesLoc.InStock) + qty)}});
    transaction.Commit();
}

int CreateOrderTransfer(Company& company, const TranKey& order, int toLocationId) {
    Transaction transaction(company);
    const Records header = company.Find(Tran, order);
    if (!header)
        throw UserError("The order could not be found and has not been transferred.");

    const int number = GetNextTranNo(company, SysNexts.NextStockTransferNo);
    const Changes transfer{{Tran.TranNo, number}, {Tran.TranType, TranKind::FinalMultipleTransfer}};
    company.Insert(Tran, transfer + Changes{{Tran.FinalisedDate, Today()}} +
                             CopyOf(header, {Tran.TranDate, Tran.RequiredDate, Tran.DeliveryAddress, Tran.StaffId,
                                             Tran.BranchId}));

    for (Records& line : company.Range(TranDetail, order)) {
        // Copied before the line is repointed below, so the transfer keeps the location the goods
        // came from. Text lines are copied too, but move nothing and keep their location.
        company.Insert(TranDetail,
                       transfer + Changes{{TranDetail.WHLocationIdTo, toLocationId}} +
                           CopyOf(line, {TranDetail.LineNo, TranDetail.StockId, TranDetail.Shade,
                                         TranDetail.Description, TranDetail.Unit, TranDetail.Qty, TranDetail.QtySupp,
                                         TranDetail.DefQty, TranDetail.DefQtySupp, TranDetail.WHLocationId}));
        if (line.Get(TranDetail.StockId) == kTextItem)
            continue;
        TransferLocations(company, ShadeKeyOf(line), line.Get(TranDetail.WHLocationId), toLocationId,
                          line.Get(TranDetail.DefQty));
        line.Update({{TranDetail.WHLocationId, toLocationId}});
    }
    transaction.Commit();
    return number;
}

}  // namespace kovra
