#include "engine/storage/locks/journal_marks.h"

#include <algorithm>
#include <random>

#include "engine/base/bytes.h"

namespace dovudu {
namespace {

// Each commit's marks differ from every other's, so that one who settles a table can tell its mark from a later one.
std::uint64_t NewMark() {
    thread_local std::mt19937_64 generator{std::random_device()() ^ (std::uint64_t{std::random_device()()} << 32)};
    std::uint64_t mark = 0;
    while (mark == 0) {
        mark = generator();
    }
    return mark;
}

}  // namespace

// A file that a writer has not yet made long enough, or that was cut, ends before it. A mark that is set in a lock
// file that is no longer the folder's says nothing of the tables: settling by it could put a journal back under a
// writer that works through the folder's.
std::uint64_t TDOVUDUTableLockManager::JournalMark() {
    if (database_.readOnly_) {
        return 0;
    }
    std::array<Byte, kJournalMarkSize> mark{};
    database_.file_.ReadSomeAt(JournalMarkOffset(tableId_), mark);
    const auto value = ReadLE<std::uint64_t>(mark.data());
    if (value != 0) {
        database_.CheckLockFile();
    }
    return value;
}

void TDOVUDUTableLockManager::ClearJournalMark() {
    TDOVUDUTableLockManager* const self = this;
    database_.WriteJournalMarks({&self, 1}, 0);
}

namespace {

std::vector<int> SortedIds(std::span<TDOVUDUTableLockManager* const> tables) {
    std::vector<int> ids;
    for (const TDOVUDUTableLockManager* table : tables) {
        ids.push_back(table->TableID());
    }
    std::ranges::sort(ids);
    const auto [end, last] = std::ranges::unique(ids);
    ids.erase(end, last);
    return ids;
}

// Runs `range` over each run of neighbouring IDs: its first, and how many.
template <typename Range>
void ForEachRun(const std::vector<int>& ids, Range range) {
    for (std::size_t first = 0; first < ids.size();) {
        std::size_t next = first + 1;
        while (next < ids.size() && ids[next] == ids[next - 1] + 1) {
            ++next;
        }
        range(first, next - first);
        first = next;
    }
}

}  // namespace

std::vector<std::uint64_t> TDOVUDUDatabaseLockManager::ReadMarks(std::span<TDOVUDUTableLockManager* const> tables,
                                                                 std::int64_t (*offsetOf)(int)) {
    std::vector<std::uint64_t> values;
    if (readOnly_ || tables.empty()) {
        return values;
    }
    const std::vector<int> ids = SortedIds(tables);
    ForEachRun(ids, [&](std::size_t first, std::size_t count) {
        Bytes marks(count * kJournalMarkSize);
        marks.resize(file_.ReadSomeAt(offsetOf(ids[first]), marks));
        marks.resize(count * kJournalMarkSize);
        for (std::size_t i = 0; i < count; ++i) {
            values.push_back(ReadLE<std::uint64_t>(&marks[i * kJournalMarkSize]));
        }
    });
    return values;
}

// Tables of neighbouring IDs take one read and one write. Only the holder of a table's write lock writes its marks, so
// nobody changes one between its read and its write; a run read whole that the update leaves as it is, as a session's
// own retirement bit added again by each of its commits, is not written. One read short, of a file cut meanwhile,
// counts what it lacks as zeros, and is written.
void TDOVUDUDatabaseLockManager::UpdateMarks(std::span<TDOVUDUTableLockManager* const> tables,
                                             std::int64_t (*offsetOf)(int), bool readFirst,
                                             const std::function<std::uint64_t(std::uint64_t)>& update) {
    if (readOnly_ || tables.empty()) {
        return;
    }
    const std::vector<int> ids = SortedIds(tables);
    ForEachRun(ids, [&](std::size_t first, std::size_t count) {
        Bytes marks(count * kJournalMarkSize);
        bool changed = !readFirst;
        if (readFirst) {
            changed = file_.ReadSomeAt(offsetOf(ids[first]), marks) < marks.size();
        }
        for (std::size_t i = 0; i < count; ++i) {
            const auto was = ReadLE<std::uint64_t>(&marks[i * kJournalMarkSize]);
            const std::uint64_t now = update(was);
            changed = changed || now != was;
            WriteLE<std::uint64_t>(&marks[i * kJournalMarkSize], now);
        }
        if (changed) {
            file_.WriteAt(offsetOf(ids[first]), marks);
        }
    });
}

std::vector<std::uint64_t> TDOVUDUDatabaseLockManager::JournalMarks(std::span<TDOVUDUTableLockManager* const> tables) {
    std::vector<std::uint64_t> marks(tables.size());
    const std::vector<std::uint64_t> read = ReadMarks(tables, JournalMarkOffset);
    if (read.empty()) {
        return marks;
    }
    const std::vector<int> ids = SortedIds(tables);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        marks[i] = read[std::ranges::lower_bound(ids, tables[i]->TableID()) - ids.begin()];
    }
    return marks;
}

void TDOVUDUDatabaseLockManager::WriteJournalMarks(std::span<TDOVUDUTableLockManager* const> tables,
                                                   std::uint64_t value) {
    UpdateMarks(tables, JournalMarkOffset, false, [value](std::uint64_t) { return value; });
}

std::uint64_t TDOVUDUDatabaseLockManager::RetirementMarks(std::span<TDOVUDUTableLockManager* const> tables) {
    std::uint64_t all = 0;
    for (const std::uint64_t mark : ReadMarks(tables, RetirementMarkOffset)) {
        all |= mark;
    }
    return all;
}

void TDOVUDUDatabaseLockManager::AddRetirementMarks(std::span<TDOVUDUTableLockManager* const> tables,
                                                    std::uint64_t bits) {
    UpdateMarks(tables, RetirementMarkOffset, true, [bits](std::uint64_t mark) { return mark | bits; });
}

void TDOVUDUDatabaseLockManager::ClearRetirementMarks(std::span<TDOVUDUTableLockManager* const> tables) {
    UpdateMarks(tables, RetirementMarkOffset, false, [](std::uint64_t) { return std::uint64_t{0}; });
}

TableJournalMarks::TableJournalMarks(TDOVUDUDatabaseLockManager& locks,
                                     std::span<TDOVUDUTableLockManager* const> tables, bool everyTable)
    : locks_(locks), tables_(tables.begin(), tables.end()), everyTable_(everyTable) {}

// Before anything is written: under a lock file that is no longer the folder's, others may be writing the same tables.
void TableJournalMarks::Set() {
    if (!tables_.empty()) {
        locks_.CheckLockFile();
    }
    set_ = true;
    locks_.WriteJournalMarks(tables_, NewMark());
}

// Clears only what Set() set, so that it may be called whatever became of the commit. A failure is let go: a mark that
// stays set only costs the next who locks the table a look at the journals.
void TableJournalMarks::Clear() noexcept {
    if (!std::exchange(set_, false)) {
        return;
    }
    try {
        locks_.WriteJournalMarks(tables_, 0);
    } catch (const std::exception&) {
    }
}

std::uint64_t TableJournalMarks::Retirements() {
    return locks_.RetirementMarks(tables_);
}

void TableJournalMarks::AddRetirements(std::uint64_t bits) {
    locks_.AddRetirementMarks(tables_, bits);
}

void TableJournalMarks::ClearRetirements() {
    locks_.ClearRetirementMarks(tables_);
}

}  // namespace dovudu
