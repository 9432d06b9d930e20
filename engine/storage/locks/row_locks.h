#pragma once

#include <cstdint>
#include <map>

#include "engine/base/sparse_bitmap.h"
#include "engine/storage/files/engine_file.h"
#include "engine/storage/locks/lock_layout.h"

namespace dovudu {

// The record locks, the table lock and the semaphores that one table manager holds in its data file.
// Every lock call is one attempt. A lock that is unlocked with `keep` is free for this holder to take again, but
// stays closed to all others until ReleaseKept().
class RowLocks {
public:
    explicit RowLocks(TDOVUDUEngineFile& dataFile) : file_(dataFile) {}

    bool RecordIsLocked(std::int32_t number) const { return locked_.contains(number); }
    bool HoldsAnyRecord() const { return !locked_.empty() || anyKept_; }
    // A record that is `unpublished`, one that only this session's transaction has, cannot be wanted by anyone else.
    // Its byte is locked only if it is still held at LockPublishedRecords(), which spares a bulk load the calls.
    bool TryLockRecord(std::int32_t number, bool unpublished);
    void LockPublishedRecords();
    bool UnlockRecord(std::int32_t number, bool keep);

    bool TableIsLocked() const { return tableLocked_; }
    bool HoldsTable() const { return tableLocked_ || tableKept_; }
    bool TryLockTable();
    bool UnlockTable(bool keep);

    bool TryLockSemaphore(int number);
    bool UnlockSemaphore(int number);

    void ReleaseKept() noexcept;
    void ReleaseAll() noexcept;

private:
    using Locked = std::map<std::int32_t, bool>;

    void Hold(std::int32_t number, bool hasByte);

    TDOVUDUEngineFile& file_;
    Locked locked_;  // true: its byte is locked
    // The node of the record unlocked last, for the next lock: a session that writes row after row takes and gives
    // back one lock for each, and would otherwise allocate and free a node for each.
    Locked::node_type spare_;
    SparseBitmap kept_{kMaximumNumRecords};
    bool anyKept_ = false;
    bool tableLocked_ = false;
    bool tableKept_ = false;
};

}  // namespace dovudu
