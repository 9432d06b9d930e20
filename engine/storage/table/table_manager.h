#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/cipher.h"
#include "engine/storage/format/table_structure.h"
#include "engine/storage/locks/row_locks.h"
#include "engine/storage/table/blob_file.h"
#include "engine/storage/table/data_file.h"
#include "engine/storage/table/index_file_base.h"

namespace dovudu {

struct TableFiles;

class LocalDatabaseManager;
class TDOVUDUSessionManager;
class TDOVUDUTableLockManager;

struct TableOpenOptions {
    std::string errorTableName;  // for messages; the table's own name when empty
    bool exclusive = false;
    bool temporary = false;   // it has the temporary extensions, and its files go when it is closed
    bool resultSet = false;   // it joins no transaction
    bool systemOpen = false;  // the engine's own use: not refused because a cursor of this session is exclusive
    bool headerChecks = true;
    // A repair's: an index file whose header cannot be read opens with a new one, which RepairHeaders reports.
    bool replaceIndexHeader = false;
    // A repair's: a BLOB file whose version byte alone is damaged opens, which RepairHeaders reports.
    bool mendBlobVersion = false;
};

// Which of a table's headers had no fault.
struct SoundHeaders {
    bool data = true;
    bool index = true;
    bool blobs = true;
};

// One open table of one local database, shared by that database's cursors. The database opens and closes it.
//
// 1. A shared table's caches hold changes only under its write lock or in a transaction.
// 2. Each flush raises the data header's update stamp, and whoever newly takes a lock compares that stamp. So
//    under any lock the caches agree with the files.
// 3. Inside a transaction nothing is written, and no record or table lock is really given up.
// 4. A flush or a commit that fails leaves the files as they were.
//
// An exclusive table, and one that is marked read-only, needs no locks: on these every lock call does nothing.
class TDOVUDUTableManager {
public:
    TDOVUDUTableManager(LocalDatabaseManager& database, std::string tableName, TableOpenOptions options);
    ~TDOVUDUTableManager();
    TDOVUDUTableManager(const TDOVUDUTableManager&) = delete;
    TDOVUDUTableManager& operator=(const TDOVUDUTableManager&) = delete;

    LocalDatabaseManager& Database() const { return database_; }
    TDOVUDUSessionManager& Session() const;
    const std::string& TableName() const { return tableName_; }
    const std::string& ProperTableName() const;
    // Raises with the names of the table and its database added to the context.
    [[noreturn]] void Raise(int code, ErrorContext context = {}) const;

    bool Exclusive() const { return options_.exclusive; }
    bool Temporary() const { return options_.temporary; }
    bool ResultSet() const { return options_.resultSet; }
    // Whether a record read from the file is looked at before it is taken, and the index file before a write: not in a
    // table that only this session wrote, nor for a repair or an upgrade, which take the files as they are.
    bool ChecksRecords() const { return options_.headerChecks && !options_.temporary && !options_.resultSet; }
    bool ReadOnly() const { return readOnly_; }
    bool MarkedReadOnly() const { return markedReadOnly_; }
    // The index file was missing and has been made anew, empty. The cursor that rebuilds it says so.
    bool MissingIndex() const { return missingIndex_; }
    void IndexRebuilt() { missingIndex_ = false; }

    TDOVUDUDataFile& Data() { return data_; }
    const TDOVUDUDataFile& Data() const { return data_; }
    IndexFileBase& Index() { return *index_; }
    const IndexFileBase& Index() const { return *index_; }
    bool HasBlobs() const { return data_.Header().blobFieldCount > 0; }
    // The write under way changes or empties the BLOB value of a row that is stored, in the blocks that hold it. The
    // commit that holds such a write goes to the disk, whether or not it asked to: the row on the disk names those
    // blocks, and with no journal of them there a loss of power could leave it naming blocks that no longer hold its
    // value, its memo lost, or its new value beside the row as it was.
    void RewritesStoredBlob() { rewritesStoredBlob_ = true; }
    bool GoesToTheDisk() const { return rewritesStoredBlob_ && !Temporary(); }
    TDOVUDUBlobFile& Blobs() { return blobs_; }
    const TDOVUDUBlobFile& Blobs() const { return blobs_; }

