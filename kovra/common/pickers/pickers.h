#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// The searches that every feature needs: for an item, a shade, an account, a document, a delivery address or a text
// template. Their New and Edit buttons work once the record dialogs are registered too.
void RegisterPickers(WindowRegistry& registry);

// Its parts.
void RegisterStockSearches(WindowRegistry& registry);
void RegisterAccountSearches(WindowRegistry& registry);
void RegisterTransactionSearches(WindowRegistry& registry);
void RegisterInvoiceSearch(WindowRegistry& registry);
void RegisterAddressSearches(WindowRegistry& registry);

}  // namespace kovra
