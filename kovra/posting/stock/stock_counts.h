#pragma once

// Counts of stock. Each call is one transaction: the counted quantities, the shade and its locations, and the
// "StockTake" ledger row all change together, or none does, so that a failure or a retry never counts twice. The row
// sets the shade's running balance anew at the moment of the count; the rows after it are applied on top, and the
// shade's free stock is then brought into line with the ledger, so a sale made after the count still counts.

#include <functional>
#include <vector>

#include "kovra/posting/posting_frame.h"
#include "platform/core/date_time.h"

namespace kovra {

// What the counters counted. Holdings counts what is reserved for orders and still on the shelves, so the free stock is
// the count less what is on hold; Available counts only what is free.
enum class CountMode { Holdings, Available };

// The ledger row of a count: `inStock` is the free stock after the count. A row at the same moment is replaced, so a
// second count of the same day replaces the first.
void WriteStockTakeRow(Company& company, const ShadeKey& shade, DateTime moment, double inStock, double onHold);

// A shade counted as a whole, `qty` in the item's default unit, at 0:00 of `date`. False, and nothing written, when
// the shade is not there. `archive` marks the shade for archiving, or not, when given.
bool CountShade(Company& company, const ShadeKey& shade, double qty, CountMode mode, Date date,
                std::optional<bool> archive = {});

// A location and what it holds, in the item's default unit.
struct LocationCount {
    int warehouseId = 0;
    int bayId = 0;
    int locationId = 0;
    double qty = 0;
};

// A shade counted location by location at 0:00 of `date`. A location counted 0 loses its row, one without a row gets
// one; the shade holds the sum. What the ledger then holds beyond the locations goes to the last location counted.
// Throws UserError without locations or without a date.
void CountShadeLocations(Company& company, const ShadeKey& shade, const std::vector<LocationCount>& counts,
                         CountMode mode, Date date);

// How far long work on a bay's stock take has come: `done` of `total` rows of pass `pass` (1 or 2). Each pass starts
// with `done` 0.
using BayCountProgress = std::function<void(int pass, int done, int total)>;

// What a stock take of a bay is built with.
struct BayCountSetUp {
    Date date;                 // each row's date counted
    int manCodeId = 0;         // only this manufacturer's items, where not 0
    int stockCodeId = 0;       // only this stock group's, where not 0
    bool countAsHeld = false;  // the rows of the bay start counted at what they hold
    bool updateDate = false;   // kept with the rows, for whoever goes on with the stock take
    // The unit in which an item is counted.
    std::function<QString(const Records& item)> unit;
    BayCountProgress progress;
};

// Builds the stock take of a bay afresh in StockTakeBay: a row for each shade at each location of the bay, and a row
// for each other location that holds those shades, counted at what it holds. One transaction. Gives the bay's rows.
int BuildBayCount(Company& company, int bayId, const BayCountSetUp& setUp);

// A location of the bay that was not in its stock take: a row for the shade there, uncounted, and a row for each
// other location that holds the shade, counted at what it holds. One transaction. Throws UserError when the bay's
// stock take has the shade at that location already.
void AddToBayCount(Company& company, int bayId, const ShadeKey& shade, const LocationCount& location, Date date,
                   const QString& unit);

// A count typed on a row of StockTakeBay is the count of that location in every stock take that has it: the rows of
// the others take its date counted, unit and count.
void ShareBayCount(Company& company, const Records& row);

// Finalises the stock take of a bay from its rows in StockTakeBay, with the ledger rows at `time` of each row's date
// counted, and deletes those rows. A row of another bay whose count is still what it held when the stock take was built
// has not been counted, and is left alone: stock sold from it since is not put back. Gives the number of shades
// counted.
int FinaliseBayCount(Company& company, int bayId, CountMode mode, Time time, const BayCountProgress& progress = {});

// Clears System.StockTakeStarted once no stock take of a bay is left.
void ClearStockTakeStarted(Company& company);

// Drops the stock take of a bay, with nothing written to stock. One transaction.
void CancelBayCount(Company& company, int bayId);

// While a stock take has counts typed on it (System.StockTakeStarted), another may only be loaded for a bay that some
// stock take has rows of already, so that no location is counted in two stock takes begun apart.
bool BayCountMayStart(Company& company, int bayId);
// The bays whose stock takes are open, in the order of their ids.
std::vector<int> OpenBayCounts(Company& company);

// Adds back (+1) or takes off (-1) what the lines of these live orders reserve, as stock adjustments with the code
// "Stock Take Order Adjustment", leaving out the items of `excludedMakers`. Each line is one transaction of its
// adjustment row and its posting; a line that cannot be posted is told of and left. `onOrder` hears of each order
// before its lines, with how many came before it. Gives the number of lines adjusted.
int AdjustCountForOrders(Company& company, const std::vector<int>& orders, int sign,
                         const std::vector<int>& excludedMakers,
                         const std::function<void(int done, int order)>& onOrder = {});

}  // namespace kovra
