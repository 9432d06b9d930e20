#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// The company's upkeep: rebuilding the monthly sales totals, archiving, and marking what may be archived.
void RegisterReCalcSales(WindowRegistry& registry);
void RegisterArchiveWindows(WindowRegistry& registry);  // the wizard and the four marking tools
void RegisterArchiveWizard(WindowRegistry& registry);

}  // namespace kovra
