#pragma once

// The report wizard: folders of custom reports, each a query and a design, carried between companies through the
// report exchange file.

#include "kovra/common/window_registry.h"

namespace kovra {

inline constexpr char kReportWizardWindow[] = "fOrvRepWiz";

void RegisterCustomReportWindows(WindowRegistry& registry);

}  // namespace kovra
