/*
 * Holds a session's record, table and semaphore locks as byte ranges locked in a table's data
 * file. locked_ maps each held record to whether its byte is locked too. A lock given up with
 * `keep` leaves its byte locked, noted in kept_ or tableKept_, until it is taken again without a
 * call to the file, or ReleaseKept or ReleaseAll frees it.
 */
#include "engine/storage/locks/row_locks.h"

#include <utility>

namespace dovudu {

// Reuses the map node that UnlockRecord left in spare_, which saves an allocation. For a number
// already held, the insert hands the node back and the old entry stays unchanged.
void RowLocks::Hold(std::int32_t number, bool hasByte) {
    if (spare_.empty()) {
        locked_.emplace(number, hasByte);
        return;
    }
    spare_.key() = number;
    spare_.mapped() = hasByte;
    if (auto held = locked_.insert(std::move(spare_)); !held.inserted) {
        spare_ = std::move(held.node);
    }
}

bool RowLocks::TryLockRecord(std::int32_t number, bool unpublished) {
    // One byte is always needed, to keep others from locking the whole table.
    const bool needsByte = !unpublished || !anyKept_;
    if (kept_.BitSet(number)) {
        kept_.ClearBit(number);
        Hold(number, true);
        return true;
    }
    if (needsByte && !file_.LockRegion(RecordLockByte(number), 1)) {
        return false;
    }
    Hold(number, needsByte);
    return true;
}

void RowLocks::LockPublishedRecords() {
    for (auto& [number, hasByte] : locked_) {
        // An entry that has its byte skips the call, so no byte is asked for twice.
        hasByte = hasByte || file_.LockRegion(RecordLockByte(number), 1);
    }
}

bool RowLocks::UnlockRecord(std::int32_t number, bool keep) {
    const auto found = locked_.find(number);
    if (found == locked_.end()) {
        // A record that is merely kept still counts as unlocked, and its byte stays.
        return kept_.BitSet(number);
    }
    const bool hasByte = found->second;
    spare_ = locked_.extract(found);
    if (!hasByte) {
        return true;
    }
    if (keep) {
        kept_.SetBit(number);
        anyKept_ = true;
        return true;
    }
    return file_.UnlockRegion(RecordLockByte(number));
}

bool RowLocks::TryLockTable() {
    tableLocked_ = tableKept_ || file_.LockRegion(kWholeTableLock.offset, kWholeTableLock.length);
    tableKept_ = false;
    return tableLocked_;
}

bool RowLocks::UnlockTable(bool keep) {
    if (!HoldsTable()) {
        return false;
    }
    tableLocked_ = false;
    tableKept_ = keep;
    return keep || file_.UnlockRegion(kWholeTableLock.offset);
}

bool RowLocks::TryLockSemaphore(int number) {
    return file_.LockRegion(SemaphoreLockByte(number), 1);
}

bool RowLocks::UnlockSemaphore(int number) {
    // The range check also shields the writer byte, which is SemaphoreLockByte(1025), one past the
    // last semaphore, 1024.
    return number >= 1 && number <= kSemaphoreLockRange && file_.UnlockRegion(SemaphoreLockByte(number));
}

void RowLocks::ReleaseKept() noexcept {
    if (std::exchange(anyKept_, false)) {
        // 0 ends the walk, so it is no record's number.
        for (std::int32_t number = kept_.NextBitSet(0); number != 0; number = kept_.NextBitSet(number)) {
            file_.UnlockRegion(RecordLockByte(number));
        }
        kept_.ClearBits();
    }
    if (tableKept_) {
        UnlockTable(false);
    }
}

void RowLocks::ReleaseAll() noexcept {
    file_.UnlockAllRegions();
    locked_.clear();
    kept_.ClearBits();
    anyKept_ = tableLocked_ = tableKept_ = false;
}

}  // namespace dovudu
