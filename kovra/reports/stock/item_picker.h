#pragma once

#include <set>

#include "kovra/common/reports/filter_panel.h"

namespace kovra {

// A filter: a list of the stock items to tick, which the user can narrow down by conditions.
FormLines PickItems(FilterPanel& panel);
std::set<int> TickedItems(const FilterPanel& panel);

}  // namespace kovra
