// The postings of stock counts: a shade counted whole or by location, a bay's stock take built, shared, finalised or
// cancelled, and the adjustment of counts for orders. Each call is one transaction that writes the count, the shade's
// locations and its "StockTake" ledger row together. The count windows in kovra/stock/counts call it.

#include "kovra/posting/stock/stock_counts.h"

#include <algorithm>
#include <map>

#include "kovra/posting/posting_time.h"
#include "kovra/posting/stock/stock_moves.h"
#include "kovra/posting/stock/stock_updates.h"
#include "kovra/procs/counters.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/stock_balance.h"
#include "kovra/procs/stock/units.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/settings_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr char kOrderAdjustment[] = "Stock Take Order Adjustment";

// In Holdings mode the count includes the goods on hold, so these come off: 10 counted with 3 on
// hold leaves 7 free. In the other case the count is the free stock itself, and 10 stays 10.
double FreeAfterCount(double counted, double onHold, CountMode mode) {
    return Round2(mode == CountMode::Holdings ? Round2(counted) - onHold : Round2(counted));
}

// The shade takes the count, the ledger a row for it, and the shade then follows the ledger.
void SettleShade(Company& company, Records& shade, double counted, CountMode mode, DateTime moment, int locationId,
                 const Changes& more = {}) {
    const ShadeKey key = ShadeKeyOf(shade);
    // Read before anything is written: the count changes the free stock, while the quantity on
    // hold goes into the ledger row as it stands.
    const double onHold = Round2(shade.Get(Shades.OnHold));
    const double inStock = FreeAfterCount(counted, onHold, mode);
    shade.Update(Changes{{Shades.InStock, inStock}} + more);
    // The ledger row has to be there before FixShadeQty runs, because that call brings the shade
    // into line with the ledger.
    WriteStockTakeRow(company, key, moment, inStock, onHold);
    FixShadeQty(company, key, locationId);
}

// Sets the row at the location to `qty`: a row of 0 goes, a missing row is made.
void SetLocation(Company& company, const ShadeKey& shade, const LocationCount& count) {
    const double qty = Round2(count.qty);
    Records row =
        company.Find(ShadesLoc, {shade.stockId, shade.shade, count.warehouseId, count.bayId, count.locationId});
    // The quantity replaces what the row held and is not added to it. A row that agrees to 2
    // decimals is left alone, and a count of 0 where there is no row writes nothing.
    if (row && qty == 0)
        row.Delete();
    else if (row && Round2(row.Get(ShadesLoc.InStock)) != qty)
        row.Update({{ShadesLoc.InStock, qty}});
    else if (!row && qty != 0)
        company.Insert(ShadesLoc, {{ShadesLoc.StockId, shade.stockId},
                                   {ShadesLoc.Shade, shade.shade},
                                   {ShadesLoc.WarehouseId, count.warehouseId},
                                   {ShadesLoc.BayId, count.bayId},
                                   {ShadesLoc.LocationId, count.locationId},
                                   {ShadesLoc.InStock, qty}});
}

}  // namespace

void WriteStockTakeRow(Company& company, const ShadeKey& shade, DateTime moment, double inStock, double onHold) {
    Transaction transaction(company);
    // The ledger counts free and held goods together: 7 free and 3 on hold make a row of 10.
    // Quantity and balance are both that total, since a count states what there is and not a
    // change.
    const double total = Round2(inStock + onHold);
    const Changes values{{StockLedger.TransType, kStockTakeRow},
                         {StockLedger.Comment, "Stock Take"},
                         {StockLedger.Qty, total},
                         {StockLedger.Balance, total},
                         {StockLedger.SLRef, 0}};
    const Date date = moment.DatePart();
    const auto rowAt = [&](Time time) { return company.Find(StockLedger, {shade.stockId, shade.shade, date, time}); };
    // The shade, date and time form the key, so a count at a moment that already has a stock take
    // row updates that row instead of adding a second.
    Records row = rowAt(moment.TimePart());
    if (row && row.Get(StockLedger.TransType) != kStockTakeRow) {
        // Another movement has that moment: the count goes just before it, and the movement follows on top.
        const Time free = FreeTimeUpTo(moment.TimePart(), [&](Time time) { return static_cast<bool>(rowAt(time)); });
        moment = DateTime(date, free);
        // The time found is one that no row has, so this lookup comes back empty and the count is
        // inserted below.
        row = rowAt(free);
    }
    if (row)
        row.Update(values);
    else
        company.Insert(StockLedger, values + Changes{{StockLedger.StockId, shade.stockId},
                                                     {StockLedger.Shade, shade.shade},
                                                     {StockLedger.MoveDate, date},
                                                     {StockLedger.MoveTime, moment.TimePart()}});
    // Runs once the count is in the ledger, so that the movements of that date and later rest on
    // the counted total.
    ReDoStockLedgerPartial(company, shade, date);
    transaction.Commit();
}

