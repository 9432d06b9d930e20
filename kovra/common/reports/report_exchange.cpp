/*
 * Turns a file that the user picks into the folder and table name by which the engine addresses
 * it. Both choosers go through ExchangeFileOf; the one for writing then creates the table if
 * needed, and the one for reading accepts only a table with the description that is given at
 * creation. Changing that description would shut out files written earlier.
 */
#include "kovra/common/reports/report_exchange.h"

#include "engine/components/table.h"
#include "kovra/schema/definitions.h"
#include "kovra/schema/list_tables.h"
#include "platform/core/paths.h"
#include "platform/forms/window/prompts.h"

namespace kovra {

void CreateExchangeTables(const QString& folder, const QString& tableName) {
    dovudu::TDOVUDUTable table(folder, tableName);
    table.SetExclusive(true);
    // A table already there is left as it is, with its rows and its layout.
    if (table.Exists())
        return;
    table.FieldDefs() = FieldDefsOf(FReports);
    table.IndexDefs() = IndexDefsOf(FReports);
    table.CreateTable({.userMajorVersion = 3,
                       .userMinorVersion = 0,
                       .description = kExchangeDescription,
                       .indexPageSize = 4096,
                       .blobBlockSize = 512});
}

ExchangeFile ExchangeFileOf(const QString& path) {
    QString name = FileNameOf(path);
    // "Reports.DAT" gives the table "Reports"; a name with another ending is kept whole.
    if (name.endsWith(".dat", Qt::CaseInsensitive))
        name.chop(4);
    return {FolderOf(path), name};
}

std::optional<ExchangeFile> ChooseExchangeFileToWrite(const QString& caption) {
    std::optional<QString> path = platform::ChooseFileToSave(caption, "Data Files (*.dat)");
    if (!path)
        return std::nullopt;
    if (!path->endsWith(".dat", Qt::CaseInsensitive))
        *path += ".dat";
    ExchangeFile file = ExchangeFileOf(*path);
    CreateExchangeTables(file.folder, file.table);
    return file;
}

std::optional<ExchangeFile> ChooseExchangeFileToRead(const QString& caption) {
    const std::optional<QString> path = platform::ChooseFileToOpen(caption, "Data Files (*.dat)");
    if (!path)
        return std::nullopt;
    ExchangeFile file = ExchangeFileOf(*path);
    dovudu::TDOVUDUTable exchange(file.folder, file.table);
    exchange.SetReadOnly(true);
    bool exchangeFile = false;
    try {
        // The description is read only when the table exists. If either call throws, the flag
        // stays false and the user gets the same message as for a foreign table.
        exchangeFile = exchange.Exists() && exchange.Description() == kExchangeDescription;
    } catch (const std::exception&) {
        // A file that is no table at all is no exchange file either.
    }
    if (!exchangeFile) {
        platform::Information("This is not a Kovra Zandor Import/Export data file.");
        return std::nullopt;
    }
    return file;
}

}  // namespace kovra
