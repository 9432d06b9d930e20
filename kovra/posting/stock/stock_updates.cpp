/*
 * Adds signed changes to the stored figures of shades, locations, the ledger and the monthly
 * totals, with each public function in a transaction of its own. The ledger also stores a balance
 * with its rows. FixShadeQty works the other way round and derives free stock from that balance,
 * so the ledger row must be written before it is called.
 */
#include "kovra/posting/stock/stock_updates.h"

#include "kovra/posting/posting_time.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/procs/stock/stock_balance.h"
#include "kovra/schema/account_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr RunningLedger kLedger{StockLedger.MoveDate, StockLedger.MoveTime, StockLedger.Qty, StockLedger.Balance};

// Gives the new value without writing it. WriteMonthlyStockSell also calls this where no row was
// found, and so relies on Get yielding 0 there.
Change Plus(const Records& row, const Column<double>& column, long double amount, int decimals = 2) {
    return {column, fltRound(row.Get(column) + amount, decimals)};
}

// Writes `values` to `row`, or to a new row with this key when it stands on none.
void Store(Company& company, Records& row, const TableSchema& table, const Changes& key, const Changes& values) {
    if (row)
        row.Update(values);
    else
        company.Insert(table, key + values);
}

// Ledger rows are looked up by shade, date and time, so two must not share a moment. With 10:00
// wanted but taken and the day's last row at 14:30, the search starts after 14:30, not after
// 10:00.
Time FreeLedgerTime(Company& company, const ShadeKey& shade, Date date, Time wanted) {
    const auto taken = [&](Time time) { return company.Exists(StockLedger, {shade.stockId, shade.shade, date, time}); };
    if (!taken(wanted))
        return wanted;
    const Time last = company.Last(StockLedger, {shade.stockId, shade.shade, date}).Get(StockLedger.MoveTime);
    return FreeTimeUpTo(NextPostingTime(last), taken);
}

}  // namespace

void UpdateShadeQty(Company& company, const ShadeKey& shade, const ShadeQty& change, int locationId,
                    double locationQty) {
    Transaction transaction(company);
    Records row = company.Find(Shades, shade);
    if (!row)
        return;
    row.Update({Plus(row, Shades.InStock, change.inStock), Plus(row, Shades.OnHold, change.onHold),
                Plus(row, Shades.OnOrder, change.onOrder)});
    // The location has a quantity of its own because reserving 4 takes InStock from 10 to 6 and
    // OnHold from 0 to 4 while the goods stay on the shelf.
    if (locationId != kNoLocation)
        UpdateShadeLocationQty(company, shade, locationId, locationQty);
    transaction.Commit();
}

void UpdateShadeLocationQty(Company& company, const ShadeKey& shade, int locationId, double qty) {
    Transaction transaction(company);
    Records row = CheckShadeLocationExists(company, shade, locationId);
    // Rounded before the test for 0: 0.3 less a computed 0.1 + 0.2 leaves a tiny remainder that
    // would keep an empty row alive. A negative result is stored as it is.
    const double held = Round2(row.Get(ShadesLoc.InStock) + qty);
    if (held == 0 && locationId != kPlaceholderLocation)
        row.Delete();
    else
        row.Update({{ShadesLoc.InStock, held}});
    transaction.Commit();
}

void UpdateStockLedger(Company& company, const ShadeKey& shade, const StockMovement& movement) {
    Transaction transaction(company);
    const Date today = Today();
    Records ledger = company.Last(StockLedger, shade);
    const bool comesLast = !ledger || kLedger.MomentOf(ledger) < DateTime(today, movement.time);
    const Time time = comesLast ? movement.time : FreeLedgerTime(company, shade, today, movement.time);
    // A stock take starts from 0, so its quantity becomes the balance: after a balance of 12, a
    // sale of -5 gives 7 but a count of 20 gives 20.
    const double before = movement.type == kStockTakeRow ? 0 : kLedger.BalanceAt(ledger, {today, time});

    company.Insert(StockLedger, {{StockLedger.StockId, shade.stockId},
                                 {StockLedger.Shade, shade.shade},
                                 {StockLedger.MoveDate, today},
                                 {StockLedger.MoveTime, time},
                                 {StockLedger.TransType, movement.type.left(StockLedger.TransType.Size())},
                                 {StockLedger.Comment, movement.comment.left(StockLedger.Comment.Size())},
                                 {StockLedger.Qty, Round2(movement.qty)},
                                 {StockLedger.Balance, Round2(before + Round2(movement.qty))},
                                 {StockLedger.SLRef, movement.slRef},
                                 {StockLedger.BranchId, movement.branchId}});
    // Rows after the new one hold balances that lack it: +5 at 12:00 must turn an 8 at 15:00 into
    // 13.
    if (!comesLast)
        ReDoStockLedgerPartial(company, shade, today);
    transaction.Commit();
}

void FixShadeQty(Company& company, const ShadeKey& shade, int locationId) {
    Transaction transaction(company);
    Records row = company.Find(Shades, shade);
    const double balance = row ? LedgerBalance(company, shade) : 0;
    // The ledger balance includes reserved goods: 20 with 6 on hold leaves 14 free.
    if (row)
        row.Update({{Shades.InStock, Round2(balance - row.Get(Shades.OnHold))}});

    Records location = company.Find(ShadesLoc.iProdLocation, {shade.stockId, shade.shade, locationId});
    // Locations adding up to 17 against a balance of 20 give this one 3 more; a surplus is taken
    // off in the same way. Without a shade the balance counts as 0.
    if (location && locationId != kNoLocation)
        location.Update({Plus(location, ShadesLoc.InStock, balance - QtyInAllLocations(company, shade))});
    transaction.Commit();
}

void WriteMonthlyStockSell(Company& company, const MonthlySale& sale, Date month) {
    Transaction transaction(company);
    const long double cost =
        static_cast<long double>(Round2(company.Lookup(Stock.CostPrice, {sale.stockId}))) * sale.qty;
    const Changes period{{StockSales.Year, month.Year()}, {StockSales.Month, month.Month()}};
    // Serves both tables below, which share these column names. The cost stays in long double
    // until Plus rounds the new total to 4 decimals.
    const auto amounts = [&](const Records& row) {
        return Changes{Plus(row, StockSales.Sales, sale.value, 4), Plus(row, StockSales.Cost, cost, 4)};
    };

    Records item = company.Find(StockSales, {sale.stockId, month.Year(), month.Month()});
    Store(company, item, StockSales, period + Changes{{StockSales.StockId, sale.stockId}},
          amounts(item) + Changes{Plus(item, StockSales.SalesUnit, sale.qty)});
    Records customer = company.Find(DebtorSales, {sale.debtorId, month.Year(), month.Month()});
    Store(company, customer, DebtorSales, period + Changes{{DebtorSales.DebtorId, sale.debtorId}}, amounts(customer));
    transaction.Commit();
}

void UpdateCostHistory(Company& company, const ShadeKey& shade, int currencyId, double overseasCost, double cost) {
    Transaction transaction(company);
    const Date today = Today();
    Records row = company.Find(StockCostHistory, {shade.stockId, shade.shade, today});
    Store(company, row, StockCostHistory,
          {{StockCostHistory.StockId, shade.stockId},
           {StockCostHistory.Shade, shade.shade},
           {StockCostHistory.MoveDate, today}},
          {{StockCostHistory.OverseasCurrencyId, currencyId},
           {StockCostHistory.OverseasCostPrice, overseasCost},
           {StockCostHistory.CostPrice, cost}});
    transaction.Commit();
}

}  // namespace kovra
