#pragma once

// The data export wizard: company data to a delimited text file, with formats that can be saved and loaded again.

#include "kovra/common/window_registry.h"

namespace kovra {

void RegisterDataExportWindow(WindowRegistry& registry);

}  // namespace kovra
