#pragma once

#include <span>
#include <string>

#include "engine/cursor/local_cursor.h"
#include "engine/storage/session/table_swap.h"

namespace dovudu {

// What becomes of the files of a table that is replaced.
enum class OldFiles { Delete, KeepAsBackup, KeepAsUpgraded };

// A table in the making, beside the one whose name it is to take. Until it is put in place that table is untouched,
// and a draft that is given up leaves nothing behind. From its making until it is put in place or given up, nobody
// else opens or writes the old table (TableSwap): make it before the old table is read.
class TableDraft {
public:
    // `heldData` is the old table's data file where the caller has it open alone, as a cursor that the change reads.
    TableDraft(LocalDatabaseManager& database, const std::string& tableName,
               const TDOVUDUEngineFile* heldData = nullptr);

    // Exclusive and without triggers; the records that it writes keep their IDs.
    TDOVUDULocalCursor& Cursor() { return cursor_; }
    const TableFiles& Files() const { return swap_.NewFiles(); }

    // Both leave the cursor open: on an empty table, or on a copy of the source's whose index file has the layout of a
    // new one.
    void Create(const TableStructure& structure, const TextIndexParams& text);
    void CopyFilesOf(TDOVUDULocalCursor& source);

    // `oldTable` is the caller's cursor on the old table, which is closed before the swap; the draft keeps the table
    // from others until the swap is over.
    void PutInPlace(OldFiles oldFiles, TDOVUDUCursor* oldTable = nullptr);

private:
    TableSwap swap_;
    TDOVUDULocalCursor cursor_;
};

}  // namespace dovudu
