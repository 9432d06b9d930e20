#pragma once

// The byte ranges by which all sessions that share a folder keep out of each other's way. They lie far beyond the
// end of any file, and every program must use exactly these. docs/locking.md explains the protocol.

#include <cstdint>
#include <limits>

namespace dovudu {

inline constexpr std::int64_t kMaximumFileSize = 128'000'000'000;
inline constexpr std::int32_t kMaximumNumRecords = 1'000'000'000;
inline constexpr int kMaxTables = 4096;
inline constexpr int kSemaphoreLockRange = 1024;

struct LockRange {
    std::int64_t offset;
    std::int64_t length;
};

inline constexpr std::int64_t kLastLockByte = std::numeric_limits<std::int64_t>::max();

// In the lock file. A writer locks a whole range of this size, a reader any one byte of it.
inline constexpr std::int64_t kReaderSlots = 65535;
inline constexpr LockRange kTableListLock{kLastLockByte - kReaderSlots, kReaderSlots};
inline constexpr LockRange kDatabaseTransLock{kTableListLock.offset - kMaxTables, kMaxTables};
inline constexpr LockRange kCommitLock{kDatabaseTransLock.offset - kMaxTables * kReaderSlots, kMaxTables* kReaderSlots};

constexpr LockRange TableTransLock(int tableId) {
    return {kTableListLock.offset - tableId, 1};
}
constexpr LockRange TableWriteLock(int tableId) {
    return {kDatabaseTransLock.offset - tableId * kReaderSlots, kReaderSlots};
}

// In the lock file's bytes: each table's journal mark, 8 bytes from this offset on, the table with ID T at
// kJournalMarks + 8 (T - 1). It lies beyond the largest table list, and only the holder of the table's write lock
// writes it.
inline constexpr std::int64_t kJournalMarks = 0x101000;
inline constexpr std::int64_t kJournalMarkSize = 8;

constexpr std::int64_t JournalMarkOffset(int tableId) {
    return kJournalMarks + kJournalMarkSize * (tableId - 1);
}
inline constexpr std::int64_t kJournalMarksEnd = JournalMarkOffset(kMaxTables + 1);

// Then each table's retirement marks, 8 bytes as well: of the journals that name the table and were retired without a
// sync, one bit each (RetirementBit). Only the holder of the table's write lock writes them.
inline constexpr std::int64_t kRetirementMarks = kJournalMarksEnd;

constexpr std::int64_t RetirementMarkOffset(int tableId) {
    return kRetirementMarks + kJournalMarkSize * (tableId - 1);
}
inline constexpr std::int64_t kRetirementMarksEnd = RetirementMarkOffset(kMaxTables + 1);

// After the marks, a number drawn when the file is made long enough for them, and never written again: a file cut
// and made again, or another file under the name, holds another, or none.
inline constexpr std::int64_t kLockFileStamp = kRetirementMarksEnd;
// A writer makes the lock file this long, so that the marks have their room on the disk.
inline constexpr std::int64_t kLockFileEnd = kLockFileStamp + 8;

// In a table's data file.
inline constexpr LockRange kWholeTableLock{kLastLockByte - kMaximumNumRecords, kMaximumNumRecords};

constexpr std::int64_t RecordLockByte(std::int32_t recordNumber) {
    return kLastLockByte - recordNumber;
}
constexpr std::int64_t SemaphoreLockByte(int semaphore) {
    return kWholeTableLock.offset - semaphore;
}
// Held by whoever holds the table's transaction byte, taken after it and given up before it. Sessions that share the
// folder's lock file never wait for it; two that lock different files, where one of them is no longer the folder's,
// still never change the table at once, since the data file stays.
inline constexpr std::int64_t kWriterByte = SemaphoreLockByte(kSemaphoreLockRange + 1);

}  // namespace dovudu
