#pragma once

#include "kovra/procs/company.h"

namespace kovra {

// What a stock take of a bay prints: the sheet that the counters write on, and what their counts change. Each is
// grouped by location and previewed, printed or designed like any report of the company.
enum class BaySheet { Count, Variance };
enum class SheetAction { Print, Preview, Design };

// `filter` is what the rows were chosen by, printed as it stands.
void PrintBaySheet(Company& company, BaySheet sheet, SheetAction action, int bayId, const QString& filter);

}  // namespace kovra
