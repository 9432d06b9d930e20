// The journals of commits that died: finding them, and putting them back under the locks of their tables.
//
// 1. A journal is looked for by whoever takes a lock of a table without knowing what it holds: when opening it, and
//    when its update stamp has moved. A live writer holds the write locks of all the tables it writes; so a live
//    journal that names a table whose lock this session holds is one whose writer died.
// 2. It is put back under the write locks of all its tables, which keep out both readers and others who found it.
//    Whoever gets them reads it again, since the one before may have finished it. Then it is retired, and stays for
//    a session to take as its own.

#include <algorithm>

#include "engine/base/paths.h"
#include "engine/base/scope_exit.h"
#include "engine/base/text/strings.h"
#include "engine/storage/session/local_database_manager.h"

namespace dovudu {

CommitJournal* LocalDatabaseManager::Journal() {
    if (ReadOnly() || InMemory()) {
        return nullptr;
    }
    if (!journal_) {
        journal_ = std::make_unique<CommitJournal>(Directory(), InMemory());
    }
    return journal_.get();
}

bool LocalDatabaseManager::RecoverJournals(TDOVUDUTableManager& table) {
    if (ReadOnly() || InMemory()) {
        return false;
    }
    bool putBack = false;
    for (const std::string& root : GetFileNames(Directory(), InMemory(), kJournalExtension)) {
        if (journal_ && SameText(root, journal_->Root())) {
            continue;
        }
        const FileName name{Directory() + root + std::string(kJournalExtension), InMemory()};
        const LeftJournal left = ReadLeftJournal(name);
        if (left.content && left.content->Names(table.TableName())) {
            putBack |= PutJournalBack(name, table);
        }
    }
    return putBack;
}

bool LocalDatabaseManager::PutJournalBack(const FileName& name, TDOVUDUTableManager& caller) {
    std::optional<JournalContent> content = ReadLeftJournal(name).content;
    if (!content) {
        return false;
    }
    const std::vector<std::string> tables = content->Tables();
    std::vector<TDOVUDUTableLockManager*> locked;
    std::vector<TDOVUDUTableLockManager*> readers;
    for (const std::string& table : tables) {
        TDOVUDUTableLockManager& slot = locks_.AddTable(table);
        if (slot.WriteLocked()) {
            continue;
        }
        // This session's own read lock would keep its write lock out.
        if (slot.ReadLocked()) {
            readers.push_back(&slot);
            slot.ReadUnlock();
        }
        locked.push_back(&slot);
    }
    bool putBack = false;
    {
        const ScopeExit unlock([&] { std::ranges::for_each(locked, &TDOVUDUTableLockManager::WriteUnlock); });
        locks_.WriteLockTables(locked);
        content = ReadLeftJournal(name).content;
        // It may hold another commit by now, of tables that these locks do not cover; who locks those will see to it.
        const bool covered =
            content && std::ranges::all_of(content->Tables(), [&](const std::string& table) {
                return std::ranges::any_of(tables, [&](const std::string& known) { return SameText(known, table); });
            });
        if (covered) {
            std::vector<std::unique_ptr<TDOVUDUEngineFile>> opened;
            const auto open = [&](const JournalFile& file) -> JournalTarget {
                if (TDOVUDUEngineFile* const own = OpenFileOfTables(file.name, caller)) {
                    return {.file = own};
                }
                const FileName path{Directory() + file.name, InMemory(), file.table, GetProperDatabaseName()};
                if (!FileExists(path)) {
                    return {.gone = true};
                }
                auto target = std::make_unique<TDOVUDUEngineFile>();
                // Someone who has it alone found the journal when opening it.
                if (target->TryOpenFile(path, FileAccess::Shared)) {
                    return {};
                }
                return {.file = opened.emplace_back(std::move(target)).get()};
            };
            if (dovudu::PutJournalBack(*content, open)) {
                RetireLeftJournal(name);
            }
            putBack = true;
        }
    }
    for (TDOVUDUTableLockManager* slot : readers) {
        slot->ReadLock();
    }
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
