/*
 * Posts a stock adjustment together with its StockAdjust row, and undoes both together.
 * StoreAdjustment gives the row a ledger reference and passes the same one to the posting;
 * DeleteAdjustment later finds the ledger row by that reference and posts the opposite quantity.
 * Both work in a transaction, and the stock check of a new adjustment comes before it.
 */
#include "kovra/posting/stock/stock_adjustments.h"

#include "kovra/posting/stock/stock_moves.h"
#include "kovra/procs/counters.h"
#include "kovra/procs/stock/stock_balance.h"
#include "kovra/procs/stock/units.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// From the ledger, since box sizes may have changed.
double PostedQty(Company& company, const Records& adjustment) {
    std::optional<double> posted;
    // The walk relies on the ledger's order: a stock take row matters only once the adjustment's
    // own row has been met, so an earlier count does not prevent the deletion. Where no row
    // matches, the result is 0.
    for (const Records& row : company.Range(StockLedger, ShadeKeyOf(adjustment))) {
        const QString type = row.Get(StockLedger.TransType);
        if (posted && type == kStockTakeRow)
            throw VQ_Error("The stock has been counted since this adjustment, so it cannot be deleted.");
        if (type == "Adjustment" && row.Get(StockLedger.SLRef) == adjustment.Get(StockAdjust.SLRef))
            posted = row.Get(StockLedger.Qty);
    }
    return posted.value_or(0);
}

}  // namespace

double AdjustedQty(Company& company, const Dataset& adjustment) {
    return DefaultQty(company, ShadeKeyOf(adjustment), adjustment.Get(StockAdjust.Unit),
                      adjustment.Get(StockAdjust.Qty));
}

bool StoreAdjustment(Company& company, Dataset& adjustment, const std::function<void()>& write) {
    // Asked before the transaction opens, since the check may put a question to the user.
    if (!StockFitToFinalise(company, ShadeKeyOf(adjustment)))
        return false;

    Transaction transaction(company);
    const DateTime now = Now();
    adjustment.Set(StockAdjust.AdjDate, now.DatePart());
    adjustment.Set(StockAdjust.AdjTime, now.TimePart());
    adjustment.Set(StockAdjust.SLRef, GetNextSLRef(company));
    if (!FinaliseStockAdjustment(company, {.shade = ShadeKeyOf(adjustment),
                                           .qty = AdjustedQty(company, adjustment),
                                           .locationId = adjustment.Get(StockAdjust.WHLocationId),
                                           .comments = adjustment.Get(StockAdjust.Comments),
                                           .slRef = adjustment.Get(StockAdjust.SLRef),
                                           .time = now.TimePart()}))
        return false;
    // Runs only after the posting has succeeded and before the commit, so an error in it takes the
    // movement back as well.
    write();
    transaction.Commit();
    return true;
}

void DeleteAdjustment(Company& company, int stockAdjustId) {
    Transaction transaction(company);
    Records adjustment = company.Find(StockAdjust, {stockAdjustId});
    if (!adjustment)
        return;
    const double qty = PostedQty(company, adjustment);
    // An adjustment posted as 5 is taken back by a movement of -5. With 0 there is nothing to take
    // back, and only the row goes.
    if (qty != 0 && !FinaliseStockAdjustment(company, {.shade = ShadeKeyOf(adjustment),
                                                       .qty = -qty,
                                                       .locationId = adjustment.Get(StockAdjust.WHLocationId),
                                                       .comments = "Deleted: " + adjustment.Get(StockAdjust.Comments)}))
        return;
    adjustment.Delete();
    transaction.Commit();
}

}  // namespace kovra
