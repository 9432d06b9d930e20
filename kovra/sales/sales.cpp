#include "kovra/sales/sales.h"

namespace kovra {

void RegisterSalesWindows(WindowRegistry& registry) {
    RegisterOrderEditor(registry);
    RegisterEstimateEditor(registry);
    RegisterPortalOrderEditor(registry);
    RegisterInvoiceViewer(registry);
    RegisterDeletedViewers(registry);
}

}  // namespace kovra
