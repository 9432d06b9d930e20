#pragma once

#include "kovra/procs/company.h"

namespace kovra {

// What to order the item at: its overseas cost for a supplier that is paid that way, else its cost price.
double GetPOStockPrice(Company& company, int stockId, int creditorId);

// These write the item's cost, and leave a missing item alone.
void LastInPrice(Company& company, int stockId, double cost);
void UpdateStockOverseasCosts(Company& company, int stockId, int currencyId, double cost);

// Averages `qty` at `cost` with what was held before it, and gives the average. `uncostedQty` is how much of the
// item's stock has not been costed yet: `qty` just after those goods have been received, 0 before.
double AveragePrice(Company& company, int stockId, double cost, double qty, double uncostedQty);

}  // namespace kovra
