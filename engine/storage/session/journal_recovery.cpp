// The journals of commits that died: finding them, and putting them back under the locks of their tables.
//
// 1. A journal is looked for by whoever takes a lock of a table without knowing what it holds: when opening it, when
//    its journal mark is set, and, for a table without marks, when its update stamp has moved. A live writer holds the
//    write locks of all the tables it writes; so a live journal that names a table whose lock this session holds is
//    one whose writer died. It is settled before the table is read or written (RecoverJournals at the open,
//    TDOVUDUTableManager::SettleDeadWriter at a lock). A commit whose putting back failed keeps its marks set
//    (CommitJournal::Abandon).
// 2. It is judged once, under the write locks of all its tables, which keep out both readers and others who found it,
//    taken at once with none of them held while waiting, as a commit takes them, and with what every one of its
//    tables shows: while a file of one of them cannot be had, since another session has the table alone, nothing of
//    it is put back, and the table that was to open is in use (DOVUDU_OSEACCES) once the session's lock retries are
//    spent. Whoever gets the locks reads it again, since the one before may have finished it. Then it is retired with
//    a sync before its tables are let go (RetireLeftJournal), its tables' marks are cleared, and it stays for a
//    session to take as its own; no session takes it before (CommitJournal::TakeFile).
// 3. A structure change settles every journal that names its table first, and runs only once none is left live: one
//    that opens the table alone, through that open (an optimising, an alteration, an emptying, a verification or a
//    repair); one that makes a table, gives a name new files, renames or deletes one, by SettleJournalsOf. A table
//    about to be made, or to take a name, is another one than any that a journal of that name holds, and nothing of
//    the journal goes into it.
// 4. A journal is put back only into the table files of the folder itself: a name of a table's data, index or BLOB
//    file, and no symbolic link. One that names anything else, or that is damaged, stops the tables it names from
//    opening, with an error that names the journal, and stays as it is: whoever looks into it decides what the
//    tables lost. So does an unchecked one (cut short, or with one flipped bit) whose tables show that its commit had
//    begun writing them, which it did only once the journal was on the disk; one whose tables show nothing is a write
//    that never finished, and is retired before its tables are let go.
// 5. A commit that asks no flush retires its journal without a sync, so after a loss of power the journals of several
//    commits of a table, one after another, may be found live: they go back latest first, by the update stamp that
//    each found (LeftJournalsOf), and before each, the live journals of later commits of its other tables. That leaves
//    every table as before the earliest. Where a table's stamp is beyond what a journal's commit wrote, a later commit
//    of it stands whose journal went without a trace: its retiring reached the disk, and the files of its tables
//    before it, with what this one wrote there (CommitJournal::Retire). That commit is not taken out in part: the
//    earlier one stands too, and its journal is retired (LaterCommitOf).

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/base/paths.h"
#include "engine/base/scope_exit.h"
#include "engine/base/text/strings.h"
#include "engine/storage/session/local_database_manager.h"

