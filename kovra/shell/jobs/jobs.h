#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// The jobs list and the job editor.
void RegisterJobWindows(WindowRegistry& registry);

}  // namespace kovra
