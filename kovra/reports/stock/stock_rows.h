#pragma once

// What the stock reports share: their rows of items, and the start of their designs.

#include "kovra/reports/declarations.h"

namespace kovra {

namespace Derived {
inline constexpr Column<double> Available{"Available"};
}

// "Stock": the items that meet the conditions, by manufacturer's name and description, with the names of their codes
// and the manufacturer's Active flag. With `shadeSums` only those that have a shade, with one Shade of theirs and
// StockAvail, StockHold and StockOrder, and of those only the ones for which `having` holds.
Dataset& QueryItems(ReportData& data, const Conditions& conditions, bool shadeSums = false, const QString& having = {});

// CostPriceGST, RetailPriceGST, WholesalePriceGST and Price1GST to Price4GST: the prices with tax as they are stored,
// or worked out at the item's rate; and the variables P1 to P4, the names of the four prices.
enum class TaxRule { Stored, ByRate };
void AddPrices(ReportData& data, Dataset& stock, TaxRule rule);
void SetPriceLabels(ReportData& data);

// "Show Current" and "Show Discontinued" (both or neither: all), "Show Hidden" and "Show Unavailable", remembered.
Filter ItemStatusOptions(bool currentAtFirst);

// "Manufacturers": the code of the current item.
void AddManufacturers(ReportData& data, Dataset& stock);

// Its heading is "Manufacturer : " and the name.
report::ListGroup ManufacturerGroup(const QString& by, bool newPage = true);
// Product and Description, followed by `more`.
std::vector<report::TableColumn> ItemColumns(const std::vector<report::TableColumn>& more);
report::TableColumn SizeColumn();
report::TableColumn UnitColumn();

}  // namespace kovra
