#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// Finalising orders in part, adjustments, the enquiries on customers' accounts, and the lists that a customer's record
// opens.
void RegisterAccountWindows(WindowRegistry& registry);

}  // namespace kovra
