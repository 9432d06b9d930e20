#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/storage/files/engine_file.h"
#include "engine/storage/locks/lock_layout.h"

namespace dovudu {

class TDOVUDUDatabaseLockManager;

// One table's place in the lock file, and the locks that this session holds on it. Waiting for a lock longer than
// the engine's time-out raises. Each lock call says whether it newly took the lock.
class TDOVUDUTableLockManager {
public:
    TDOVUDUTableLockManager(TDOVUDUDatabaseLockManager& database, int tableId, std::string tableName)
        : database_(database), tableId_(tableId), tableName_(std::move(tableName)) {}

    int TableID() const { return tableId_; }
    const std::string& TableName() const { return tableName_; }

    bool ReadLocked() const { return readerByte_.has_value(); }
    // These also count the locks on the whole database.
    bool WriteLocked() const;
    bool TransLocked() const;
    bool AnyLock() const { return ReadLocked() || WriteLocked() || TransLocked(); }

    // Does nothing while any lock is held: each of them keeps writers out.
    bool ReadLock();
    void ReadUnlock() noexcept;
    // Keeps readers out; this session's own read lock is given up for it.
    bool WriteLock();
    void WriteUnlock() noexcept;
    // Keeps other writers and transactions out. The table's writer byte in `dataFile` (lock_layout.h) is held with it,
    // also where the database's transaction lock stands for the transaction byte: it keeps out a session that locks
    // another lock file than this session's. Each says whether it newly took the transaction byte.
    bool TransLock(TDOVUDUEngineFile& dataFile);
    bool TransLockForWrite(TDOVUDUEngineFile& dataFile);
    void TransUnlock() noexcept;
    // Whether this session holds the table's writer byte, with the transaction byte or the database's lock.
    bool HoldsWriterByte() const { return writerByteFile_ != nullptr; }

    // The table's journal mark (journal_marks.h): not 0 while a writer that holds the write lock has a journal of
    // the table live, and where nobody holds that lock, left by a writer that died. 0 in a read-only database.
    std::uint64_t JournalMark();
    // Under the write lock, once the table's journals are settled.
    void ClearJournalMark();

private:
    friend class TDOVUDUDatabaseLockManager;

    bool TakeTransByte(TDOVUDUEngineFile& dataFile, int timeout, int errorCode);

    TDOVUDUDatabaseLockManager& database_;
    int tableId_;
    std::string tableName_;
    std::optional<std::int64_t> readerByte_;
    bool writeLocked_ = false;
    bool transLocked_ = false;
    TDOVUDUEngineFile* writerByteFile_ = nullptr;
};

// The lock file of one open database: the list that gives each table its ID, and the locks on the whole database.
class TDOVUDUDatabaseLockManager {
public:
    // Opens the folder's lock file, or makes it. Where permission is lacking, or there is no such folder, the
    // database is read-only and every lock is granted at once. Any other failure is retried for seconds, then raised.
    TDOVUDUDatabaseLockManager(std::string directory, bool inMemory, std::string databaseName);

    bool ReadOnly() const { return readOnly_; }

    // The table's slot, which is added to the list when it has none. Raises DOVUDU_DATABASEFULL.
    TDOVUDUTableLockManager& AddTable(const std::string& tableName);

    // The transaction lock of every table at once.
    void TransLockDatabase();
    void TransUnlockDatabase() noexcept;
    // The commit lock: the write lock of every table at once.
    void TransWriteLockDatabase();
    void TransWriteUnlockDatabase() noexcept;
    bool CommitLocked() const { return commitLocked_; }

    // Write-locks all the tables, holding none of them while it waits for another: those that this session has
    // write-locked already are given up meanwhile, and are not held when it raises.
    void WriteLockTables(std::span<TDOVUDUTableLockManager* const> tables);

    // Writes the journal marks of tables whose write locks this session holds: `value`, or 0 to clear them.
    void WriteJournalMarks(std::span<TDOVUDUTableLockManager* const> tables, std::uint64_t value);
    // The retirement marks (lock_layout.h) of tables whose write locks this session holds: all of them together; `bits`
    // added to each; each cleared.
    std::uint64_t RetirementMarks(std::span<TDOVUDUTableLockManager* const> tables);
    void AddRetirementMarks(std::span<TDOVUDUTableLockManager* const> tables, std::uint64_t bits);
    void ClearRetirementMarks(std::span<TDOVUDUTableLockManager* const> tables);

    // Raises kErrorLockFileChanged where the folder's lock file is no longer the one that this session opened: its
    // name removed or given to another file, or the file cut, and perhaps made long again. The locks taken in it then
    // keep out nobody who opened the folder since, so from then on every lock that this session asks for raises the
    // same, and it writes nothing more. Asked under the write locks before a commit writes, and once it is written,
    // before it counts as made, and before a mark found set is acted on. Two system calls; nothing in memory or
    // read-only.
    void CheckLockFile();
    // The journal marks of tables whose write locks this session holds, in their order, read together: one read for
    // each run of neighbouring table IDs.
    std::vector<std::uint64_t> JournalMarks(std::span<TDOVUDUTableLockManager* const> tables);

private:
    friend class TDOVUDUTableLockManager;

    void WriteLockFile();
    bool HasList();
    void ListNewFolder();
    // Whether the file is long enough for the marks and the stamp.
    bool MakeRoomForMarks();
    // Gives each table's mark at `offsetOf` its ID what `update` makes of it.
    void UpdateMarks(std::span<TDOVUDUTableLockManager* const> tables, std::int64_t (*offsetOf)(int), bool readFirst,
                     const std::function<std::uint64_t(std::uint64_t)>& update);
    std::vector<std::uint64_t> ReadMarks(std::span<TDOVUDUTableLockManager* const> tables,
                                         std::int64_t (*offsetOf)(int));
    TDOVUDUTableLockManager* FindTable(const std::string& tableName);
    void ReadTables();
    void WriteTables(std::span<const std::string> newNames);

    bool TryLock(LockRange range) {
        if (lost_) {
            RaiseLost();
        }
        return readOnly_ || file_.LockRegion(range.offset, range.length);
    }
    bool Lock(LockRange range, int timeout);
    // The writer byte of a table's data file, waited for as a lock of this file.
    bool LockWriterByte(TDOVUDUEngineFile& dataFile, int timeout);
    std::optional<std::int64_t> LockAsReader(LockRange range, int timeout);
    void Unlock(std::int64_t offset) noexcept { file_.UnlockRegion(offset); }
    void ReleaseReadLocks() noexcept;
    [[noreturn]] void Raise(int code, const std::string& tableName = {}) const;
    [[noreturn]] void RaiseLost() const;
    std::optional<std::uint64_t> ReadStamp();

    std::string directory_;
    bool inMemory_;
    std::string databaseName_;
    TDOVUDUEngineFile file_;
    bool readOnly_ = false;
    bool transLocked_ = false;
    bool commitLocked_ = false;
    std::int32_t updateCount_ = 0;
    std::optional<std::uint64_t> stamp_;  // none where the file ends before it
    bool lost_ = false;
    std::deque<TDOVUDUTableLockManager> tables_;
};

}  // namespace dovudu