    // The table as it is now, its password included.
    TableSettings Settings() const;
    TableStructure Structure() const;
    // Stores the settings in the header. Those that shape or cipher the files must stay as they are.
    void UpdateDataHeader(const TableSettings& settings);
    // Null for a table that is not encrypted.
    TDOVUDUPassword* Password() const { return password_.get(); }
    // Finds the session's password for the header's digest. Raises DOVUDU_NOTSUFFTABLERIGHTS.
    void VerifyDigest(const MD5Digest& digest);

    // Rises whenever what the caches show may have changed: by a write of this session, a rollback, or another
    // session's change being noticed.
    std::uint64_t ChangeCount() const { return changeCount_; }

    // The locks of one operation. Taking one notices other sessions' changes, and says so. They do not count: a lock
    // that is held, or that a stronger one covers, is not taken again, and the first unlock gives it up.
    // Giving up the write lock outside a transaction drops what has not been flushed.
    bool ReadLockTable();
    void ReadUnlockTable() noexcept;
    // As an operation starts: brings the caches up to date with every change that another session has made by now,
    // and says whether there was one. Where the file shows that there was none, no lock is taken.
    bool CatchUp();
    // Right after a read from the table's files under a lock: whether a writer that the lock does not keep out may have
    // written meanwhile, so that the read may hold a part of its commit. Where so, the caches are gone and that writer
    // was waited for, or its death settled, as at a lock; the read starts again.
    bool ChangedWhileRead();
    bool WriteLockTable();
    void WriteUnlockTable() noexcept;
    bool IsReadLocked() const;
    bool IsWriteLocked() const;

    // Retried as the session says. The result tells whether another session's change was noticed. LockRecord leaves
    // the read lock held; it raises DOVUDU_RECLOCKFAILED, also for a record that this table has locked already.
    bool LockRecord(std::int32_t number);
    void UnlockRecord(std::int32_t number);
    bool RecordIsLocked(std::int32_t number) const { return rowLocks_.RecordIsLocked(number); }
    bool LockTable();
    void UnlockTable();
    bool TableIsLocked() const { return rowLocks_.TableIsLocked(); }
    bool LockSemaphore(int number);
    bool UnlockSemaphore(int number) { return rowLocks_.UnlockSemaphore(number); }

    // Call both around each write. BeginWrite lets an exclusive table write out a cache that has grown large, which
    // long operations also do between their steps. EndWrite flushes a shared table and counts the change.
    void BeginWrite();
    void EndWrite();
    // Writes every change in the caches; inside a transaction it only counts the change. When it fails, a shared
    // table drops those changes and an exclusive one keeps them.
    void FlushBuffers(bool forceOSFlush = false);
    void FlushOSBuffers();
    // Drops the caches with all unwritten changes and reads the headers again, and the definitions where `definitions`
    // asks: a journal put back may have changed them.
    void FreeBuffers(bool definitions = false);
    bool HasChanges() const;

    // Remove all records, or all index pages, of an exclusive table, and bring that to the disk whatever the
    // session's setting: the update stamp starts again. What `refill` puts into the empty table goes with it, in the
    // same write.
    void EmptyTable(const std::function<void()>& refill = {});
    void EmptyIndex();

    // A change of the table's structure written in place (an index added or deleted, names and descriptions, an index
    // made again), from its making to its end: meanwhile an exclusive table keeps its writes in its caches however
    // large they grow, and every flush goes to the disk whatever the session's setting. So the change reaches the files
    // in one journalled write that is on the disk before it returns, whole or not at all.
    class WholeChange {
    public:
        explicit WholeChange(TDOVUDUTableManager& table)
            : table_(table), outer_(std::exchange(table.wholeChange_, true)) {}
        ~WholeChange() { table_.wholeChange_ = outer_; }
        WholeChange(const WholeChange&) = delete;
        WholeChange& operator=(const WholeChange&) = delete;

    private:
        TDOVUDUTableManager& table_;
        bool outer_;
    };

    // Logs the faults in the headers of an exclusive table and, unless `verifyOnly`, mends them.
    SoundHeaders RepairHeaders(const TDOVUDULogEvent& log, bool verifyOnly);

    bool InTransaction() const { return inTransaction_; }

    // For a file of the table that ended before a read: raises as a write that meets the same would, where another
    // program cut it or took it from its name.
    void RaiseWhereChangedFromOutside(TDOVUDUBufferedFile& file);

