#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// The searches that every feature needs: Windows::StockSearch, ShadeSearch, CustomerSearch, ClientSearch and
// SupplierSearch. Their New and Edit buttons work once the record dialogs are registered too.
void RegisterPickers(WindowRegistry& registry);

// Its parts.
void RegisterStockSearches(WindowRegistry& registry);
void RegisterAccountSearches(WindowRegistry& registry);

}  // namespace kovra
