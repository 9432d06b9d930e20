#pragma once

#include "kovra/reports/declarations.h"

namespace kovra {

// What lies in a warehouse, bay or location, on screen in groups and printed as it stands there. F5 reads it again.
ReportDefinition StockLocationReport(std::vector<Filter> places);

}  // namespace kovra
