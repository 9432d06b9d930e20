#pragma once

// The journal marks in the lock file, by which whoever takes a lock of a table learns that a writer died with a
// journal of it live.
//
// 1. A writer sets the mark of each table it writes, under the table's write lock, before its journal is written, and
//    clears it once the journal is retired, before it lets the lock go. A journal that stays live keeps its marks.
//    Their bytes were written when the file was made long enough, so that the disk has room for them. They are read
//    and written with the file's calls, never through a mapping: someone may cut the lock file from outside, and a
//    mapping past its end would kill the process at the next look.
// 2. So a mark found set where nobody else holds the table's write lock belongs to a writer that died, since the locks
//    die with their process. Whoever takes a lock of the table looks at the mark, with one read; where it is set, it
//    settles the table's journals as opening the table would, under the write locks of all their tables taken at
//    once, which clears their marks, all before it reads or writes the table. A mark that no live journal explains it
//    looks at again under the table's write lock, and clears.
// 3. Beside it each table has its retirement marks: a bit for each journal that names the table and was retired
//    without a sync (CommitJournal::RetirementBit). A commit that asks no flush adds its own; one that goes to the disk
//    syncs the journals that the marks of its tables name, and clears them (CommitJournal::Retire). They too are read
//    and written with the file's calls.
// 4. The marks never go to the disk. After a loss of power none is trusted: opening a table looks for its journals in
//    the folder whatever the marks say. A mark whose clearing was lost only costs the next who sees it a look at the
//    folder's journals, which finds none of the table live.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/storage/files/atomic_write.h"
#include "engine/storage/locks/lock_manager.h"

namespace dovudu {

// The marks of one commit's tables, whose write locks the committing session holds throughout.
class TableJournalMarks final : public JournalMarks {
public:
    // `everyTable`: the tables are all of the commit's.
    TableJournalMarks(TDOVUDUDatabaseLockManager& locks, std::span<TDOVUDUTableLockManager* const> tables,
                      bool everyTable);

    // Also makes sure that the lock file is still the folder's (CheckLockFile).
    void Set() override;
    void Clear() noexcept override;
    std::uint64_t Retirements() override;
    void AddRetirements(std::uint64_t bits) override;
    void ClearRetirements() override;
    bool EveryTable() const override { return everyTable_; }

private:
    TDOVUDUDatabaseLockManager& locks_;
    std::vector<TDOVUDUTableLockManager*> tables_;
    bool everyTable_;
    bool set_ = false;
};

}  // namespace dovudu
