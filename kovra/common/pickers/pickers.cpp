#include "kovra/common/pickers/pickers.h"

namespace kovra {

void RegisterPickers(WindowRegistry& registry) {
    RegisterStockSearches(registry);
    RegisterAccountSearches(registry);
    RegisterDocumentSearches(registry);
}

}  // namespace kovra
