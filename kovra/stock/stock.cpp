#include "kovra/stock/stock.h"

namespace kovra {

void RegisterStockWindows(WindowRegistry& registry) {
    RegisterStockList(registry);
    RegisterStockRecord(registry);
    RegisterShades(registry);
    RegisterSideRecords(registry);
    RegisterAdjustments(registry);
    RegisterOrderLocations(registry);
}

}  // namespace kovra