// Counts the shade as a whole: the quantity goes to the shade and its ledger, and no location row
// is set here. It gives false, with nothing written, when the shade does not exist.
bool CountShade(Company& company, const ShadeKey& shade, double qty, CountMode mode, Date date,
                std::optional<bool> archive) {
    Transaction transaction(company);
    Records row = company.Find(Shades, shade);
    if (!row)
        return false;
    // Without a value the shade's archive mark stays as it is; true or false sets it in the same
    // update as the stock.
    Changes more;
    if (archive)
        more = {{Shades.Archive, *archive}};
    SettleShade(company, row, qty, mode, DateTime(date), kNoLocation, more);
    transaction.Commit();
    return true;
}

void CountShadeLocations(Company& company, const ShadeKey& shade, const std::vector<LocationCount>& counts,
                         CountMode mode, Date date) {
    // The last count's location is used further down, so the list must hold at least one.
    if (counts.empty())
        throw UserError("There is nothing counted to finalise.");
    if (date.IsZero())
        throw UserError("A count must have the date on which it was counted.");
    Transaction transaction(company);
    // All the locations are set before the shade is settled, because its total is then read back
    // from every location, including those not in the list. If A is counted at 4 and B, not
    // counted, holds 6, the shade is settled at 10. When a location is listed twice, the later
    // count stands.
    for (const LocationCount& count : counts)
        SetLocation(company, shade, count);
    if (Records row = company.Find(Shades, shade))
        SettleShade(company, row, QtyInAllLocations(company, shade), mode, DateTime(date), counts.back().locationId);
    transaction.Commit();
}

namespace {

void Report(const BayCountProgress& progress, int pass, int done, int total) {
    if (progress)
        progress(pass, done, total);
}

// A row of the stock take of `bayId` for the shade at the location of `held` (a row of ShadesLoc, or one made up).
void InsertBayRow(Company& company, int bayId, const ShadeKey& shade, const LocationCount& held, double count,
                  Date date, const QString& unit, const Changes& more = {}) {
    // The row keeps two quantities in different units: what the location held, in the item's
    // default unit, and the count in `unit`. FinaliseBayCount converts the count before it
    // compares the two.
    const Records item = company.Find(Stock, {shade.stockId});
    company.Insert(StockTakeBay, Changes{{StockTakeBay.StockTakeBayId, bayId},
                                         {StockTakeBay.StockId, shade.stockId},
                                         {StockTakeBay.Shade, shade.shade},
                                         {StockTakeBay.WarehouseId, held.warehouseId},
                                         {StockTakeBay.BayId, held.bayId},
                                         {StockTakeBay.LocationId, held.locationId},
                                         {StockTakeBay.ManCodeId, item.Get(Stock.ManCodeId)},
                                         {StockTakeBay.InStock, held.qty},
                                         {StockTakeBay.NewCount, count},
                                         {StockTakeBay.DateCounted, date},
                                         {StockTakeBay.Unit, unit}} +
                                     more);
}

// The quantity here is what the location holds, not what somebody has counted there.
LocationCount HeldAt(const Records& held) {
    return {held.Get(ShadesLoc.WarehouseId), held.Get(ShadesLoc.BayId), held.Get(ShadesLoc.LocationId),
            held.Get(ShadesLoc.InStock)};
}

bool InBayCount(Company& company, int bayId, const ShadeKey& shade, const LocationCount& at) {
    return company.Exists(StockTakeBay, {bayId, shade.stockId, shade.shade, at.warehouseId, at.bayId, at.locationId});
}

// The shade's locations in other bays, each counted at what it holds; those in the stock take already are left.
void AddOtherBays(Company& company, int bayId, const ShadeKey& shade, Date date, const QString& unit) {
    for (const Records& held : company.Range(ShadesLoc, {shade.stockId, shade.shade})) {
        const LocationCount at = HeldAt(held);
        // The bay's own locations are left to the caller, and one that is in the stock take
        // already keeps its row and count.
        if (at.bayId == bayId || InBayCount(company, bayId, shade, at))
            continue;
        InsertBayRow(company, bayId, shade, at, Round2(ConvertDefaultQty(company, shade, unit, at.qty)), date, unit);
    }
}

}  // namespace

