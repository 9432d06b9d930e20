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
    if (const Byte* const watched = database_.file_.Watch(kJournalMarksEnd)) {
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

// In memory where the lock file is on this machine's disk, for which a commit makes no system call; elsewhere tables of
// neighbouring IDs take one write.
void TDOVUDUDatabaseLockManager::WriteJournalMarks(std::span<TDOVUDUTableLockManager* const> tables,
                                                   std::uint64_t value) {
    if (readOnly_ || tables.empty()) {
        return;
    }
    if (Byte* const mapped = file_.MapForWriting(kJournalMarksEnd)) {
        std::uint64_t mark = 0;
        WriteLE<std::uint64_t>(&mark, value);
        for (const TDOVUDUTableLockManager* table : tables) {
            __atomic_store_n(reinterpret_cast<std::uint64_t*>(mapped + JournalMarkOffset(table->TableID())), mark,
                             __ATOMIC_RELEASE);
        }
        return;
    }
    std::vector<int> ids;
    for (const TDOVUDUTableLockManager* table : tables) {
        ids.push_back(table->TableID());
    }
    std::ranges::sort(ids);
    const auto [end, last] = std::ranges::unique(ids);
    ids.erase(end, last);
    Bytes marks;
    for (std::size_t first = 0; first < ids.size();) {
        std::size_t next = first + 1;
        while (next < ids.size() && ids[next] == ids[next - 1] + 1) {
            ++next;
        }
        marks.assign((next - first) * kJournalMarkSize, 0);
        for (std::size_t i = 0; i < next - first; ++i) {
            WriteLE<std::uint64_t>(&marks[i * kJournalMarkSize], value);
        }
        file_.WriteAt(JournalMarkOffset(ids[first]), marks);
        first = next;
    }
}

TableJournalMarks::TableJournalMarks(TDOVUDUDatabaseLockManager& locks,
                                     std::span<TDOVUDUTableLockManager* const> tables)
    : locks_(locks), tables_(tables.begin(), tables.end()) {}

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

}  // namespace dovudu
