// Settling what a swap, deletion or renaming of a table's files that died left: its record finished or cleared
// (table_swap.h, rule 3), and the waits of those who look at a table's name meanwhile.

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <set>
#include <span>
#include <thread>

#include "engine/base/paths.h"
#include "engine/base/text/strings.h"
#include "engine/storage/session/table_swap.h"

namespace dovudu {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void RaiseDamagedRecord(const FileName& record) {
    RaiseError(DOVUDU_HEADERCORRUPT,
               {.databaseName = record.databaseName, .tableName = record.path, .file = EngineFile::SwapRecord});
}

// A table that is being made is not there yet.
[[noreturn]] void RaiseInUse(LocalDatabaseManager& database, const std::string& tableName) {
    if (StateOfName(database, tableName, false) == NameState::BeingMade) {
        RaiseError(DOVUDU_OSENOENT, {.databaseName = database.GetProperDatabaseName(), .tableName = tableName});
    }
    RaiseError(DOVUDU_OSEACCES, {.databaseName = database.GetProperDatabaseName(),
                                 .tableName = tableName,
                                 .cause = "another session is changing its files; try again once that change is done"});
}

// The names of the record's files that each count of its renamings leaves, from none to all: those that the first
// renamings need are there, and none of those that they give.
std::vector<std::set<std::string>> NamesAfterEach(const SwapPlan& plan) {
    std::set<std::string> names, given;
    for (const SwapRenaming& renaming : plan.renamings) {
        if (!given.contains(UpperCase(renaming.from))) {
            names.insert(UpperCase(renaming.from));
        }
        given.insert(UpperCase(renaming.to));
    }
    std::vector<std::set<std::string>> states{names};
    for (const SwapRenaming& renaming : plan.renamings) {
        names.erase(UpperCase(renaming.from));
        names.insert(UpperCase(renaming.to));
        states.push_back(names);
    }
    return states;
}

// Deletes the swap's own files that the record names, which no table has.
void DiscardSwapFiles(LocalDatabaseManager& database, const SwapPlan& plan) {
    for (const SwapRenaming& renaming : plan.renamings) {
        for (const std::string& name : {renaming.from, renaming.to}) {
            if (IsSwapFileName(name, plan.table)) {
                DiscardFile(FileInFolder(database, name, plan.table));
            }
        }
    }
    for (const std::string& name : plan.discards) {
        DiscardFile(FileInFolder(database, name, plan.table));
    }
}

// A record rewritten in place, torn by a loss of power before its sync (its first form under the length of the second,
// or the second cut to the length of the first), may hold names of the files that the swap had begun, each a length
// and its characters, found wherever they stand; or it may have lost them all. Then every file of a swap's name of the
// table is one that the swap made, since whoever settles the record holds it, so that no other change of the table
// runs, and no table has such a name: unless the table's name is so long that its stem leaves part of it out, which
// another table's may share. All the files of those swaps go, under every extension that a swap gives them.
void DiscardSwapFilesOfTornRecord(LocalDatabaseManager& database, ConstByteSpan bytes, const std::string& table) {
    const EngineSettings& settings = EngineManager().settings;
    const std::array allExtensions{&settings.extensions, &settings.tempExtensions, &settings.backupExtensions,
                                   &settings.upgradeExtensions};
    std::set<std::string> swaps;
    for (std::size_t at = 0; at + 2 < bytes.size(); ++at) {
        const std::size_t length = ReadLE<std::uint16_t>(bytes.data() + at);
        if (length == 0 || length > bytes.size() - at - 2) {
            continue;
        }
        const std::string name(AsText(bytes.subspan(at + 2, length)));
        if (IsSwapFileName(name, table)) {
            swaps.insert(ExtractFileRoot(name));
            at += 1 + length;
        }
    }
    if (SameText(SwapFileStem(table), table + '~')) {
        for (const FileExtensions* extensions : allExtensions) {
            for (const std::string& kind : {extensions->data, extensions->index, extensions->blob}) {
                for (const std::string& root : GetFileNames(database.Directory(), database.InMemory(), kind)) {
                    if (IsSwapFileName(root + kind, table)) {
                        swaps.insert(root);
                    }
                }
            }
        }
    }
    for (const std::string& swap : swaps) {
        for (const FileExtensions* extensions : allExtensions) {
            DiscardTableFiles(database.FilesOf(swap, *extensions));
        }
    }
}

// A renaming has the same record under both of its names, and whoever settles it under one clears the other: first,
// so that no record is left of a renaming whose files a later change of the table may have moved or deleted. One that
// holds anything else, or that someone holds, is not this renaming's.
void ClearTwin(LocalDatabaseManager& database, const SwapPlan& plan, const std::string& settled, ConstByteSpan bytes) {
    if (plan.renamedTo.empty()) {
        return;
    }
    TDOVUDUEngineFile twin;
    if (twin.TryOpenFile(SwapRecordOf(database, SameText(settled, plan.table) ? plan.renamedTo : plan.table),
                         FileAccess::Exclusive)) {
        return;
    }
    if (twin.GetSize() != static_cast<std::int64_t>(bytes.size()) || twin.ReadOnly()) {
        return;
    }
    Bytes held(bytes.size());
    twin.ReadAt(0, held);
    if (std::ranges::equal(held, bytes)) {
        twin.MarkTemporary();
    }
}

// Makes the renamings that a swap which died left undone. Those it made are the first ones of its record: the names
// that each count of them leaves are tried, in turn, against the names that are there, which after all of them may
// lack some of the files that were to go. Any other state is none that a swap leaves. One that had not begun moving
// the table's data file, or had given it back, is cleared.
void Finish(LocalDatabaseManager& database, const SwapPlan& plan, const FileName& record) {
    const std::string& first = plan.renamings.front().from;
    if (IsOwnFileName(first, plan.table) && SameText(ExtractFileExt(first), EngineManager().settings.extensions.data) &&
        FileExists(FileInFolder(database, first, plan.table))) {
        DiscardSwapFiles(database, plan);
        return;
    }
    std::set<std::string> there, discarded;
    for (const SwapRenaming& renaming : plan.renamings) {
        for (const std::string& name : {renaming.from, renaming.to}) {
            if (FileExists(FileInFolder(database, name, plan.table))) {
                there.insert(UpperCase(name));
            }
        }
    }
    for (const std::string& name : plan.discards) {
        discarded.insert(UpperCase(name));
    }
    const std::vector<std::set<std::string>> states = NamesAfterEach(plan);
    std::size_t made = 0;
    while (states[made] != there) {
        if (++made == states.size()) {
            std::set<std::string> left = states.back();
            std::erase_if(left,
                          [&](const std::string& name) { return discarded.contains(name) && !there.contains(name); });
            if (left != there) {
                RaiseDamagedRecord(record);
            }
            --made;
            break;
        }
    }
    for (const SwapRenaming& renaming : std::span(plan.renamings).subspan(made)) {
        RenameFile(FileInFolder(database, renaming.from, plan.table),
                   FileInFolder(database, renaming.to, plan.table).path);
    }
    SyncFolder(database.Directory(), database.InMemory());
    DiscardSwapFiles(database, plan);
}

}  // namespace