// Builds the stock take afresh, dropping the rows and counts that the bay had. The first pass
// takes the shades held in the bay, and the second adds what those shades hold in other bays, so
// that finalising can settle each shade over all its locations. An error on the way leaves the
// earlier stock take in place.
int BuildBayCount(Company& company, int bayId, const BayCountSetUp& setUp) {
    Transaction transaction(company);
    company.Range(StockTakeBay, {bayId}).DeleteAll();
    Records inBay = company.Range(ShadesLoc.iBay, {bayId});
    const int total = inBay.Count();
    Report(setUp.progress, 1, 0, total);
    // Each shade once, in the order met and with the unit of its first row, so that the second
    // pass does not repeat a shade with several locations in the bay.
    std::vector<std::pair<ShadeKey, QString>> counted;
    int done = 0;
    for (const Records& held : inBay) {
        Report(setUp.progress, 1, ++done, total);
        const Records item = company.Find(Stock, {held.Get(ShadesLoc.StockId)});
        // A filter of 0 lets every item through; when both are set, an item has to match both.
        if ((setUp.manCodeId != 0 && item.Get(Stock.ManCodeId) != setUp.manCodeId) ||
            (setUp.stockCodeId != 0 && item.Get(Stock.StockCodeId) != setUp.stockCodeId))
            continue;
        const ShadeKey shade = ShadeKeyOf(held);
        const QString unit = setUp.unit(item);
        const double qty = held.Get(ShadesLoc.InStock);
        // The count starts at what is held, converted to the counting unit, or else at 0. At 0, a
        // row that nobody fills in empties its location when the stock take is finalised.
        InsertBayRow(company, bayId, shade, HeldAt(held),
                     setUp.countAsHeld ? Round2(ConvertDefaultQty(company, shade, unit, qty)) : 0, setUp.date, unit,
                     {{StockTakeBay.BarCode, item.Get(Stock.BarCode)},
                      {StockTakeBay.fltManCodeId, setUp.manCodeId},
                      {StockTakeBay.fltStockCodeId, setUp.stockCodeId},
                      {StockTakeBay.fltUpdateDate, setUp.updateDate},
                      {StockTakeBay.OnHoldAmt, GetShadeOnHoldAmt(company, shade)}});
        if (std::ranges::find(counted, shade, &std::pair<ShadeKey, QString>::first) == counted.end())
            counted.emplace_back(shade, unit);
    }
    Report(setUp.progress, 2, 0, static_cast<int>(counted.size()));
    done = 0;
    for (const auto& [shade, unit] : counted) {
        Report(setUp.progress, 2, ++done, static_cast<int>(counted.size()));
        AddOtherBays(company, bayId, shade, setUp.date, unit);
    }
    transaction.Commit();
    return company.Range(StockTakeBay.iTheBays, {bayId, bayId}).Count();
}

void AddToBayCount(Company& company, int bayId, const ShadeKey& shade, const LocationCount& location, Date date,
                   const QString& unit) {
    Transaction transaction(company);
    if (InBayCount(company, bayId, shade, location))
        throw UserError("This stock item and shade are in the stock take at that location already.");
    // The new row goes in before the other bays are added, so that its own location is found in
    // the stock take and not entered twice. Its held quantity is 0.
    InsertBayRow(company, bayId, shade, {location.warehouseId, location.bayId, location.locationId, 0}, 0, date, unit);
    AddOtherBays(company, bayId, shade, date, unit);
    transaction.Commit();
}

