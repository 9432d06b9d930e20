// The transactions of a local database.
//
// 1. A transaction holds the transaction byte of each of its tables from its start to its end, so that nobody else
//    writes them. The bytes are taken all at once or in ascending order of table ID, so two starts cannot deadlock.
// 2. Its changes live only in the caches. A rollback drops them.
// 3. A commit holds the write locks of all changed tables, from its first write until all is written or put back.
//    Nobody ever sees a part of it.
// 4. What a commit overwrites is in its journal before the first write, and its tables are marked in the lock file
//    meanwhile; a commit that dies halfway is put back by the next who locks one of its tables, before that one reads
//    or writes it (engine/storage/locks/journal_marks.h).

#include <algorithm>

#include "engine/base/scope_exit.h"
#include "engine/storage/files/atomic_write.h"
#include "engine/storage/locks/journal_marks.h"
#include "engine/storage/session/local_database_manager.h"

namespace dovudu {

void LocalDatabaseManager::StartTransaction(const std::vector<std::string>& tables) {
    if (ReadOnly() || InTransaction()) {
        return;
    }
    const ScopeFailure undo([&] {
        EndTransaction();
        CloseUnusedTables();
    });
    if (tables.empty()) {
        StartUnrestrictedTransaction();
    } else {
        StartRestrictedTransaction(tables);
    }
    TransactionTrigger(TransactionTriggerType::Start, tables);
}

void LocalDatabaseManager::StartUnrestrictedTransaction() {
    locks_.TransLockDatabase();
    transaction_ = Transaction::Unrestricted;
    for (const auto& table : tables_) {
        // A query's result is not part of the database: a rollback must not take its rows away.
        if (!(table->ResultSet() && table->Exclusive())) {
            table->StartTransaction();
        }
    }
}

void LocalDatabaseManager::StartRestrictedTransaction(const std::vector<std::string>& names) {
    std::vector<TDOVUDUTableManager*> tables;
    for (const std::string& name : names) {
        // It is the transaction that keeps the table open, not a use.
        TDOVUDUTableManager& table = OpenTable(name, {.systemOpen = true});
        --table.useCount_;
        tables.push_back(&table);
    }
    std::ranges::sort(tables, {}, [](auto* table) { return table->slot_ ? table->slot_->TableID() : 0; });
    transaction_ = Transaction::Restricted;
    std::ranges::for_each(tables, &TDOVUDUTableManager::StartTransaction);
}

void LocalDatabaseManager::CommitTransaction(bool forceFlush, bool releaseLocks) {
    if (!InTransaction()) {
        return;
    }
    WriteTransaction(forceFlush || Session().Settings().forceBufferFlush);
    if (releaseLocks) {
        EndTransaction();
        CloseUnusedTables();
        TransactionTrigger(TransactionTriggerType::Commit);
    }
}

void LocalDatabaseManager::WriteTransaction(bool forceFlush) {
    std::vector<TDOVUDUTableManager*> changed;
    std::vector<TDOVUDUTableLockManager*> slots;
    std::vector<TDOVUDUTableManager*> slotted;  // the tables of `slots`, in their order
    for (const auto& table : tables_) {
        if (table->InTransaction() && table->HasChanges()) {
            changed.push_back(table.get());
            if (table->slot_) {
                slots.push_back(table->slot_);
                slotted.push_back(table.get());
            }
        }
    }
    const ScopeExit unlock([&] {
        locks_.TransWriteUnlockDatabase();
        std::ranges::for_each(slots, &TDOVUDUTableLockManager::WriteUnlock);
    });
    if (transaction_ == Transaction::Restricted) {
        locks_.WriteLockTables(slots);
    } else if (!slots.empty()) {
        locks_.TransWriteLockDatabase();
    }
    // The marks are read together, and a table whose mark is set is settled before anything is written.
    const std::vector<std::uint64_t> marked = locks_.JournalMarks(slots);
    for (std::size_t i = 0; i < slotted.size(); ++i) {
        if (marked[i] != 0) {
            slotted[i]->SettleDeadWriter();
        }
    }
    TableJournalMarks marks(locks_, slots, slots.size() == changed.size());
    AtomicWrite write(Journal(), &marks);
    for (TDOVUDUTableManager* table : changed) {
        table->WriteChanges(write);
    }
    write.Complete(forceFlush || std::ranges::any_of(changed, &TDOVUDUTableManager::GoesToTheDisk));
    std::ranges::for_each(changed, &TDOVUDUTableManager::ChangesWritten);
    // Written, the changes are the tables' own, so nothing of them is written again; but should the lock file, or a
    // file of the tables, have gone meanwhile, the commit is not acknowledged (CheckLockFile, CheckFilesWritten).
    std::ranges::for_each(changed, &TDOVUDUTableManager::CheckFilesWritten);
    if (!slots.empty()) {
        locks_.CheckLockFile();
    }
}

void LocalDatabaseManager::RollbackTransaction() {
    if (InTransaction()) {
        EndTransaction();
        CloseUnusedTables();
        TransactionTrigger(TransactionTriggerType::Rollback);
    }
}

void LocalDatabaseManager::EndTransaction() noexcept {
    for (const auto& table : tables_) {
        table->EndTransaction();
    }
    locks_.TransUnlockDatabase();
    transaction_ = Transaction::None;
}

void LocalDatabaseManager::CloseUnusedTables() {
    for (std::size_t i = tables_.size(); i-- > 0;) {
        CloseIfUnused(*tables_[i]);
    }
}

void LocalDatabaseManager::TransactionTrigger(TransactionTriggerType type, const std::vector<std::string>& tables) {
    if (!suppressTriggers) {
        Session().Notify(EngineManager().hooks.onTransactionTrigger, type, *this, tables);
    }
}

}  // namespace dovudu
