#pragma once

// What the company's archive holds of its stock. An archive that is not there, or cannot be read, holds nothing.

#include "kovra/procs/company.h"

namespace kovra {

bool StockIdInArchive(Company& company, int stockId);
bool ShadeIdInArchive(Company& company, const ShadeKey& shade);
// One more than its highest id; -1 without an archive.
int NextAvailableStockId(Company& company);

}  // namespace kovra