// Copies the date, unit and count of this row to the rows for the same shade and location in the
// stock takes of other bays, so that whichever is finalised later does not put back an older
// count. Their held quantities stay as they were. The unit has to go along, since the count means
// nothing without it.
void ShareBayCount(Company& company, const Records& row) {
    Transaction transaction(company);
    const int own = row.Get(StockTakeBay.StockTakeBayId);
    const Changes count{{StockTakeBay.DateCounted, row.Get(StockTakeBay.DateCounted)},
                        {StockTakeBay.Unit, row.Get(StockTakeBay.Unit)},
                        {StockTakeBay.NewCount, row.Get(StockTakeBay.NewCount)}};
    for (Records& other :
         company.Range(StockTakeBay.iStockItem,
                       {row.Get(StockTakeBay.StockId), row.Get(StockTakeBay.Shade), row.Get(StockTakeBay.WarehouseId),
                        row.Get(StockTakeBay.BayId), row.Get(StockTakeBay.LocationId)})) {
        if (other.Get(StockTakeBay.StockTakeBayId) != own)
            other.Update(count);
    }
    transaction.Commit();
}

void ClearStockTakeStarted(Company& company) {
    // The mark is shared by the stock takes of all bays, so it is cleared only when none has rows
    // left. Callers therefore delete their own rows first.
    if (!company.All(StockTakeBay))
        company.ChangeSettings(System, {{System.StockTakeStarted, false}});
}

// Drops the counts without touching the stock or the ledger.
void CancelBayCount(Company& company, int bayId) {
    Transaction transaction(company);
    company.Range(StockTakeBay, {bayId}).DeleteAll();
    ClearStockTakeStarted(company);
    transaction.Commit();
}

bool BayCountMayStart(Company& company, int bayId) {
    // While a stock take is marked as started, only a bay that has rows already may go on; with no
    // mark, any bay may.
    return !company.Setting(System.StockTakeStarted) || company.Exists(StockTakeBay.iBay, {bayId});
}

std::vector<int> OpenBayCounts(Company& company) {
    std::vector<int> bays;
    for (const Records& row : company.All(StockTakeBay)) {
        // Comparing with the last bay alone is enough because the rows come in key order, which
        // begins with the bay: 3, 3, 7 gives 3 and 7.
        if (const int bay = row.Get(StockTakeBay.StockTakeBayId); bays.empty() || bays.back() != bay)
            bays.push_back(bay);
    }
    return bays;
}

// Works in two passes: first every location is set, then each shade is settled once on the sum of
// its locations. Settling row by row would take in locations not yet set. The rows are deleted in
// the same transaction, so an error leaves the stock take there to be finalised again. Gives the
// number of different shades in it.
int FinaliseBayCount(Company& company, int bayId, CountMode mode, Time time, const BayCountProgress& progress) {
    Transaction transaction(company);
    std::map<std::pair<int, QString>, Date> counted;  // each shade once, with the date of its first row
    Records rows = company.Range(StockTakeBay, {bayId});
    const int total = rows.Count();
    int done = 0;
    Report(progress, 1, 0, total);
    for (const Records& row : rows) {
        Report(progress, 1, ++done, total);
        const ShadeKey shade{row.Get(StockTakeBay.StockId), row.Get(StockTakeBay.Shade)};
        const double qty =
            Round2(DefaultQty(company, shade, row.Get(StockTakeBay.Unit), Round2(row.Get(StockTakeBay.NewCount))));
        // Done before the row may be skipped below, so a shade is settled even when none of its
        // locations changes. A later row with another date does not replace the first one.
        counted.try_emplace({shade.stockId, shade.shade}, row.Get(StockTakeBay.DateCounted));
        const bool otherBay = row.Get(StockTakeBay.BayId) != bayId;
        // A row in another bay that still shows what was held has not been recounted, and writing
        // it could undo a movement made since. If it was entered at 5 and the location now holds
        // 3, the 3 stays. Rows of the bay itself are always written, changed or not.
        if (otherBay && qty == Round2(row.Get(StockTakeBay.InStock)))
            continue;
        SetLocation(
            company, shade,
            {row.Get(StockTakeBay.WarehouseId), row.Get(StockTakeBay.BayId), row.Get(StockTakeBay.LocationId), qty});
    }
    done = 0;
    Report(progress, 2, 0, static_cast<int>(counted.size()));
    for (const auto& [key, date] : counted) {
        Report(progress, 2, ++done, static_cast<int>(counted.size()));
        const ShadeKey shade{key.first, key.second};
        // The total comes from the locations just set. All the shades get the same time of day,
        // each on its own date.
        if (Records row = company.Find(Shades, shade))
            SettleShade(company, row, QtyInAllLocations(company, shade), mode, DateTime(date, time), kNoLocation);
    }
    company.Range(StockTakeBay, {bayId}).DeleteAll();
    ClearStockTakeStarted(company);
    transaction.Commit();
    return static_cast<int>(counted.size());
}

