#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

namespace Windows {
inline constexpr ChildKey<> BayCount{"fStockTakeLoc"};
}  // namespace Windows

void RegisterCountWindows(WindowRegistry& registry);

}  // namespace kovra