namespace dovudu {

CommitJournal* LocalDatabaseManager::Journal() {
    if (ReadOnly() || InMemory() || !EngineManager().settings.journalCommits) {
        return nullptr;
    }
    if (!journal_) {
        journal_ = std::make_unique<CommitJournal>(Directory(), InMemory());
    }
    return journal_.get();
}

bool LocalDatabaseManager::RecoverJournals(TDOVUDUTableManager& table) {
    return PutJournalsBack(table);
}

// A journal of the old table, retired without a sync, could otherwise come back live after a loss of power.
void LocalDatabaseManager::SettleJournalsOf(TDOVUDUTableManager& table) {
    PutJournalsBack(table);
    SyncJournals();
}

void LocalDatabaseManager::SettleJournalsOf(const std::string& tableName) {
    TDOVUDUTableManager table(*this, BareTableName(tableName), {});
    SettleJournalsOf(table);
}

namespace {

bool NamesTable(const LeftJournal& left, std::string_view table) {
    return (left.content && left.content->Names(table)) || (left.unchecked && left.unchecked->Names(table));
}

}  // namespace

// A journal that stays live has a table that another session has alone just now, which puts it back at its open, or
// has its files on their way through a structure change: the table is in use until it has.
bool LocalDatabaseManager::PutJournalsBack(TDOVUDUTableManager& table) {
    if (ReadOnly() || InMemory()) {
        return false;
    }
    std::vector<std::string> settled;
    bool putBack = false;
    for (const LeftJournalOf& left : LeftJournalsOf(Directory(), InMemory(), table.TableName(), OwnRoot())) {
        putBack |= SettleLeftJournal(left.root, table.TableName(), table, settled);
    }
    return putBack;
}

std::string LocalDatabaseManager::OwnRoot() const {
    return journal_ ? journal_->Root() : std::string();
}

// Put back in the order of their commits, latest first, a table's journals leave it as before the earliest. So before
// this one, the live journals of later commits of its other tables go back: those of the same table come before it.
bool LocalDatabaseManager::SettleLeftJournal(const std::string& root, const std::string& tableName,
                                             TDOVUDUTableManager& caller, std::vector<std::string>& settled) {
    if (std::ranges::any_of(settled, [&](const std::string& done) { return SameText(done, root); })) {
        return false;
    }
    settled.push_back(root);
    const FileName name{
        .path = Directory() + root + std::string(kJournalExtension), .inMemory = InMemory(), .ownFile = true};
    bool putBack = false;
    std::vector<std::pair<std::string, std::uint32_t>> stamps;  // of its other tables
    {
        const LeftJournal left = ReadLeftJournal(name);
        const JournalContent* const content = left.content     ? &*left.content
                                              : left.unchecked ? &*left.unchecked
                                                               : nullptr;
        if (content) {
            for (const std::string& other : content->Tables()) {
                if (const std::optional<std::uint32_t> stamp = StampBefore(*content, other);
                    stamp && !SameText(other, tableName)) {
                    stamps.emplace_back(other, *stamp);
                }
            }
        }
    }
    for (const auto& [other, stamp] : stamps) {
        for (const LeftJournalOf& later : LeftJournalsOf(Directory(), InMemory(), other, OwnRoot())) {
            if (later.stamp && *later.stamp > stamp) {
                putBack |= SettleLeftJournal(later.root, other, caller, settled);
            }
        }
    }
    const SessionSettings& settings = Session().Settings();
    for (int tries = 0;; ++tries) {
        // Putting it back reads it again, and the journal of a large batch can hold hundreds of megabytes: this copy
        // goes first.
        {
            const LeftJournal left = ReadLeftJournal(name);
            if (left.Holds(tableName)) {
                RaiseDamagedJournal(WithDatabase(name));
            }
            if (!NamesTable(left, tableName)) {
                break;
            }
        }
        if (tries > 0) {
            if (tries > settings.lockRetries) {
                caller.Raise(DOVUDU_OSEACCES);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(settings.lockWait));
        }
        putBack |= PutJournalBack(name, caller);
    }
    return putBack;
}

// A live writer holds its journal alone: it is synced all the same, and nothing of it changes.
void LocalDatabaseManager::SyncJournals() {
    if (ReadOnly() || InMemory()) {
        return;
    }
    for (const std::string& root : GetFileNames(Directory(), InMemory(), kJournalExtension)) {
        SyncFile(WithDatabase({Directory() + root + std::string(kJournalExtension), InMemory()}));
    }
}

// The journal's content, unless it is damaged or leads anywhere but into the tables of this folder; an unchecked
// one's files that are those of tables of this folder.
LeftJournal LocalDatabaseManager::ReadJournalOfTables(const FileName& name) {
    LeftJournal left = ReadLeftJournal(name);
    if (left.damaged) {
        RaiseDamagedJournal(WithDatabase(name));
    }
    const EngineSettings& settings = EngineManager().settings;
    const auto ofTables = [&](const JournalFile& file) {
        const TableFiles table = FilesOf(file.table, settings.extensions);
        const auto is = [&](const FileName& tableFile) { return SameText(file.name, ExtractFileName(tableFile.path)); };
        const bool tableFile = is(table.data) || is(table.index) || is(table.blob);
        return tableFile && is(table.data) == file.dataFile && !SameText(file.name, settings.lockFileName);
    };
    if (left.content && !std::ranges::all_of(left.content->files, ofTables)) {
        RaiseDamagedJournal(WithDatabase(name));
    }
    if (left.unchecked) {
        // What it names beside them is no table to lock or to look at.
        JournalContent& unchecked = *left.unchecked;
        std::vector<int> kept(unchecked.files.size(), -1);
        std::vector<JournalFile> files;
        for (std::size_t i = 0; i < unchecked.files.size(); ++i) {
            if (ofTables(unchecked.files[i])) {
                kept[i] = static_cast<int>(files.size());
                files.push_back(std::move(unchecked.files[i]));
            }
        }
        std::erase_if(unchecked.images, [&](JournalImage& image) {
            const int file = kept[image.file];
            image.file = static_cast<std::uint16_t>(std::max(file, 0));
            return file < 0;
        });
        unchecked.files = std::move(files);
        if (unchecked.files.empty()) {
            left.unchecked.reset();
        }
    }
    return left;
}

FileName LocalDatabaseManager::WithDatabase(FileName name) const {
    name.databaseName = GetProperDatabaseName();
    return name;
}

bool LocalDatabaseManager::PutJournalBack(const FileName& name, TDOVUDUTableManager& caller) {
    std::optional<JournalContent> content;
    {
        LeftJournal left = ReadJournalOfTables(name);
        content = std::move(left.content ? left.content : left.unchecked);
    }
    if (!content) {
        return false;
    }
    const std::vector<std::string> tables = content->Tables();
    // Taken all at once, and none held while waiting, as a commit takes them: others who learnt of the death through
    // other tables of the journal are settling it too, each with the lock of its own table.
    std::vector<TDOVUDUTableLockManager*> slots;
    std::vector<TDOVUDUTableLockManager*> locked;
    std::vector<TDOVUDUTableLockManager*> held;
    std::vector<TDOVUDUTableLockManager*> readers;
    for (const std::string& table : tables) {
        TDOVUDUTableLockManager& slot = locks_.AddTable(table);
        slots.push_back(&slot);
        if (locks_.CommitLocked()) {
            continue;
        }
        // A session that holds the write lock of one of them took it after the writer died, and settles the table
        // before it writes it: it may let it go while it waits.
        if (slot.WriteLocked()) {
            held.push_back(&slot);
        }
        // This session's own read lock would keep its write lock out.
        if (slot.ReadLocked()) {
            readers.push_back(&slot);
            slot.ReadUnlock();
        }
        locked.push_back(&slot);
    }
    const auto relock = [&] { std::ranges::for_each(readers, &TDOVUDUTableLockManager::ReadLock); };
    const ScopeFailure relockOnFailure(relock);
    bool putBack = false;
    {
        const ScopeExit unlock([&] {
            for (TDOVUDUTableLockManager* slot : locked) {
                if (std::ranges::find(held, slot) == held.end()) {
                    slot->WriteUnlock();
                }
            }
        });
        locks_.WriteLockTables(locked);
        // Settled, it leaves no mark for those who meet it next through another of its tables.
        const auto retire = [&] {
            RetireLeftJournal(name);
            locks_.WriteJournalMarks(slots, 0);
        };
        content.reset();
        LeftJournal left = ReadJournalOfTables(name);
        const bool unchecked = !left.content && left.unchecked;
        content = std::move(unchecked ? left.unchecked : left.content);
        // It may hold another commit by now, of tables that these locks do not cover; who locks those will see to it.
        const bool covered =
            content && std::ranges::all_of(content->Tables(), [&](const std::string& table) {
                return std::ranges::any_of(tables, [&](const std::string& known) { return SameText(known, table); });
            });
        if (covered) {
            std::vector<std::unique_ptr<TDOVUDUEngineFile>> opened;
            const auto openFile = [&](const JournalFile& file) -> JournalTarget {
                const FileName path{Directory() + file.name, InMemory(), file.table, GetProperDatabaseName()};
                // A link could lead anywhere; it is looked at again once the file is open, lest it came meanwhile.
                const auto refuseLink = [&] {
                    if (IsLink(path)) {
                        RaiseDamagedJournal(WithDatabase(name));
                    }
                };
                refuseLink();
                if (TDOVUDUEngineFile* const own = OpenFileOfTables(file.name, caller)) {
                    return {.file = own};
                }
                if (!FileExists(path)) {
                    return {.gone = true};
                }
                auto target = std::make_unique<TDOVUDUEngineFile>();
                // Someone who has it alone found the journal when opening it.
                if (target->TryOpenFile(path, FileAccess::Shared)) {
                    return {};
                }
                refuseLink();
                return {.file = opened.emplace_back(std::move(target)).get()};
            };
            const auto open = [&](const JournalFile& file) {
                JournalTarget target = openFile(file);
                const FileName blobs = FilesOf(file.table, EngineManager().settings.extensions).blob;
                target.blobs = SameText(file.name, ExtractFileName(blobs.path));
                return target;
            };
            if (unchecked && !content->synced) {
                // A journal that was never synced is what a loss of power left of it, cut or in part as the file held
                // before: no damage, and nothing to put back with.
                retire();
            } else if (unchecked) {
                // Its commit wrote no table before the journal was on the disk: a journal damaged since is all that
                // tells what its tables lost. One that never reached the disk whole goes before its tables are let go,
                // since their next commits would make its tables look written by it; so does one whose commit stands
                // whole.
                switch (CommitBegan(*content, left.oneBit, open)) {
                    case JournalBegun::Yes: RaiseDamagedJournal(WithDatabase(name));
                    case JournalBegun::Whole:
                    case JournalBegun::No: retire(); break;
                    case JournalBegun::Unknown: break;
                }
            } else {
                // A later commit of its tables that stands is on the disk with this one whole (rule 4).
                switch (LaterCommitOf(*content, open)) {
                    case LaterCommit::Stands: retire(); break;
                    case LaterCommit::No:
                        if (dovudu::PutJournalBack(WithDatabase(name), *content, open)) {
                            retire();
                        }
                        break;
                    case LaterCommit::Unknown: break;
                }
            }
            putBack = true;
        }
    }
    relock();
    return putBack;
}

// A file that a table of this session has open is written through that table's own hold on it, which may be the
// only one there can be.
TDOVUDUEngineFile* LocalDatabaseManager::OpenFileOfTables(const std::string& name, TDOVUDUTableManager& caller) {
    std::vector<TDOVUDUTableManager*> tables{&caller};
    for (const auto& table : tables_) {
        tables.push_back(table.get());
    }
    for (TDOVUDUTableManager* table : tables) {
        TDOVUDUEngineFile* found = nullptr;
        table->ForEachOpenFile([&](TDOVUDUBufferedFile& file) {
            if (SameText(ExtractFileName(file.File().Name().path), name) &&
                SameText(ExtractFilePath(file.File().Name().path), Directory())) {
                found = &file.File();
            }
        });
        if (found) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace dovudu
