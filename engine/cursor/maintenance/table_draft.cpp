/*
 * Builds a replacement table under a name of its own and then swaps its files for those of the old
 * table. The swap supplies that name to the cursor, which either creates an empty table or opens
 * copied files. Putting the draft in place closes the cursors first and swaps last.
 */
#include "engine/cursor/maintenance/table_draft.h"

#include "engine/storage/files/copy_stream.h"

namespace dovudu {

TableDraft::TableDraft(LocalDatabaseManager& database, const std::string& tableName, const TDOVUDUEngineFile* heldData)
    : swap_(database, tableName, heldData), cursor_(database) {
    cursor_.SetTableName(swap_.NewTableName());
    cursor_.SetErrorTableName(tableName);
    cursor_.Mode() = {
        .exclusive = true, .suppressTriggers = true, .suppressRecordIDs = true, .suppressFieldTrimming = true};
}

void TableDraft::Create(const TableStructure& structure, const TextIndexParams& text) {
    cursor_.CreateTable(structure, {.text = TextIndexChanges::To(text), .leaveOpen = true});
}

void TableDraft::CopyFilesOf(TDOVUDULocalCursor& source) {
    const auto copy = [](TDOVUDUBufferedFile& from, const FileName& name) {
        if (from.IsOpen()) {
            TDOVUDUEngineFile to(name, FileAccess::CreateAlways);
            CopyFileContent(from.File(), to);
        }
    };
    // The copies below read the underlying files directly, so changes still held in buffers have
    // to be written out first.
    source.FlushBuffers();
    copy(source.Table().Data(), Files().data);
    {
        TDOVUDUEngineFile to(Files().index, FileAccess::CreateAlways);
        source.Table().Index().CopyInNewLayout(to);
    }
    copy(source.Table().Blobs(), Files().blob);
    cursor_.OpenCursor();
}

void TableDraft::PutInPlace(OldFiles oldFiles, TDOVUDUCursor* oldTable) {
    cursor_.CloseCursor();
    const EngineSettings& settings = EngineManager().settings;
    // A null plan keeps no old files; otherwise the chosen extensions tell backup files from
    // upgraded ones.
    swap_.Plan(oldFiles == OldFiles::Delete         ? nullptr
               : oldFiles == OldFiles::KeepAsBackup ? &settings.backupExtensions
                                                    : &settings.upgradeExtensions);
    if (oldTable != nullptr) {
        oldTable->CloseCursor();
    }
    swap_.Swap();
}

}  // namespace dovudu
