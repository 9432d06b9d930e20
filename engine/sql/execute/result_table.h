#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sql/prepare/table_location.h"
#include "engine/sql/rows/row.h"
#include "engine/storage/format/table_structure.h"

namespace dovudu {

// The table that holds a canned result. Its primary index puts the rows in order, however they come.
class ResultTable {
public:
    // Without a name, a temporary table in the session's private directory; that one is created at once. A named one
    // is not touched until there is a result to replace it with.
    ResultTable(TDOVUDUDatabaseManager& home, const std::string& name, TableStructure structure, bool keepsRecordIds);

    // Null until the table is created.
    TDOVUDUCursor* Cursor() const { return cursor_->IsOpen() ? cursor_.get() : nullptr; }

    // Filling is Begin, any number of Appends, and End, which leaves the cursor before the first row. Room is made for
    // `expectedRows` at the first Append, where the batch would grow by doubling.
    void Begin(std::size_t expectedRows = 0);
    void Append(const Row& row);
    void End();

    // A table without BLOBs also takes a row as a record that the caller fills: NewRecord gives it as zeros but for the
    // record ID, in the layout of Fields(), and it is to be filled before any other call.
    bool TakesRecords() const { return !hasBlobs_; }
    ByteSpan NewRecord(std::int32_t recordId);
    std::span<const TDOVUDUFieldDefinition> Fields() const { return cursor_->Fields(); }

private:
    void Create();
    void EmptyOnce();
    void WriteBatch();

    TableLocation location_;
    TableStructure structure_;
    bool keepsRecordIds_;
    std::unique_ptr<TDOVUDUCursor> cursor_;
    bool holdsOldRows_ = true;
    bool hasBlobs_ = false;
    std::size_t expectedRows_ = 0;
    Bytes batch_;  // Whole records that wait to be written.
};

}  // namespace dovudu
