#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// The order, estimate and web portal order editors, the viewers of invoices and deleted documents, and the editor and
// viewer of problem costings.
void RegisterSalesWindows(WindowRegistry& registry);

// Its parts.
void RegisterOrderEditor(WindowRegistry& registry);
void RegisterEstimateEditor(WindowRegistry& registry);
void RegisterPortalOrderEditor(WindowRegistry& registry);
void RegisterInvoiceViewer(WindowRegistry& registry);
void RegisterDeletedViewers(WindowRegistry& registry);

}  // namespace kovra
