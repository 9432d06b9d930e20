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

// Tables of neighbouring IDs take one write.
void TDOVUDUDatabaseLockManager::WriteJournalMarks(std::span<TDOVUDUTableLockManager* const> tables,
                                                   std::uint64_t value) {
    if (readOnly_ || tables.empty()) {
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

}  // namespace dovudu
