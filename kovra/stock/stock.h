#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

namespace Windows {
// Opens on the adjustment with this SLRef; without one, on a new adjustment.
inline constexpr ChildKey<std::optional<int>> StockAdjustments{"fStockAdj"};

// These take the stock id.
inline constexpr DialogKey<int> ItemShades{"fShades"};
inline constexpr DialogKey<int> ItemAlternates{"fStockAlternates"};
inline constexpr DialogKey<int> ItemMessages{"fStockMessages"};
inline constexpr DialogKey<int> ItemCostHistory{"fStockCostHistory"};
}  // namespace Windows

void RegisterStockWindows(WindowRegistry& registry);

// Its parts.
void RegisterStockList(WindowRegistry& registry);
void RegisterStockRecord(WindowRegistry& registry);
void RegisterShades(WindowRegistry& registry);
void RegisterSideRecords(WindowRegistry& registry);
void RegisterAdjustments(WindowRegistry& registry);
void RegisterOrderLocations(WindowRegistry& registry);

}  // namespace kovra
