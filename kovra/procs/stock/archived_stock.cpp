/*
 * Looks up stock items and shades in the company's archive database, whose folder is a setting.
 * Each question goes through one helper that opens the archive for that call only and gives a set
 * answer when it cannot be read.
 */
#include "kovra/procs/stock/archived_stock.h"

#include "kovra/procs/setup/installation.h"
#include "kovra/schema/settings_tables.h"
#include "kovra/schema/stock_tables.h"

namespace kovra {
namespace {

template <typename T, typename Read>
T ReadArchive(Company& company, T otherwise, const Read& read) {
    const QString folder = company.Setting(System.ArchiveDataPath);
    if (folder.isEmpty() || !HasTable(folder, Stock))
        return otherwise;
    try {
        Database archive({folder, company.TablePassword()});
        return read(archive);
    } catch (const std::exception&) {
        return otherwise;  // the day's work must not depend on the archive's drive
    }
}

}  // namespace

bool StockIdInArchive(Company& company, int stockId) {
    // False means either that the item is not in the archive or that the archive could not be
    // read.
    return ReadArchive(company, false, [&](Database& archive) { return archive.Exists(Stock, {stockId}); });
}

bool ShadeIdInArchive(Company& company, const ShadeKey& shade) {
    return ReadArchive(company, false, [&](Database& archive) { return archive.Exists(Shades, shade); });
}

// Adds 1 to the StockId of the last row, so 1200 gives 1201; this relies on the rows coming in
// StockId order. Callers must expect -1 when no archive can be read.
int NextAvailableStockId(Company& company) {
    return ReadArchive(company, -1, [](Database& archive) {
        Records items = archive.All(Stock);
        items.Last();
        return items.Get(Stock.StockId) + 1;
    });
}

}  // namespace kovra
