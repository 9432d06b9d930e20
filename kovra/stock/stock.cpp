/*
 * Gathers the registrations of all the stock windows into one call. Each part adds its own windows
 * to the registry passed in: the first six are declared in stock.h, the others in the headers of
 * the subfolders included here, so a new part needs its header and its call.
 */
#include "kovra/stock/stock.h"

#include "kovra/stock/containers/containers.h"
#include "kovra/stock/counts/counts.h"
#include "kovra/stock/enquiries/enquiries.h"
#include "kovra/stock/tools/tools.h"
#include "kovra/stock/transfers/transfers.h"

namespace kovra {

void RegisterStockWindows(WindowRegistry& registry) {
    RegisterStockList(registry);
    RegisterStockRecord(registry);
    RegisterShades(registry);
    RegisterSideRecords(registry);
    RegisterAdjustments(registry);
    RegisterOrderLocations(registry);
    RegisterStockInfo(registry);
    RegisterItemOrders(registry);
    RegisterShadeWindows(registry);
    RegisterItemUsage(registry);
    RegisterStockEnquiry(registry);
    RegisterStockLedger(registry);
    RegisterStockSalesInfo(registry);
    RegisterStockImport(registry);
    RegisterPriceUpdate(registry);
    RegisterPalletLabels(registry);
    RegisterTransferWindows(registry);
    RegisterCountWindows(registry);
    RegisterContainerWindows(registry);
}

}  // namespace kovra
