#pragma once

// What the stock reports share: their rows of items, and the start of their designs.

#include "kovra/reports/declarations.h"

namespace kovra {

namespace Derived {
inline constexpr Column<double> Available{"Available"};
}

// "Stock": the items that meet the conditions, by manufacturer's name and description, with the names of their codes
// and the manufacturer's Active flag. With `shadeSums` only those that have a shade, with one Shade of theirs and
// StockAvail, StockHold and StockOrder.
Dataset& QueryItems(ReportData& data, const Conditions& conditions, bool shadeSums = false);

// "Manufacturers": the code of the current item.
void AddManufacturers(ReportData& data, Dataset& stock);

// Its heading is "Manufacturer : " and the name.
report::ListGroup ManufacturerGroup(const QString& by, bool newPage = true);
// Product and Description, followed by `more`.
std::vector<report::TableColumn> ItemColumns(const std::vector<report::TableColumn>& more);
report::TableColumn SizeColumn();
report::TableColumn UnitColumn();

}  // namespace kovra
