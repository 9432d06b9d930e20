#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// The windows of the Reports menu.
void RegisterReportWindows(WindowRegistry& registry);

}  // namespace kovra
