#pragma once

// The writes to stock from which postings are made. Of a shade, InStock is free, OnHold is reserved by open orders and
// OnOrder is on open purchase orders. Reserving moves a quantity from InStock to OnHold and writes no ledger row; what
// changes InStock + OnHold must also reach the ledger and a location, in the same transaction.

#include "kovra/procs/company.h"
#include "kovra/procs/stock/shades.h"
#include "platform/core/clock.h"

namespace kovra {

// Adds `change` to the shade, and `locationQty` to its row at the location. Does nothing when there is no such shade,
// as for a text line.
//     UpdateShadeQty(company, shade, {.inStock = -qty, .onHold = qty});
void UpdateShadeQty(Company& company, const ShadeKey& shade, const ShadeQty& change, int locationId = kNoLocation,
                    double locationQty = 0);

// A row that comes to 0 is removed, but for that of the placeholder location.
void UpdateShadeLocationQty(Company& company, const ShadeKey& shade, int locationId, double qty);

struct StockMovement {
    QString type;  // "Sales", "Credit", "Receivals", "Adjustment", ...
    QString comment;
    double qty = 0;
    int branchId = 0;
    Time time = Now().TimePart();
    int slRef = 0;
};
// Adds a row dated today and keeps the running balances right. If its time is taken it follows the day's last row.
void UpdateStockLedger(Company& company, const ShadeKey& shade, const StockMovement& movement);

// Makes InStock agree with the ledger, and puts what the locations then lack into this one, if the shade lies there.
void FixShadeQty(Company& company, const ShadeKey& shade, int locationId);

// Credits pass negative figures.
struct MonthlySale {
    int stockId = 0;
    int debtorId = 0;
    double value = 0;
    double qty = 0;
};
// Adds to the item's and the customer's totals of that month, at the item's present cost.
void WriteMonthlyStockSell(Company& company, const MonthlySale& sale, Date month);

// Today's purchase cost of the shade; a later one of the same day replaces it.
void UpdateCostHistory(Company& company, const ShadeKey& shade, int currencyId, double overseasCost, double cost);

}  // namespace kovra