SwapState SettleSwap(LocalDatabaseManager& database, const std::string& tableName) {
    const FileName name = SwapRecordOf(database, tableName);
    TDOVUDUEngineFile record;
    if (const std::error_code error = record.TryOpenFile(name, FileAccess::Exclusive)) {
        if (error == std::errc::no_such_file_or_directory) {
            return SwapState::None;
        }
        if (error == std::errc::device_or_resource_busy) {
            return SwapState::Running;
        }
        RaiseFileError(name, error);
    }
    // Nothing here may change the folder.
    if (database.ReadOnly()) {
        return SwapState::Running;
    }
    // It could not be removed once settled, and would be found again and again.
    if (record.ReadOnly()) {
        RaiseError(DOVUDU_OSEACCES,
                   {.databaseName = name.databaseName,
                    .tableName = name.path,
                    .cause = "a change of the table's files left this record of it write-protected: allow writing it, "
                             "and the next use of the table settles it"});
    }
    // A record is on the disk before its first renaming: an empty one is of a name held while nothing was renamed.
    Bytes bytes(static_cast<std::size_t>(std::min<std::int64_t>(record.GetSize(), kLargestSwapRecord + 1)));
    record.ReadAt(0, bytes);
    const std::string table = BareTableName(tableName);
    const std::optional<SwapPlan> plan = bytes.empty() ? std::nullopt : DecodeSwapRecord(bytes, table);
    // One without renamings names the files that a swap began before it planned any.
    if ((plan && plan->renamings.empty()) ||
        FileExists(database.FilesOf(tableName, EngineManager().settings.extensions).data)) {
        if (plan) {
            DiscardSwapFiles(database, *plan);
        } else {
            DiscardSwapFilesOfTornRecord(database, bytes, table);
        }
    } else if (plan) {
        Finish(database, *plan, name);
    } else if (!bytes.empty()) {
        RaiseDamagedRecord(name);
    }
    if (plan) {
        ClearTwin(database, *plan, table, bytes);
    }
    record.MarkTemporary();
    return SwapState::Settled;
}

