#pragma once

// The sales of a month by manufacturer and by customer group, with the cost of the goods: the rows of both analyses.

#include "kovra/reports/declarations.h"

namespace kovra {

inline constexpr int kGroupColumns = 9;  // and a total column

// "Sales": a row for each manufacturer; "Summary": the text lines, handling and delivery charges and discounts. With
// `yearToDate` the rows also hold the financial year up to the end of the month, and customers whose group has no
// column count in the total column.
// Gives "Sales".
MemoryDataset& AnalyseSales(ReportData& data, bool yearToDate);

}  // namespace kovra
