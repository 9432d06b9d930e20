/*
 * Recalculates the amounts and prices of a document line and returns them as Changes, leaving the
 * line itself as it was. GoodsAreReceived decides whether the stored DefQty stands or is worked
 * out anew.
 */
#include "kovra/procs/documents/line_values.h"

#include "kovra/procs/company/records.h"
#include "kovra/procs/documents/document_kinds.h"
#include "kovra/procs/documents/totals.h"
#include "kovra/procs/stock/units.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/kinds.h"
#include "kovra/schema/stock_tables.h"

namespace kovra {

bool GoodsAreReceived(Company& company, const TranKey& document) {
    // Only a live purchase order books Order, so AllocNo is not looked up for other documents.
    return BookingOf(document.type) == LineBooking::Order && company.Lookup(Tran.AllocNo, document) == kStockPosted;
}

Changes WorkOutLine(Company& company, const Dataset& line, bool taxExempt) {
    // The shade may have been packed otherwise since the goods came.
    const double defQty =
        GoodsAreReceived(company, TranKeyOf(line))
            ? line.Get(TranDetail.DefQty)
            : DefaultQty(company, ShadeKeyOf(line), line.Get(TranDetail.Unit), line.Get(TranDetail.Qty));
    const Records item = company.Find(Stock, {line.Get(TranDetail.StockId)});
    // LineAmountsFor gets defQty separately, because the line still has the old one. The item's
    // current prices replace those on the line.
    return LineAmountsFor(company, line, defQty, taxExempt) +
           Changes{{TranDetail.DefQty, defQty},
                   {TranDetail.CostPriceEx, item.Get(Stock.CostPrice)},
                   {TranDetail.CostPriceInc, item.Get(Stock.CostPriceInc)},
                   {TranDetail.RetailPriceEx, item.Get(Stock.RetailPrice)},
                   {TranDetail.RetailPriceInc, item.Get(Stock.RetailPriceInc)}};
}

}  // namespace kovra