    // A table that was made beside its name, once its first writes are made, and at the latest as it is closed:
    // brings its files to the disk, gives the data file the table's name, and syncs the folder. Until then there is no
    // such table, and afterwards all of it, also after a loss of power. Nothing for any other table. The table is
    // then opened again, unless it is to be closed: another session may open it meanwhile, and is waited for as for a
    // lock, then the table is in use (DOVUDU_OSEACCES), made all the same.
    void PutInPlace(bool keepOpen = true);

private:
    friend class LocalDatabaseManager;

    void OpenTable();
    void OpenIndexFile(const FileName& name, FileAccess access);
    // Made `beside` its name, the data file has a name of its own until it is put in place.
    void CreateTable(const TableStructure& structure, bool deleteOnClose, bool beside);
    void HoldNameBeside(const TableFiles& files);
    void CloseTable();
    void MarkFilesTemporary();
    void TakePassword(const TableSettings& settings);
    template <typename Action>
    void ForEachOpenFile(Action action) {
        for (TDOVUDUBufferedFile* file : std::array<TDOVUDUBufferedFile*, 3>{&data_, index_.get(), &blobs_}) {
            if (file->IsOpen()) {
                action(*file);
            }
        }
    }

    bool PerformChangeDetection();
    // Where the table's journal mark tells that a writer died with a journal of it live, settles its journals, each
    // under the write locks of all its tables taken at once, and sees the mark cleared; the locks held before are held
    // again. Called whenever a lock of the table is newly taken, before the table is read or written.
    void SettleDeadWriter();
    // Where the data file's header shows a commit under way that no mark of this session's lock file explains: waits
    // for its writer, which locks another lock file, as for the transaction byte, or settles what that writer left
    // where it died, and clears the byte. Says whether it found the byte set, so that the caches go. `underWay` is
    // what the caller has read of it under the same lock, where it has.
    bool SettleCommitUnderWay(std::optional<bool> underWay = std::nullopt);
    void ReleaseLocks() noexcept;
    bool TakesRowLocks() const { return slot_ && !readOnly_; }
    template <typename Attempt>
    bool Retry(Attempt attempt);

    void WriteChanges(AtomicWrite& write);
    void ChangesWritten();
    // Raises kErrorTableFileChanged, naming the file, where a file that the last WriteChanges wrote is no longer the
    // table's file under its name, or shorter than its header says. One look at each, as right before the write.
    void CheckFilesWritten();
    bool ChecksFiles() const { return ChecksRecords() && !beside_; }
    void LookAtFile(TDOVUDUBufferedFile& file, bool beforeTheWrite);
    // Once a file of the table was found changed from outside, every read and write of the table raises so.
    void RaiseWhereFileChanged() const;
    void DropChanges() noexcept;
    void WriteEmptied();
    bool CutsWhenEmptied(const TDOVUDUBufferedFile& file) const;
    void StartTransaction();
    void EndTransaction() noexcept;

    LocalDatabaseManager& database_;
    std::string tableName_;
    TableOpenOptions options_;
    int useCount_ = 0;
    bool readOnly_ = false;
    bool markedReadOnly_ = false;
    bool missingIndex_ = false;
    bool indexHeaderReplaced_ = false;
    bool deleteOnClose_ = false;
    bool inTransaction_ = false;
    bool beside_ = false;         // made, and not yet put in place
    TDOVUDUEngineFile nameHold_;  // while it is made beside its name, which nobody else makes or changes meanwhile
    bool cutAfterWrite_ = false;  // the flush under way is an emptying's, which cuts the files it empties
    bool wholeChange_ = false;    // see WholeChange
    bool stale_ = false;          // reading the headers again failed, and is still owed
    std::string changedFile_;     // a file of the table that another program replaced, removed or cut
    // See RewritesStoredBlob; until the changes are written or dropped.
    bool rewritesStoredBlob_ = false;
    // What the last WriteChanges looks at, and whether it writes each.
    std::vector<std::pair<TDOVUDUBufferedFile*, bool>> looked_;
    std::uint64_t changeCount_ = 0;
    std::int32_t publishedRecords_ = 0;  // in a transaction: the records that the file has
    std::shared_ptr<TDOVUDUPassword> password_;
    TDOVUDUDataFile data_;
    std::unique_ptr<IndexFileBase> index_;
    TDOVUDUBlobFile blobs_;
    RowLocks rowLocks_;
    TDOVUDUTableLockManager* slot_ = nullptr;
};

}  // namespace dovudu
