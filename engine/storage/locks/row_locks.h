#pragma once

#include <cstdint>
#include <unordered_set>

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
    bool HoldsRecord(std::int32_t number) const { return RecordIsLocked(number) || kept_.BitSet(number); }
    bool HoldsAnyRecord() const { return !locked_.empty() || kept_.NextBitSet(0) != 0; }
    // With `deferred` the caller vouches that nobody else can have the record locked or reach it, so no byte is locked.
    bool TryLockRecord(std::int32_t number, bool deferred);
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
    TDOVUDUEngineFile& file_;
    std::unordered_set<std::int32_t> locked_;
    SparseBitmap kept_{kMaximumNumRecords};
    std::unordered_set<int> semaphores_;
    bool tableLocked_ = false;
    bool tableKept_ = false;
};

}  // namespace dovudu
