#pragma once

#include "devtools/sample/catalogue.h"

namespace kovra {

// Sells, buys, takes and makes payments and ages the ledgers from the plan's first day to its last, moving `clock`
// along. Some estimates, orders and purchase orders are still open at the end.
void TradeForAYear(Company& company, const SamplePlan& plan, const Catalogue& catalogue, Dice& dice, FixedClock& clock,
                   const std::function<void(Date month)>& monthDone);

}  // namespace kovra
