/*
 * Finds out where a shade lies and how much of it is there. A ShadesLoc row is keyed by shade,
 * warehouse, bay and location, but callers give just the location. GetWarehouseBay supplies the
 * two middle parts from Codes, and the lookups of a single row go through FindShadeLocation so
 * that they build the same key.
 */
#include "kovra/procs/stock/locations.h"

#include "kovra/schema/list_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {

WarehouseBay GetWarehouseBay(Company& company, int locationId) {
    const Records code = company.Find(Codes, {locationId});
    // Any code that is found gives its two ids, whatever its type; CheckLocationOK is the test for
    // a real location.
    return code ? WarehouseBay{code.Get(Codes.WarehouseId), code.Get(Codes.BayId)} : WarehouseBay{};
}

int GetWarehouseFromBay(Company& company, int bayId) {
    // The type is part of the key, so the id of another kind of code gives -1.
    const Records bay = company.Find(Codes.iCodeType, {CodeKind::Bay, bayId});
    return bay ? bay.Get(Codes.WarehouseId) : -1;
}

bool CheckLocationOK(Company& company, int locationId) {
    return company.Lookup(Codes.CodeType, {locationId}) == CodeKind::WarehouseLocation;
}

Records FindShadeLocation(Company& company, const ShadeKey& shade, int locationId) {
    const auto [warehouseId, bayId] = GetWarehouseBay(company, locationId);
    // A row is found just as long as the code names the warehouse and bay it was stored under.
    return company.Find(ShadesLoc, {shade.stockId, shade.shade, warehouseId, bayId, locationId});
}

Records CheckShadeLocationExists(Company& company, const ShadeKey& shade, int locationId) {
    Transaction transaction(company);
    // Looking first keeps a repeated call from adding a second row. Nothing has been written yet,
    // so there is nothing to commit.
    if (Records row = FindShadeLocation(company, shade, locationId))
        return row;
    const auto [warehouseId, bayId] = GetWarehouseBay(company, locationId);
    Records row = company.Insert(ShadesLoc, {{ShadesLoc.StockId, shade.stockId},
                                             {ShadesLoc.Shade, shade.shade},
                                             {ShadesLoc.WarehouseId, warehouseId},
                                             {ShadesLoc.BayId, bayId},
                                             {ShadesLoc.LocationId, locationId}});
    transaction.Commit();
    return row;
}

bool CheckShadeLocationOK(Company& company, const ShadeKey& shade, int locationId) {
    // The key then stops after the shade, so a row at whatever location will do.
    if (locationId == kNoLocation)
        return company.Exists(ShadesLoc, shade);
    return static_cast<bool>(FindShadeLocation(company, shade, locationId));
}

double GetShadeLocationQty(Company& company, const ShadeKey& shade, int locationId) {
    return Round2(FindShadeLocation(company, shade, locationId).Get(ShadesLoc.InStock));
}

double QtyInAllLocations(Company& company, const ShadeKey& shade) {
    double sum = 0;
    for (const Records& row : company.Range(ShadesLoc, shade))
        sum += row.Get(ShadesLoc.InStock);
    // Rounded once after the sum, so that rounding errors of single rows do not add up.
    return Round2(sum);
}

}  // namespace kovra
