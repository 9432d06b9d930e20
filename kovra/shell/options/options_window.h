#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// The window "fOptions", for the settings of the company and of the person at this computer.
void RegisterOptions(WindowRegistry& registry);

}  // namespace kovra
