/*
 * Adds the stock, account, transaction, invoice and address searches to one registry, group by
 * group.
 */
#include "kovra/common/pickers/pickers.h"

namespace kovra {

void RegisterPickers(WindowRegistry& registry) {
    RegisterStockSearches(registry);
    RegisterAccountSearches(registry);
    RegisterTransactionSearches(registry);
    RegisterInvoiceSearch(registry);
    RegisterAddressSearches(registry);
}

}  // namespace kovra
