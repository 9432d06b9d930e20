/*
 * Answers questions about items and their shades, and creates or removes shade rows. A shade's row
 * in Shades goes together with an opening row in StockLedger: CheckShadeExists makes both, and
 * RemoveUnusedDefaultShade takes both away once a default shade has proved needless. Keys may be
 * cut short, so a lookup in Shades by item alone covers all its shades. Lines for kTextItem have
 * no shade, and the checks made for documents let them through.
 */
#include "kovra/procs/stock/shades.h"

#include "kovra/schema/document_tables.h"
#include "kovra/schema/settings_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// Far enough back that the opening row comes before anything that can still be posted.
constexpr int kOpeningRowAge = 62;

// Zero means that no figure was given, and the item's own is used: 0 per box with 12 on the item
// stores 12. The container is taken as given, even when empty. For an unknown item it is the one
// change made.
Changes PackingChanges(Company& company, int stockId, const ShadePacking& packing) {
    Changes changes{{Shades.Container, packing.container}};
    if (const Records item = company.Find(Stock, {stockId})) {
        const auto add = [&](const auto& column, auto given) {
            changes.emplace_back(column, given != 0 ? given : item.Get(column));
        };
        add(Shades.QtyInBox, packing.qtyInBox);
        add(Shades.BoxWeight, packing.boxWeight);
        add(Shades.BoxesPerPallet, packing.boxesPerPallet);
    }
    return changes;
}

bool HoldsNothing(const Records& shade) {
    // Compared with zero exactly, so a shade with a negative quantity is not taken for an empty
    // one.
    return shade.Get(Shades.InStock) == 0 && shade.Get(Shades.OnHold) == 0 && shade.Get(Shades.OnOrder) == 0;
}

}  // namespace

ScannedProduct GetProductFromBarCode(Company& company, const QString& barCode) {
    // A blank code must not reach the index, where it could match an item that has no bar code.
    // The trimming is for this test alone; the search uses the code as it was given.
    if (barCode.trimmed().isEmpty())
        return {};
    const Records item = company.Find(Stock.iBarCode, {barCode});
    return {item.Get(Stock.StockId), item.Get(Stock.ManCodeId)};
}

bool StockExists(Company& company, int stockId) {
    return company.Exists(Stock, {stockId});
}

bool StockDescriptionExists(Company& company, const QString& description, int stockId) {
    for (const Records& item : company.Range(Stock.iDescription, {description})) {
        // The item being edited may keep its own description, so its row is no duplicate.
        if (item.Get(Stock.StockId) != stockId)
            return true;
    }
    return false;
}

StockStatus StockStatusOf(const Dataset& item) {
    // The order decides when several marks are set: discontinued wins over unavailable, and
    // unavailable over non-stock.
    if (!item.IsNull(Stock.DateDiscontinued))
        return StockStatus::Discontinued;
    if (item.Get(Stock.Unavailable))
        return StockStatus::Unavailable;
    return item.Get(Stock.NonStockItem) ? StockStatus::NonStock : StockStatus::Stocked;
}

StockStatus GetStockStatus(Company& company, int stockId) {
    const Records item = company.Find(Stock, {stockId});
    // An item that does not exist counts as stocked, so callers that care must ask StockExists
    // first.
    return item ? StockStatusOf(item) : StockStatus::Stocked;
}

QString GetDefaultShade(Company& company, int stockId) {
    const Records shades = company.Range(Shades, {stockId});
    // A shade is a default just when it is the item's sole one. With none or several the name is
    // empty, and the choice stays with the caller.
    return shades.Count() == 1 ? shades.Get(Shades.Shade) : QString();
}

int GetDefaultShadeLoc(Company& company, const ShadeKey& shade) {
    const Records locations = company.Range(ShadesLoc, shade);
    // The same rule for locations, with 0 when there are none or several.
    return locations.Count() == 1 ? locations.Get(ShadesLoc.LocationId) : 0;
}

int ShadeCount(Company& company, int stockId) {
    return company.Range(Shades, {stockId}).Count();
}

bool VerifyShade(Company& company, const ShadeKey& shade) {
    return company.Exists(Shades, shade);
}

bool CheckEstimateShadeExists(Company& company, const ShadeKey& shade) {
    return shade.stockId == kTextItem || VerifyShade(company, shade);
}

