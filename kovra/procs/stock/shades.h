#pragma once

#include "kovra/procs/company.h"

namespace kovra {

inline constexpr char kOpeningBalance[] = "Opening Balance";

// Both 0 when no item has exactly this bar code.
struct ScannedProduct {
    int stockId = 0;
    int manCodeId = 0;
};
ScannedProduct GetProductFromBarCode(Company& company, const QString& barCode);

bool StockExists(Company& company, int stockId);
// Whether an item other than this one has the description, in any case.
bool StockDescriptionExists(Company& company, const QString& description, int stockId);

enum class StockStatus { Stocked, Discontinued, Unavailable, NonStock };
StockStatus StockStatusOf(const Dataset& item);
StockStatus GetStockStatus(Company& company, int stockId);

// The item's only shade, else empty; the shade's only location, else 0.
QString GetDefaultShade(Company& company, int stockId);
int GetDefaultShadeLoc(Company& company, const ShadeKey& shade);
int ShadeCount(Company& company, int stockId);

bool VerifyShade(Company& company, const ShadeKey& shade);
bool CheckEstimateShadeExists(Company& company, const ShadeKey& shade);  // a text line passes

// Gives an item without shades the company's default one.
void CreateDefaultShade(Company& company, int stockId);
// Gives a shade without ledger rows its opening one.
void OpenShadeLedger(Company& company, const ShadeKey& shade, int daysAgo);

struct ShadeQty {
    double inStock = 0;
    double onHold = 0;
    double onOrder = 0;
};

// How a shade came packed. A 0 stands for the item's own figure.
struct ShadePacking {
    QString container;
    int qtyInBox = 0;
    double boxWeight = 0;
    int boxesPerPallet = 0;
};
ShadePacking PackingOfLine(const Dataset& line, const QString& container);

// Makes sure that the shade exists and has this packing. A new one starts with `initial` and an opening ledger row.
// A text line has no shade and gets none.
void CheckShadeExists(Company& company, const ShadeKey& shade, const ShadePacking& packing,
                      const ShadeQty& initial = {});
// Removes the shade if it is the default one, nothing has ever happened to it, and the item has others.
void RemoveUnusedDefaultShade(Company& company, const ShadeKey& shade);

double GetShadeQty(Company& company, const ShadeKey& shade);  // what is free
double GetShadeOnHoldAmt(Company& company, const ShadeKey& shade);
// Over all shades of the item.
ShadeQty ShadeQuantities(Company& company, int stockId);
double ShadeAvailQtyByLocation(Company& company, int stockId, int locationId);

}  // namespace kovra
