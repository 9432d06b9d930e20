#pragma once

// Prints the ticked invoices or orders of one customer in a date range, one after another.

#include "kovra/common/window_registry.h"

namespace kovra {

void RegisterBatchPrintWindow(WindowRegistry& registry);

}  // namespace kovra
