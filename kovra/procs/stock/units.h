#pragma once

// An item is priced and stocked in its own unit, the default unit; a line may be entered in another. Quantities come
// back rounded to two places. A missing factor gives 0; a missing item leaves the quantity as it is.

#include "kovra/procs/company.h"

namespace kovra {

QString GetDefaultUnit(Company& company, int stockId);
// The letters of the units that the item can be counted in.
QString ValidUnits(Company& company, int stockId);
QString UnitDescription(const QString& unit);  // "pce", "m²", "box", "pallet"

// From `unit` to the default unit, and back. The shade's own box and pallet sizes come before the item's.
double DefaultQty(Company& company, const ShadeKey& shade, const QString& unit, double qty);
double ConvertDefaultQty(Company& company, const ShadeKey& shade, const QString& unit, double defQty);
int GetQtyInBox(Company& company, const ShadeKey& shade);

int PieceQty(Company& company, int stockId, double defQty);
double MetresQty(Company& company, int stockId, double defQty);
double PieceWeight(Company& company, int stockId, int pieces);  // kilograms

// "300 x 600", "20.00 kg".
QString ProductSize(const QString& measureUnit, double measure1, double measure2, double measure3);
QString ProductSize(const Dataset& item);
QString ProductSizeFromStock(Company& company, int stockId);
// The only letters that a size holds, in any case: those of its units, "x", and a number's exponent, "INF" and "NAN".
inline constexpr const char* kProductSizeLetters = "xmcgkleinfa";
double MetresPerBox(const Dataset& item);

// Each starts with "*" when some line could not be counted.
struct OrderTotals {
    QString pieces;
    QString metres;
    QString weight;
};
OrderTotals GetOrderTotals(Company& company, const TranKey& document);
struct ItemQty {
    int stockId;
    double qty;  // in the item's default unit
};
OrderTotals GetOrderTotals(Company& company, const std::vector<ItemQty>& lines);
double GetLineWeight(Company& company, const TranKey& document, int lineNo);
// Of the order with this number, else of the invoice; ends in "*" when some line has no weight.
QString TransactionWeight(Company& company, int tranNo);

}  // namespace kovra
