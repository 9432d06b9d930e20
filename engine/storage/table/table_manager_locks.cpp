// A table's locks, the detection of other sessions' changes, and its share in a transaction.

#include <chrono>
#include <thread>

#include "engine/base/scope_exit.h"
#include "engine/storage/locks/lock_manager.h"
#include "engine/storage/session/local_database_manager.h"
#include "engine/storage/session/session_manager.h"
#include "engine/storage/table/table_manager.h"

namespace dovudu {

bool TDOVUDUTableManager::PerformChangeDetection() {
    RaiseWhereFileChanged();
    // A writer that died before it wrote the table moved no stamp.
    SettleDeadWriter();
    if (!stale_ && !data_.CheckForChanges()) {
        return false;
    }
    // What moved the stamp may be a writer that locks another file than this session's, which is no longer the
    // folder's: it is not read.
    if (slot_) {
        database_.Locks().CheckLockFile();
    }
    // The one who moved it may have died halfway. A writer marks its tables in the lock file before it writes any of
    // them, and clears the marks only once its journal is retired: a death shows as a mark, which SettleDeadWriter
    // has settled. Only a table that has no marks, one had alone or in a folder whose lock file cannot be written, has
    // the folder's journals looked at for a moved stamp.
    const bool marked = slot_ && !database_.Locks().ReadOnly();
    FreeBuffers(!readOnly_ && !marked && database_.RecoverJournals(*this));
    return true;
}

// The caches stay: settled, the dead commit has left the table as before it, or whole with the stamp moved, which the
// caller compares next; and whatever this session read of the table since that writer died, it read under a lock
// newly taken, and so after this.
void TDOVUDUTableManager::SettleDeadWriter() {
    if (!slot_ || readOnly_ || database_.InMemory() || slot_->JournalMark() == 0) {
        return;
    }
    // A live journal of the table is settled under the write locks of all its tables, taken at once as a commit takes
    // them, and leaves none of their marks set: others who meet the same death through other tables of it wait for
    // nothing but the settling.
    database_.RecoverJournals(*this);
    if (slot_->JournalMark() == 0) {
        return;
    }
    // No live journal led to the mark. It may be a live writer's, until the write lock is had; else its writer died
    // before its journal was written, or meanwhile. Under the write lock, no live writer has a journal of the table:
    // one found live is settled, and one that its session has alone is of a commit of other tables (journal.h, rule 3).
    const bool writeLocked = slot_->WriteLocked();
    const bool readLocked = slot_->ReadLocked();
    if (!writeLocked) {
        slot_->WriteLock();
    }
    {
        const ScopeExit unlock([&] {
            if (!writeLocked) {
                slot_->WriteUnlock();
            }
        });
        if (slot_->JournalMark() != 0) {
            database_.RecoverJournals(*this);
            slot_->ClearJournalMark();
        }
    }
    if (readLocked) {
        slot_->ReadLock();
    }
}

bool TDOVUDUTableManager::ReadLockTable() {
    // Every write needs a record lock, so under the table lock nobody else writes.
    if (!slot_ || rowLocks_.HoldsTable() || !slot_->ReadLock()) {
        return stale_ && PerformChangeDetection();
    }
    const ScopeFailure unlock([&] { slot_->ReadUnlock(); });
    return PerformChangeDetection();
}

bool TDOVUDUTableManager::CatchUp() {
    if (slot_ && !stale_ && data_.SeenUnchanged()) {
        return false;
    }
    return ReadLockTable();
}

void TDOVUDUTableManager::ReadUnlockTable() noexcept {
    if (slot_) {
        slot_->ReadUnlock();
    }
}

// Taken even under the table lock, which keeps out neither readers nor a transaction that has only read so far.
bool TDOVUDUTableManager::WriteLockTable() {
    if (!slot_ || slot_->WriteLocked()) {
        return false;
    }
    // Waiting for the transaction byte with a read lock would hold up the very writer that has it.
    slot_->ReadUnlock();
    const bool othersMayHaveWritten = !inTransaction_ && slot_->TransLockForWrite(data_.File());
    const ScopeFailure unlock([&] { WriteUnlockTable(); });
    slot_->WriteLock();
    return othersMayHaveWritten && PerformChangeDetection();
}

void TDOVUDUTableManager::WriteUnlockTable() noexcept {
    if (!slot_) {
        return;
    }
    if (!inTransaction_ && HasChanges()) {
        // A write broke off halfway. Its remains must not go out with the next one.
        DropChanges();
    }
    slot_->WriteUnlock();
    if (!inTransaction_) {
        ForEachOpenFile([](TDOVUDUBufferedFile& file) { file.ForgetAsRead(); });
        slot_->TransUnlock();
    }
}

bool TDOVUDUTableManager::IsReadLocked() const {
    return slot_ && slot_->ReadLocked();
}

bool TDOVUDUTableManager::IsWriteLocked() const {
    return slot_ && slot_->WriteLocked();
}

void TDOVUDUTableManager::ReleaseLocks() noexcept {
    rowLocks_.ReleaseAll();
    if (slot_) {
        slot_->ReadUnlock();
        slot_->WriteUnlock();
        slot_->TransUnlock();
    }
}

template <typename Attempt>
bool TDOVUDUTableManager::Retry(Attempt attempt) {
    const SessionSettings& settings = Session().Settings();
    for (int failures = 0; !attempt(); ++failures) {
        if (failures >= settings.lockRetries) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(settings.lockWait));
    }
    return true;
}

