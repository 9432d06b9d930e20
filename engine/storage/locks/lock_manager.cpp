#include "engine/storage/locks/lock_manager.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <thread>

#include "engine/base/scope_exit.h"
#include "engine/base/text/strings.h"
#include "engine/base/values/numbers.h"
#include "engine/storage/engine_manager.h"
#include "engine/storage/files/atomic_write.h"

namespace dovudu {
namespace {

// In seconds.
constexpr int kTableListTimeout = 90;
constexpr int kOpenTimeout = 5;
constexpr int kReadyAttempts = 10;

// The lock file holds an update count, the size of the list with that size's own four bytes, and the names.
constexpr std::int64_t kListSizeOffset = 4;
constexpr std::int64_t kNamesOffset = 8;
constexpr std::int32_t kLargestList = 4 + kMaxTables * 256;
static_assert(kListSizeOffset + kLargestList <= kJournalMarks);

std::uint64_t NewStamp() {
    thread_local std::mt19937_64 generator{std::random_device()() ^ (std::uint64_t{std::random_device()()} << 32)};
    return generator();
}

std::uint32_t RandomBelow(std::uint32_t limit) {
    thread_local std::minstd_rand generator{std::random_device()()};
    return generator() % limit;
}

// Repeats an attempt until it succeeds or `timeout` seconds have passed. The pauses grow, and vary so that several
// waiting sessions do not keep step.
template <typename Attempt>
bool WaitFor(int timeout, Attempt attempt) {
    using namespace std::chrono;
    constexpr std::uint32_t kLongestPause = 2000;
    if (timeout <= 0) {
        return false;
    }
    if (attempt()) {
        return true;
    }
    const auto deadline = steady_clock::now() + seconds(timeout);
    for (std::uint32_t pause = 20; steady_clock::now() < deadline; pause = std::min(2 * pause, kLongestPause)) {
        std::this_thread::sleep_for(microseconds(RandomBelow(pause)));
        if (attempt()) {
            return true;
        }
    }
    return false;
}

// What a lock file that is not one says: nothing in the folder depends on what it holds while nobody works there, and
// the next session makes it anew.
constexpr char kDamagedLockFile[] = "the lock file is damaged; removing it while nobody works in the folder mends it";
constexpr char kNotALockFile[] =
    "the lock file is damaged: it is a link, or not a plain file; removing it while nobody works in the folder mends "
    "it";

// DOVUDU_READERR for what it holds, DOVUDU_OSEACCES for a name that is no plain file of its own.
[[noreturn]] void RaiseDamagedLockFile(int code, const std::string& databaseName, const std::string& path) {
    RaiseError(code, {.databaseName = databaseName,
                      .tableName = path,
                      .cause = code == DOVUDU_OSEACCES ? kNotALockFile : kDamagedLockFile});
}

bool MeansReadOnly(std::error_code error) {
    using enum std::errc;
    return error == permission_denied || error == operation_not_permitted || error == read_only_file_system ||
           error == no_such_file_or_directory || error == not_a_directory;
}

}  // namespace

bool TDOVUDUTableLockManager::WriteLocked() const {
    return writeLocked_ || database_.commitLocked_;
}

bool TDOVUDUTableLockManager::TransLocked() const {
    return transLocked_ || database_.transLocked_;
}

bool TDOVUDUTableLockManager::ReadLock() {
    if (AnyLock()) {
        return false;
    }
    readerByte_ = database_.LockAsReader(TableWriteLock(tableId_), EngineManager().settings.readLockTimeout);
    if (!readerByte_) {
        database_.Raise(DOVUDU_READLOCK, tableName_);
    }
    return true;
}

void TDOVUDUTableLockManager::ReadUnlock() noexcept {
    if (readerByte_) {
        database_.Unlock(*readerByte_);
        readerByte_.reset();
    }
}

bool TDOVUDUTableLockManager::WriteLock() {
    if (WriteLocked()) {
        return false;
    }
    ReadUnlock();
    if (!database_.Lock(TableWriteLock(tableId_), EngineManager().settings.writeLockTimeout)) {
        database_.Raise(DOVUDU_WRITELOCK, tableName_);
    }
    return writeLocked_ = true;
}

void TDOVUDUTableLockManager::WriteUnlock() noexcept {
    if (std::exchange(writeLocked_, false)) {
        database_.Unlock(TableWriteLock(tableId_).offset);
    }
}

// The writer byte is never held by another session that locks this session's lock file: whoever holds it holds the
// transaction byte too, or the database's transaction lock, and gives it up first. So only a session that locks
// another file keeps it; once the wait for it is over, a lock file that is no longer the folder's is said to be so.
bool TDOVUDUTableLockManager::TakeTransByte(TDOVUDUEngineFile& dataFile, int timeout, int errorCode) {
    const bool take = !TransLocked();
    if (take && !database_.Lock(TableTransLock(tableId_), timeout)) {
        database_.Raise(errorCode, tableName_);
    }
    transLocked_ = transLocked_ || take;
    if (writerByteFile_ == nullptr) {
        // Whatever keeps the writer byte from this session gives the transaction byte back.
        const ScopeFailure giveBack([&] {
            if (take) {
                TransUnlock();
            }
        });
        if (!database_.LockWriterByte(dataFile, timeout)) {
            database_.CheckLockFile();
            database_.Raise(errorCode, tableName_);
        }
        writerByteFile_ = &dataFile;
    }
    return take;
}

bool TDOVUDUTableLockManager::TransLock(TDOVUDUEngineFile& dataFile) {
    return TakeTransByte(dataFile, EngineManager().settings.transLockTimeout, DOVUDU_TRANSLOCK);
}

bool TDOVUDUTableLockManager::TransLockForWrite(TDOVUDUEngineFile& dataFile) {
    return TakeTransByte(dataFile, EngineManager().settings.writeLockTimeout, DOVUDU_WRITELOCK);
}

void TDOVUDUTableLockManager::TransUnlock() noexcept {
    if (TDOVUDUEngineFile* const file = std::exchange(writerByteFile_, nullptr)) {
        file->UnlockRegion(kWriterByte);
    }
    if (std::exchange(transLocked_, false)) {
        database_.Unlock(TableTransLock(tableId_).offset);
    }
}

TDOVUDUDatabaseLockManager::TDOVUDUDatabaseLockManager(std::string directory, bool inMemory, std::string databaseName)
    : directory_(std::move(directory)), inMemory_(inMemory), databaseName_(std::move(databaseName)) {
    const FileName name{
        .path = directory_ + EngineManager().settings.lockFileName, .inMemory = inMemory_, .ownFile = true};
    std::error_code error;
    const bool settled = WaitFor(kOpenTimeout, [&] {
        error = file_.TryOpenFile(name, FileAccess::SharedOrCreate);
        return !error || MeansReadOnly(error) || error == FileRefusal::NotOwnPlainFile;
    });
    if (error == FileRefusal::NotOwnPlainFile) {
        RaiseDamagedLockFile(DOVUDU_OSEACCES, databaseName_, name.path);
    }
    if (!settled) {
        RaiseFileError(name, error);
    }
    readOnly_ = error || file_.ReadOnly();
    if (readOnly_) {
        return;
    }
    // The session knows the file that it locks by its stamp. A cut from outside meanwhile may leave the file without
    // its list, or without the stamp that was to be read: then it is made ready again.
    for (int attempt = 0;; ++attempt) {
        if (!HasList()) {
            ListNewFolder();
        }
        if (inMemory_) {
            return;
        }
        const bool room = MakeRoomForMarks();
        stamp_ = ReadStamp();
        if ((stamp_ || !room) && HasList()) {
            return;
        }
        if (attempt == kReadyAttempts) {
            RaiseLost();
        }
    }
}

// Only once the list is there, since a file shorter than its start is a new one; and under the lock of the list, lest
// one who found the file short clear the marks that another set since it was made long enough. Nothing in memory keeps
// a journal. The marks' bytes are written, so that the disk has room for them when they are changed. Should there be
// no room, the file stays as it was, and they are written where they fall. The stamp comes last, with the same write,
// so that whoever finds the file long enough finds it.
bool TDOVUDUDatabaseLockManager::MakeRoomForMarks() {
    if (file_.GetSize() >= kLockFileEnd) {
        return true;
    }
    WriteLockFile();
    const ScopeExit unlock([&] { Unlock(kTableListLock.offset); });
    const std::int64_t size = file_.GetSize();
    if (size >= kLockFileEnd) {
        return true;
    }
    const std::int64_t from = std::min(std::max(size, kJournalMarks), kLockFileStamp);
    try {
        Bytes room(kLockFileEnd - from);
        WriteLE<std::uint64_t>(&room[kLockFileStamp - from], NewStamp());
        file_.WriteAt(from, room);
        return true;
    } catch (const EDOVUDUEngineError& error) {
        if (!IsTransferError(error)) {
            throw;
        }
        file_.SetSize(size);
        return false;
    }
}

void TDOVUDUDatabaseLockManager::Raise(int code, const std::string& tableName) const {
    RaiseError(code, {.databaseName = databaseName_, .tableName = tableName});
}

void TDOVUDUDatabaseLockManager::RaiseLost() const {
    RaiseError(kErrorLockFileChanged, {.databaseName = databaseName_, .tableName = file_.Name().path});
}

std::optional<std::uint64_t> TDOVUDUDatabaseLockManager::ReadStamp() {
    std::array<Byte, 8> stamp{};
    if (file_.ReadSomeAt(kLockFileStamp, stamp) < stamp.size()) {
        return std::nullopt;
    }
    return ReadLE<std::uint64_t>(stamp.data());
}

// A cut is found by its stamp, since the name is still the file's.
void TDOVUDUDatabaseLockManager::CheckLockFile() {
    if (readOnly_ || inMemory_) {
        return;
    }
    lost_ = lost_ || !file_.IsAtItsName() || ReadStamp() != stamp_;
    if (lost_) {
        RaiseLost();
    }
}

bool TDOVUDUDatabaseLockManager::Lock(LockRange range, int timeout) {
    return readOnly_ || WaitFor(timeout, [&] { return TryLock(range); });
}

// Nothing in memory or read-only can lock another lock file.
bool TDOVUDUDatabaseLockManager::LockWriterByte(TDOVUDUEngineFile& dataFile, int timeout) {
    return readOnly_ || inMemory_ || WaitFor(timeout, [&] {
               if (lost_) {
                   RaiseLost();
               }
               return dataFile.LockRegion(kWriterByte, 1);
           });
}

std::optional<std::int64_t> TDOVUDUDatabaseLockManager::LockAsReader(LockRange range, int timeout) {
    std::int64_t byte = range.offset;
    const auto attempt = [&] {
        byte = range.offset + RandomBelow(kReaderSlots - 1);
        return TryLock({byte, 1});
    };
    return readOnly_ || WaitFor(timeout, attempt) ? std::optional(byte) : std::nullopt;
}

void TDOVUDUDatabaseLockManager::WriteLockFile() {
    if (!Lock(kTableListLock, kTableListTimeout)) {
        Raise(DOVUDU_LOCKWRITELOCK);
    }
}

// Every list has an update count of 1 or more. A file that is too short for one is new, or was cut; so is one whose
// first bytes are zeros: a session that had the file open before it was cut, and had checked it before its commit,
// writes its marks past the cut as it ends the commit, which makes the file long again.
bool TDOVUDUDatabaseLockManager::HasList() {
    std::array<Byte, kNamesOffset> head{};
    return file_.ReadSomeAt(0, head) == head.size() && std::ranges::any_of(head, [](Byte byte) { return byte != 0; });
}

// Any number of sessions may find the file new and empty; the first to get the lock fills it.
void TDOVUDUDatabaseLockManager::ListNewFolder() {
    WriteLockFile();
    const ScopeExit unlock([&] { Unlock(kTableListLock.offset); });
    if (!HasList()) {
        std::vector<std::string> names = GetFileNames(directory_, inMemory_, EngineManager().settings.extensions.data);
        names.resize(std::min<std::size_t>(names.size(), kMaxTables));
        WriteTables(names);
    }
}

// Every list is written whole, under the lock of the list, with an update count of 1 or more: one that does not hold
// together, or that the file is too short for, is damage.
void TDOVUDUDatabaseLockManager::ReadTables() {
    if (readOnly_) {
        return;
    }
    // A list that someone cut from outside since this session's last look is no damage: the file is no longer the
    // folder's.
    const auto raiseDamaged = [&] {
        CheckLockFile();
        RaiseDamagedLockFile(DOVUDU_READERR, databaseName_, file_.Name().path);
    };
    std::array<Byte, kNamesOffset> head;
    if (file_.ReadSomeAt(0, head) != head.size()) {
        raiseDamaged();
    }
    const auto updateCount = ReadLE<std::int32_t>(head.data());
    if (updateCount <= 0) {
        raiseDamaged();
    }
    if (updateCount == updateCount_) {
        return;
    }
    const auto listSize = ReadLE<std::int32_t>(&head[kListSizeOffset]);
    if (listSize < 4 || listSize > kLargestList) {
        raiseDamaged();
    }
    Bytes list(listSize - 4);
    if (file_.ReadSomeAt(kNamesOffset, list) != list.size()) {
        raiseDamaged();
    }
    std::size_t position = 0;
    for (int tableId = 1; position < list.size(); ++tableId) {
        const std::size_t length = list[position];
        if (tableId > kMaxTables || position + length >= list.size()) {
            raiseDamaged();
        }
        if (tableId > std::ssize(tables_)) {
            tables_.emplace_back(*this, tableId, ReadShortString(&list[position], length));
        }
        position += 1 + length;
    }
    updateCount_ = updateCount;
}

// A table has its ID only once the file says so.
void TDOVUDUDatabaseLockManager::WriteTables(std::span<const std::string> newNames) {
    if (!readOnly_) {
        Bytes content(kNamesOffset);
        const auto add = [&](std::string_view name) {
            name = name.substr(0, UINT8_MAX);
            content.push_back(static_cast<Byte>(name.size()));
            content.insert(content.end(), name.begin(), name.end());
        };
        std::ranges::for_each(tables_, add, &TDOVUDUTableLockManager::TableName);
        std::ranges::for_each(newNames, add);
        WriteLE<std::int32_t>(content.data(), WrapIncInteger(updateCount_));
        WriteLE<std::int32_t>(&content[kListSizeOffset], static_cast<std::int32_t>(content.size() - kListSizeOffset));
        AtomicWrite write;
        write.Write(file_, 0, content);
        write.Complete(true);
        updateCount_ = WrapIncInteger(updateCount_);
    }
    for (const std::string& name : newNames) {
        tables_.emplace_back(*this, static_cast<int>(tables_.size()) + 1, name);
    }
}

TDOVUDUTableLockManager* TDOVUDUDatabaseLockManager::FindTable(const std::string& tableName) {
    const auto found = std::ranges::find_if(tables_, [&](auto& slot) { return SameText(slot.TableName(), tableName); });
    return found == tables_.end() ? nullptr : &*found;
}

TDOVUDUTableLockManager& TDOVUDUDatabaseLockManager::AddTable(const std::string& tableName) {
    // A table never leaves the list or changes its place, so one that is known needs no look at the file.
    if (TDOVUDUTableLockManager* const known = FindTable(tableName)) {
        return *known;
    }
    WriteLockFile();
    const ScopeExit unlock([&] { Unlock(kTableListLock.offset); });
    // A list cut or made again would give the table another's ID.
    CheckLockFile();
    ReadTables();
    if (TDOVUDUTableLockManager* const listed = FindTable(tableName)) {
        return *listed;
    }
    if (tables_.size() >= kMaxTables) {
        Raise(DOVUDU_DATABASEFULL);
    }
    WriteTables({&tableName, 1});
    return tables_.back();
}

void TDOVUDUDatabaseLockManager::ReleaseReadLocks() noexcept {
    for (TDOVUDUTableLockManager& table : tables_) {
        table.ReadUnlock();
    }
}

void TDOVUDUDatabaseLockManager::TransLockDatabase() {
    ReleaseReadLocks();
    if (!Lock(kDatabaseTransLock, EngineManager().settings.transLockTimeout)) {
        Raise(DOVUDU_TRANSLOCK);
    }
    transLocked_ = true;
}

void TDOVUDUDatabaseLockManager::TransUnlockDatabase() noexcept {
    if (std::exchange(transLocked_, false)) {
        Unlock(kDatabaseTransLock.offset);
    }
}

void TDOVUDUDatabaseLockManager::TransWriteLockDatabase() {
    ReleaseReadLocks();
    if (!Lock(kCommitLock, EngineManager().settings.writeLockTimeout)) {
        Raise(DOVUDU_TRANSLOCK);
    }
    commitLocked_ = true;
}

void TDOVUDUDatabaseLockManager::TransWriteUnlockDatabase() noexcept {
    if (std::exchange(commitLocked_, false)) {
        Unlock(kCommitLock.offset);
    }
}

// A reader may hold one of the tables while it waits for another, so waiting with some locked could deadlock.
void TDOVUDUDatabaseLockManager::WriteLockTables(std::span<TDOVUDUTableLockManager* const> tables) {
    const TDOVUDUTableLockManager* refused = nullptr;
    const auto lockAll = [&] {
        for (TDOVUDUTableLockManager* table : tables) {
            table->writeLocked_ = table->writeLocked_ || TryLock(TableWriteLock(table->tableId_));
            if (!table->writeLocked_) {
                refused = table;
                std::ranges::for_each(tables, &TDOVUDUTableLockManager::WriteUnlock);
                return false;
            }
        }
        return true;
    };
    if (!tables.empty() && !WaitFor(EngineManager().settings.writeLockTimeout, lockAll)) {
        Raise(DOVUDU_WRITELOCK, (refused ? refused : tables.front())->TableName());
    }
}

}  // namespace dovudu
