#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// The connection to the accounting service, its invoice export, the text-file export and the account codes wizard.
void RegisterAccountingWindows(WindowRegistry& registry);

void RegisterServiceSetup(WindowRegistry& registry);
void RegisterInvoiceExport(WindowRegistry& registry);
void RegisterTextExport(WindowRegistry& registry);
void RegisterAccountCodesWizard(WindowRegistry& registry);

}  // namespace kovra
