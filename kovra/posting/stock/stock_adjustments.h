#pragma once

// A row of StockAdjust and the movement that it stands for are stored together, and go together.

#include <functional>

#include "kovra/procs/company.h"

namespace kovra {

// The row's quantity in the item's own unit.
double AdjustedQty(Company& company, const Dataset& adjustment);

// Dates the new row, posts it to stock and runs its `write`. False, with nothing stored, when the posting is refused.
bool StoreAdjustment(Company& company, Dataset& adjustment, const std::function<void()>& write);

// Removes the row, and takes its quantity back by a ledger row of its own. Throws VQ_Error when the shade has been
// counted since, for the count has replaced what the adjustment did.
void DeleteAdjustment(Company& company, int stockAdjustId);

}  // namespace kovra
