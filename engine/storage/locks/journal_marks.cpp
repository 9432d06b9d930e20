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

// Where the lock file is on this machine's disk, the mark is looked at in memory, as a writer's write leaves it the
// moment it returns; elsewhere it is read. A file that a writer has not yet made long enough ends before it.
std::uint64_t TDOVUDUTableLockManager::JournalMark() {
    if (database_.readOnly_) {
        return 0;
    }
    const std::int64_t offset = JournalMarkOffset(tableId_);
    if (const Byte* const watched = database_.file_.Watch(kLockFileEnd)) {
        const auto mark = __atomic_load_n(reinterpret_cast<const std::uint64_t*>(watched + offset), __ATOMIC_ACQUIRE);
        return ReadLE<std::uint64_t>(reinterpret_cast<const Byte*>(&mark));
    }
    std::array<Byte, kJournalMarkSize> mark{};
    database_.file_.ReadSomeAt(offset, mark);
    return ReadLE<std::uint64_t>(mark.data());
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
    if (const Byte* const watched = file_.Watch(kLockFileEnd)) {
        for (const TDOVUDUTableLockManager* table : tables) {
            const auto mark = __atomic_load_n(
                reinterpret_cast<const std::uint64_t*>(watched + offsetOf(table->TableID())), __ATOMIC_ACQUIRE);
            values.push_back(ReadLE<std::uint64_t>(reinterpret_cast<const Byte*>(&mark)));
        }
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

// In memory where the lock file is on this machine's disk, for which a commit makes no system call; elsewhere tables of
// neighbouring IDs take one write. Only the holder of a table's write lock writes its marks, so nobody changes one
// between its read and its write.
void TDOVUDUDatabaseLockManager::UpdateMarks(std::span<TDOVUDUTableLockManager* const> tables,
                                             std::int64_t (*offsetOf)(int), bool readFirst,
                                             const std::function<std::uint64_t(std::uint64_t)>& update) {
    if (readOnly_ || tables.empty()) {
        return;
    }
    if (Byte* const mapped = file_.MapForWriting(kLockFileEnd)) {
        for (const TDOVUDUTableLockManager* table : tables) {
            auto* const at = reinterpret_cast<std::uint64_t*>(mapped + offsetOf(table->TableID()));
            std::uint64_t mark = __atomic_load_n(at, __ATOMIC_ACQUIRE);
            WriteLE<std::uint64_t>(&mark, update(ReadLE<std::uint64_t>(reinterpret_cast<const Byte*>(&mark))));
            __atomic_store_n(at, mark, __ATOMIC_RELEASE);
        }
        return;
    }
    const std::vector<int> ids = SortedIds(tables);
    ForEachRun(ids, [&](std::size_t first, std::size_t count) {
        Bytes marks(count * kJournalMarkSize);
        if (readFirst) {
            marks.resize(file_.ReadSomeAt(offsetOf(ids[first]), marks));
            marks.resize(count * kJournalMarkSize);
        }
        for (std::size_t i = 0; i < count; ++i) {
            WriteLE<std::uint64_t>(&marks[i * kJournalMarkSize],
                                   update(ReadLE<std::uint64_t>(&marks[i * kJournalMarkSize])));
        }
        file_.WriteAt(offsetOf(ids[first]), marks);
    });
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

void TableJournalMarks::Set() {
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