NameState StateOfName(LocalDatabaseManager& database, const std::string& tableName, bool settle) {
    const std::string name = BareTableName(tableName);
    const FileName data = database.FilesOf(name, EngineManager().settings.extensions).data;
    FileName made = data;
    made.path += kMadeBesideExtension;
    // The swap may end between the looks.
    for (int look = 0;; ++look) {
        if (FileExists(data)) {
            return NameState::Table;
        }
        if (!FileExists(SwapRecordOf(database, name))) {
            return FileExists(data) ? NameState::Table : NameState::None;
        }
        if (FileExists(made)) {
            return NameState::BeingMade;
        }
        if (!settle || look == 2) {
            return NameState::Halfway;
        }
        try {
            if (SettleSwap(database, name) == SwapState::Running) {
                return NameState::Halfway;
            }
        } catch (const EDOVUDUEngineError& error) {
            if (error.ErrorCode() != DOVUDU_HEADERCORRUPT) {
                throw;
            }
            return NameState::Damaged;
        }
    }
}

// A swap that runs is waited for, as an open waits for it.
void SettleSwapBeforeChange(LocalDatabaseManager& database, const std::string& tableName) {
    const Clock::time_point until = SwapWaitEnd(database);
    while (SettleSwap(database, tableName) == SwapState::Running) {
        if (Clock::now() >= until) {
            RaiseInUse(database, BareTableName(tableName));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Another may hold the name as long as its change runs; a look at the name holds the record for a moment, and may
// find it empty and remove it in the moment between its making and its being held here, which ends this try.
void HoldName(LocalDatabaseManager& database, const std::string& tableName, TDOVUDUEngineFile& hold, int busy) {
    const FileName name = SwapRecordOf(database, tableName);
    const Clock::time_point until = SwapWaitEnd(database);
    for (int look = 1;; ++look) {
        const std::error_code error = hold.TryOpenFile(name, FileAccess::CreateNew);
        if (!error) {
            return;
        }
        if (error != std::errc::file_exists && error != std::errc::device_or_resource_busy) {
            RaiseFileError(name, error);
        }
        // A record that is settled is gone, unless someone has made it again meanwhile.
        const bool held = error == std::errc::file_exists && SettleSwap(database, tableName) == SwapState::Running;
        if (look >= 3 && Clock::now() >= until) {
            break;
        }
        if (held) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    RaiseError(busy, {.databaseName = database.GetProperDatabaseName(), .tableName = BareTableName(tableName)});
}

void OpenBesideSwaps(LocalDatabaseManager& database, const std::string& tableName, const std::function<void()>& open) {
    const Clock::time_point until = SwapWaitEnd(database);
    bool lookedAgain = false;
    int settled = 0;
    for (;;) {
        try {
            open();
            return;
        } catch (const EDOVUDUEngineError& error) {
            // A swap that runs has the data file alone until its end.
            const bool held = error.ErrorCode() == DOVUDU_OSEACCES && error.Context().osErrorNumber == EBUSY;
            if (error.ErrorCode() != DOVUDU_OSENOENT && !held) {
                throw;
            }
            const SwapState state = SettleSwap(database, tableName);
            // The swap may have ended between the two looks.
            if (state == SwapState::None && std::exchange(lookedAgain, true)) {
                throw;
            }
            // A record that stays once settled, which nothing here could remove, is not looked at for ever.
            if (state == SwapState::Settled && ++settled > 3 && Clock::now() >= until) {
                throw;
            }
            if (state == SwapState::Running) {
                if (Clock::now() >= until) {
                    RaiseInUse(database, BareTableName(tableName));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
}

}  // namespace dovudu
