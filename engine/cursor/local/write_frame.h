#pragma once

#include "engine/cursor/local_cursor.h"

namespace dovudu {

// Holds the table's write lock for one write, unless a transaction or an outer write does. A shared table drops what
// is not flushed when the lock goes, so a write that fails half-way leaves nothing behind.
class TDOVUDULocalCursor::WriteFrame {
public:
    explicit WriteFrame(TDOVUDUTableManager& table)
        : table_(table), locksHere_(!table.InTransaction() && !table.IsWriteLocked()) {
        table.BeginWrite();
        if (locksHere_) {
            table.WriteLockTable();
        }
    }
    ~WriteFrame() {
        if (locksHere_) {
            table_.WriteUnlockTable();
        }
    }
    WriteFrame(const WriteFrame&) = delete;
    WriteFrame& operator=(const WriteFrame&) = delete;

private:
    TDOVUDUTableManager& table_;
    bool locksHere_;
};

}  // namespace dovudu