void CreateDefaultShade(Company& company, int stockId) {
    Transaction transaction(company);
    // Searches by item alone, so whatever shade the item has prevents a default one. No ledger is
    // opened here.
    if (company.Exists(Shades, {stockId}))
        return;
    company.Insert(Shades, {{Shades.StockId, stockId}, {Shades.Shade, company.Setting(System.DefaultShade)}});
    transaction.Commit();
}

void OpenShadeLedger(Company& company, const ShadeKey& shade, int daysAgo) {
    // One ledger row of whatever type is enough. This lets callers ask for an opening row without
    // checking first, and a repeated call adds none.
    if (company.Exists(StockLedger, shade))
        return;
    company.Insert(StockLedger, {{StockLedger.StockId, shade.stockId},
                                 {StockLedger.Shade, shade.shade},
                                 {StockLedger.MoveDate, Today() - daysAgo},
                                 {StockLedger.MoveTime, Time()},
                                 {StockLedger.TransType, kOpeningBalance},
                                 {StockLedger.Comment, kOpeningBalance}});
}

ShadePacking PackingOfLine(const Dataset& line, const QString& container) {
    // Zeros on the line are passed on as they are; PackingChanges later replaces them with the
    // item's figures.
    return {container, line.Get(TranDetail.QtyInBox), line.Get(TranDetail.BoxWeight),
            line.Get(TranDetail.BoxesPerPallet)};
}

void CheckShadeExists(Company& company, const ShadeKey& shade, const ShadePacking& packing, const ShadeQty& initial) {
    if (shade.stockId == kTextItem)
        return;
    Transaction transaction(company);
    const Changes packed = PackingChanges(company, shade.stockId, packing);
    if (Records existing = company.Find(Shades, shade)) {
        // The initial quantities are for a new row alone. Here they are ignored, so that stock
        // already counted is not overwritten.
        existing.Update(packed);
    } else {
        company.Insert(Shades, packed + Changes{{Shades.StockId, shade.stockId},
                                                {Shades.Shade, shade.shade},
                                                {Shades.InStock, Round2(initial.inStock)},
                                                {Shades.OnHold, Round2(initial.onHold)},
                                                {Shades.OnOrder, Round2(initial.onOrder)}});
        OpenShadeLedger(company, shade, kOpeningRowAge);
    }
    transaction.Commit();
}

void RemoveUnusedDefaultShade(Company& company, const ShadeKey& shade) {
    // Where shades stand for warehouses, an empty one still has a meaning and is kept.
    if (company.Setting(System.UseShadesAsWarehouse) || shade.shade != company.Setting(System.DefaultShade))
        return;
    Transaction transaction(company);
    Records row = company.Find(Shades, shade);
    Records ledger = company.Range(StockLedger, shade);
    // Exactly one ledger row with no quantity means that nothing has moved since the shade was
    // opened. A second row, even of zero, keeps the shade.
    const bool untouched = row && HoldsNothing(row) && ledger.Count() == 1 && ledger.Get(StockLedger.Qty) == 0;
    // The count includes this shade, so below 2 it is the item's last one and must stay.
    if (!untouched || ShadeCount(company, shade.stockId) < 2)
        return;
    // The count above makes the current row the sole one. If it were left behind, OpenShadeLedger
    // would find it and give a later shade of this name no opening row.
    ledger.Delete();
    row.Delete();
    transaction.Commit();
}

double GetShadeQty(Company& company, const ShadeKey& shade) {
    return Round2(company.Lookup(Shades.InStock, shade));
}

double GetShadeOnHoldAmt(Company& company, const ShadeKey& shade) {
    return Round2(company.Lookup(Shades.OnHold, shade));
}

ShadeQty ShadeQuantities(Company& company, int stockId) {
    ShadeQty sum;
    for (const Records& shade : company.Range(Shades, {stockId})) {
        sum.inStock += shade.Get(Shades.InStock);
        sum.onHold += shade.Get(Shades.OnHold);
        sum.onOrder += shade.Get(Shades.OnOrder);
    }
    // The sums are rounded at the end and not shade by shade, which would let small errors add up.
    return {Round2(sum.inStock), Round2(sum.onHold), Round2(sum.onOrder)};
}

double ShadeAvailQtyByLocation(Company& company, int stockId, int locationId) {
    double sum = 0;
    for (const Records& row : company.Range(ShadesLoc, {stockId})) {
        // Tested in the loop because the location is the last part of the key, after shade,
        // warehouse and bay, and the item alone cannot narrow the range to it.
        if (row.Get(ShadesLoc.LocationId) == locationId)
            sum += row.Get(ShadesLoc.InStock);
    }
    return Round2(sum);
}

}  // namespace kovra
