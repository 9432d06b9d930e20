#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// Every window of the program. A menu item is enabled when its window is among them.
void RegisterAllWindows(WindowRegistry& registry);

}  // namespace kovra
