/*
 * Adds the windows of the sales side to one registry, by calling the registering function of each
 * part in turn.
 */
#include "kovra/sales/sales.h"

#include "kovra/sales/problems/problems.h"

namespace kovra {

void RegisterSalesWindows(WindowRegistry& registry) {
    RegisterOrderEditor(registry);
    RegisterEstimateEditor(registry);
    RegisterPortalOrderEditor(registry);
    RegisterInvoiceViewer(registry);
    RegisterDeletedViewers(registry);
    RegisterProblemCostingWindows(registry);
}

}  // namespace kovra
