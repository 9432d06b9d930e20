#pragma once

// The lines of a container as its window shows and prints them: each with its purchase line's product and description,
// and the figures worked out from it.

#include "kovra/common/lookups/lists.h"
#include "platform/forms/grid/grid.h"

namespace kovra {

namespace ContainerLines {
inline constexpr Column<QString> Product{"Product"};  // "Text Item", the stock id, or "Not Found"
inline constexpr Column<QString> ProdDescription{"ProdDescription"};
}  // namespace ContainerLines

// The currency codes, by their short label.
const ListDef& CurrencyList();

// Adds the fields worked out from a line to a dataset of CogDetail, which must outlive them.
void AddContainerLineFields(Company& company, Dataset& lines);
// The columns of the lines, in their order; those that are no line's own take no focus.
void AddContainerLineColumns(Grid& grid);
// Previews the lines as the grid shows them, across A4 pages.
void PrintContainerLines(const Grid& grid, Dataset& lines, int cogNo);

}  // namespace kovra
