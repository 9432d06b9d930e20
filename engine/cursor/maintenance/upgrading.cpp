// Bringing a table of an old format to the current one: its files are converted and repaired beside it, and only then
// take its place.

#include <fmt/format.h>

#include "engine/cursor/maintenance/legacy_converter.h"
#include "engine/cursor/maintenance/table_draft.h"
#include "engine/storage/table/repair_log.h"

namespace dovudu {
namespace {

int VersionOf(TDOVUDUEngineFile& dataFile) {
    dataFile.Seek(kVersionOffset);
    return dataFile.ReadValue<Byte>();
}

void ConvertFiles(TDOVUDULocalCursor& cursor, const TableFiles& oldFiles, TDOVUDUEngineFile& dataFile,
                  TableDraft& draft) {
    LocalDatabaseManager& database = cursor.Database();
    const StoredHeader stored = ReadStoredHeader(database, dataFile);
    LegacyConverter converter(cursor, stored);
    converter.ConvertDataFile(dataFile, draft.Files().data);
    if (FileExists(oldFiles.index)) {
        converter.ConvertIndexFile(oldFiles.index, draft.Files().index);
    }
    if (stored.header.blobFieldCount == 0) {
        return;
    }
    converter.ConvertBlobFile(oldFiles.blob, draft.Files().blob);

    TDOVUDUTableManager& table =
        database.OpenTable(draft.Cursor().TableName(),
                           {.errorTableName = cursor.ProperTableName(), .exclusive = true, .headerChecks = false});
    {
        const ScopeFailure close([&] { database.CloseTable(table); });
        if (table.Blobs().BlockSize() != stored.header.blobBlockSize) {
            RefillBlobChains(table);
        }
    }
    database.CloseTable(table);
}

}  // namespace

void TDOVUDULocalCursor::UpgradeTable() {
    CheckClosedTableChange();
    const ScopeExit clearEvents([this] { Events() = {}; });
    Database().ReleaseTable(TableName());
    const TableFiles oldFiles = Database().FilesOf(TableName(), EngineManager().settings.extensions);
    TDOVUDUEngineFile dataFile(oldFiles.data, FileAccess::Exclusive);
    const std::string current = VersionToStr(kCurrentVersion);
    if (const int version = VersionOf(dataFile); version >= kCurrentVersion) {
        DoLog(version == kCurrentVersion
                  ? fmt::format("{} is already at the highest table version of {}, upgrade aborted", ProperTableName(),
                                current)
                  : fmt::format(
                        "{} is already at a higher table version then the current engine version, upgrade aborted",
                        ProperTableName()));
        return;
    }

    DoLog(fmt::format("Upgrade of table {} to version {} started at {}", ProperTableName(), current, LogTime()));
    TableDraft draft(Database(), TableName(), &dataFile);
    ConvertFiles(*this, oldFiles, dataFile, draft);
    // The repair counts the records and builds the keys.
    draft.Cursor().Events() = Events();
    draft.Cursor().RepairTable({.fixBlobSignatures = true});
    draft.Cursor().OpenCursor();  // A table that does not open must not replace the old one.
    dataFile.CloseFile();
    draft.PutInPlace(OldFiles::KeepAsUpgraded);
    DoLog(fmt::format("Upgrade of table {} to version {} completed at {}", ProperTableName(), current, LogTime()));
}

}  // namespace dovudu
