/*
 * Holds the keys that the stocktake windows are registered and opened under, and declares the
 * functions that register them, so that a window's class can stay private to its own source file.
 */
#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

namespace Windows {
inline constexpr ChildKey<> BayCount{"fStockTakeLoc"};
inline constexpr ChildKey<> ProductCount{"fStockTakeProd"};
inline constexpr ChildKey<> ShadeCount{"fStockTake"};
inline constexpr ChildKey<> CountVariances{"fStockTakeVar"};
inline constexpr ChildKey<> CountOrderAdjustment{"fStockTakeOrderAdj"};
}  // namespace Windows

void RegisterCountWindows(WindowRegistry& registry);
void RegisterProductCount(WindowRegistry& registry);
void RegisterShadeCount(WindowRegistry& registry);
void RegisterCountVariances(WindowRegistry& registry);
void RegisterOrderAdjustment(WindowRegistry& registry);

}  // namespace kovra
