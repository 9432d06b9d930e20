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
    bool underWay = false;
    const bool moved = stale_ || data_.CheckForChanges(slot_ ? &underWay : nullptr);
    if (SettleCommitUnderWay(stale_ ? std::nullopt : std::optional(underWay))) {
        // Its locks given up while it waited, this session looks at the marks again; what it cached may be of a
        // commit in part, whose stamp it read.
        SettleDeadWriter();
        FreeBuffers(true);
        return true;
    }
    if (!moved) {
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

// A commit of a session that locks another lock file, one that is no longer the folder's or one that the folder has
// had since this session's went, leaves no mark here. Its writer holds the table's writer byte in the data file while
// it writes, and sets the byte of a commit under way in the data file's header before its journal is written, and
// clears it once the journal is retired: so where the byte is set and the writer byte can be had, that writer died,
// and its journal, if it wrote one, is found live in the folder. A writer of this session's own lock file sets the
// byte only under the table's write lock: under any lock of the table here, one found set is of a writer that died,
// or of another lock file.
bool TDOVUDUTableManager::SettleCommitUnderWay(std::optional<bool> underWay) {
    if (!slot_ || readOnly_ || database_.InMemory() || database_.Locks().ReadOnly()) {
        return false;
    }
    if (!(underWay ? *underWay : data_.CommitUnderWay())) {
        return false;
    }
    // A session whose lock file is no longer the folder's settles nothing: others lock the folder's, and may be
    // writing the table through it.
    database_.Locks().CheckLockFile();
    TDOVUDUTableLockManager& slot = *slot_;
    const bool readLocked = slot.ReadLocked();
    const bool writeLocked = slot.WriteLocked();
    const bool writerByte = slot.HoldsWriterByte();
    // Waiting for the writer byte with a read lock would hold up a writer of this lock file that has it.
    if (!writerByte) {
        slot.ReadUnlock();
    }
    {
        const ScopeExit unlock([&] {
            if (!writeLocked) {
                slot.WriteUnlock();
            }
            if (!writerByte) {
                slot.TransUnlock();
            }
        });
        if (!writerByte) {
            slot.TransLock(data_.File());
        }
        if (!writeLocked) {
            slot.WriteLock();
        }
        // Under the writer byte and the write lock nobody writes the table: a commit still under way died, and a
        // journal of it that is live is settled as a mark would have it settled. A commit that stands, or one that
        // never wrote its journal, leaves the byte to be cleared.
        if (data_.CommitUnderWay()) {
            database_.RecoverJournals(*this);
            if (data_.CommitUnderWay()) {
                data_.ClearCommitUnderWay();
            }
        }
    }
    if (readLocked) {
        slot.ReadLock();
    }
    return true;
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

// Under a lock of this session's lock file nobody of it writes the table; but a writer of another lock file, one that
// replaced this session's or that this session's replaced, is kept out only by the writer byte, which a reader does not
// take. That writer sets the byte of a commit under way before it writes its journal or the table, and moves the stamp
// before it clears the byte, and this machine's mapping shows each to a read that comes after it: so a read that finds
// neither, right after it was made, holds nothing of such a commit. A session that cannot settle a commit, or that
// keeps out every writer itself, looks at nothing.
bool TDOVUDUTableManager::ChangedWhileRead() {
    if (!slot_ || stale_ || inTransaction_ || readOnly_ || database_.InMemory() || database_.Locks().ReadOnly() ||
        slot_->WriteLocked() || slot_->HoldsWriterByte()) {
        return false;
    }
    const std::optional<bool> changed = data_.SeenChangedOrUnderWay();
    if (!changed || !*changed) {
        return false;
    }
    PerformChangeDetection();
    return true;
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