bool TDOVUDUTableManager::LockRecord(std::int32_t number) {
    if (!TakesRowLocks() || rowLocks_.HoldsTable()) {
        return false;
    }
    if (number < 1 || number > kMaximumNumRecords || rowLocks_.RecordIsLocked(number)) {
        Raise(DOVUDU_RECLOCKFAILED);
    }
    bool changed = false;
    const bool locked = Retry([&] {
        changed |= ReadLockTable();
        if (rowLocks_.TryLockRecord(number, inTransaction_ && number > publishedRecords_)) {
            return true;
        }
        // The holder of the record needs the write lock to finish.
        ReadUnlockTable();
        return false;
    });
    if (!locked) {
        Raise(DOVUDU_RECLOCKFAILED);
    }
    return changed;
}

void TDOVUDUTableManager::UnlockRecord(std::int32_t number) {
    if (TakesRowLocks() && !rowLocks_.HoldsTable() && !rowLocks_.UnlockRecord(number, inTransaction_)) {
        Raise(DOVUDU_UNLOCKFAILED);
    }
}

bool TDOVUDUTableManager::LockTable() {
    if (!TakesRowLocks()) {
        return false;
    }
    if (rowLocks_.TableIsLocked() || rowLocks_.HoldsAnyRecord() || !Retry([&] { return rowLocks_.TryLockTable(); })) {
        Raise(DOVUDU_LOCKED);
    }
    const ScopeFailure unlock([&] { rowLocks_.UnlockTable(false); });
    return !slot_->AnyLock() && PerformChangeDetection();
}

void TDOVUDUTableManager::UnlockTable() {
    if (TakesRowLocks() && !rowLocks_.UnlockTable(inTransaction_)) {
        Raise(DOVUDU_UNLOCKFAILED);
    }
}

bool TDOVUDUTableManager::LockSemaphore(int number) {
    return number >= 1 && number <= kSemaphoreLockRange && !data_.File().ReadOnly() &&
           Retry([&] { return rowLocks_.TryLockSemaphore(number); });
}

void TDOVUDUTableManager::StartTransaction() {
    if (readOnly_ || inTransaction_) {
        return;
    }
    if (slot_) {
        slot_->ReadUnlock();
        slot_->TransLock(data_.File());
        const ScopeFailure unlock([&] { slot_->TransUnlock(); });
        PerformChangeDetection();
    } else {
        // A rollback goes back to what the files hold.
        FlushBuffers();
    }
    publishedRecords_ = data_.BlocksUsed();
    inTransaction_ = true;
}

// What is still unwritten is dropped.
void TDOVUDUTableManager::EndTransaction() noexcept {
    if (!std::exchange(inTransaction_, false)) {
        return;
    }
    if (HasChanges()) {
        DropChanges();
    }
    rowLocks_.ReleaseKept();
    ForEachOpenFile([](TDOVUDUBufferedFile& file) { file.ForgetAsRead(); });
    WriteUnlockTable();
}

}  // namespace dovudu
