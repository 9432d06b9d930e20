#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// "fDebFinalise": finalising what has been picked of an order, and keeping the rest on a back order.
void RegisterPartFinalising(WindowRegistry& registry);

}  // namespace kovra
