#pragma once

#include <span>
#include <string>

#include "engine/cursor/local_cursor.h"
#include "engine/storage/session/table_swap.h"

namespace dovudu {

// What becomes of the files of a table that is replaced.
enum class OldFiles { Delete, KeepAsBackup, KeepAsUpgraded };

// A table in the making, beside the one whose name it is to take. Until it is put in place that table is untouched,
// and a draft that is given up leaves nothing behind.
class TableDraft {
public:
    TableDraft(LocalDatabaseManager& database, const std::string& tableName);

    // Exclusive and without triggers; the records that it writes keep their IDs.
    TDOVUDULocalCursor& Cursor() { return cursor_; }
    const TableFiles& Files() const { return swap_.NewFiles(); }

    // Both leave the cursor open: on an empty table, or on a copy of the source's whose index file has the layout of a
    // new one.
    void Create(const TableStructure& structure, const TextIndexParams& text);
    void CopyFilesOf(TDOVUDULocalCursor& source);

    // `oldTable` is a cursor that keeps other users from the old table; it is closed at the last moment.
    void PutInPlace(OldFiles oldFiles, TDOVUDUCursor* oldTable = nullptr);

private:
    TableSwap swap_;
    TDOVUDULocalCursor cursor_;
};

}  // namespace dovudu