// Writes and posts an adjustment for each line of the orders, except text items and the excluded
// makers. Each line has a transaction of its own, so one that fails leaves the others posted.
// Gives the number of lines posted.
int AdjustCountForOrders(Company& company, const std::vector<int>& orders, int sign,
                         const std::vector<int>& excludedMakers,
                         const std::function<void(int done, int order)>& onOrder) {
    // Taken before the lines' transactions begin, so that a line which is rolled back does not
    // take the code with it.
    const int code = AddCode(company, CodeKind::Adjustment, kOrderAdjustment);
    int adjusted = 0;
    int done = 0;
    for (const int order : orders) {
        // Called before the order is worked on, so the first call passes 0 done.
        if (onOrder)
            onOrder(done++, order);
        for (const Records& line : company.Range(TranDetail, {order, TranKind::Order})) {
            const ShadeKey shade = ShadeKeyOf(line);
            if (shade.stockId == kTextItem || std::ranges::count(excludedMakers, line.Get(TranDetail.ManCodeId)))
                continue;
            // The sign gives the direction: a line of 12.5 becomes 12.5 with a sign of 1, and
            // -12.5 with -1.
            const double qty = Round2(sign * line.Get(TranDetail.DefQty));
            Transaction transaction(company);
            // An adjustment of a shade has a moment of its own: a second run, or a second line of the shade, follows.
            Time now = Now().TimePart();
            // If 10:00:00.000 is taken, 10:00:00.864 is tried next. At the last millisecond of the
            // day the next time is the same one, and the second condition ends the loop there.
            while (company.Exists(StockAdjust.iStockShadeDT, {shade.stockId, shade.shade, Today(), now}) &&
                   NextPostingTime(now) != now)
                now = NextPostingTime(now);
            // The same reference goes into the adjustment row and the posting, which ties the two
            // together.
            const int slRef = GetNextSLRef(company);
            company.Insert(StockAdjust, {{StockAdjust.StockId, shade.stockId},
                                         {StockAdjust.Shade, shade.shade},
                                         {StockAdjust.AdjDate, Today()},
                                         {StockAdjust.AdjTime, now},
                                         {StockAdjust.AdjCodeId, code},
                                         {StockAdjust.Unit, GetDefaultUnit(company, shade.stockId)},
                                         {StockAdjust.Qty, qty},
                                         {StockAdjust.DefQty, qty},
                                         {StockAdjust.Comments, kOrderAdjustment},
                                         {StockAdjust.SLRef, slRef},
                                         {StockAdjust.WHLocationId, line.Get(TranDetail.WHLocationId)}});
            // A line that cannot be posted has been told of, and its adjustment row goes with the transaction; the
            // other lines go on.
            try {
                if (!FinaliseStockAdjustment(
                        company, {shade, qty, line.Get(TranDetail.WHLocationId), kOrderAdjustment, slRef, now})) {
                    company.Information("An error occured saving the adjustment.");
                    continue;
                }
            } catch (const std::exception&) {
                continue;
            }
            // Reached only when the posting has gone through, so the count of adjusted lines
            // leaves out those refused or failed.
            transaction.Commit();
            ++adjusted;
        }
    }
    return adjusted;
}

}  // namespace kovra
