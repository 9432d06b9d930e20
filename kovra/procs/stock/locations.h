#pragma once

#include "kovra/procs/company.h"

namespace kovra {

// Where a warehouse location lies; both -1 when it is no code.
struct WarehouseBay {
    int warehouseId = -1;
    int bayId = -1;
};
WarehouseBay GetWarehouseBay(Company& company, int locationId);
int GetWarehouseFromBay(Company& company, int bayId);  // -1 when it is no bay
bool CheckLocationOK(Company& company, int locationId);

// The row of ShadesLoc for a shade at a location: if there is one, and made empty if there is not.
Records FindShadeLocation(Company& company, const ShadeKey& shade, int locationId);
Records CheckShadeLocationExists(Company& company, const ShadeKey& shade, int locationId);
// Whether there is such a row; with kNoLocation, whether the shade has any.
bool CheckShadeLocationOK(Company& company, const ShadeKey& shade, int locationId);
double GetShadeLocationQty(Company& company, const ShadeKey& shade, int locationId);
double QtyInAllLocations(Company& company, const ShadeKey& shade);

}  // namespace kovra
