#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/files/journal.h"
#include "engine/storage/locks/lock_manager.h"
#include "engine/storage/session/database_manager.h"
#include "engine/storage/table/table_manager.h"

namespace dovudu {

// The names of a table's three files.
struct TableFiles {
    FileName data;
    FileName index;
    FileName blob;
};

class LocalDatabaseManager;

// Raises DOVUDU_OSEACCES for a name that a table is not given, since it has the form of a swap's files
// (IsSwapTableName), unless the database gave it for one (GetTempTableName).
void RefuseSwapName(const LocalDatabaseManager& database, const std::string& name);

// A folder of tables, or the in-memory database, with the tables of it that the session has open.
class LocalDatabaseManager final : public TDOVUDUDatabaseManager {
public:
    LocalDatabaseManager(LocalSessionManager& session, const std::string& name, std::string directory,
                         bool keepTablesOpen);
    ~LocalDatabaseManager() override;

    LocalSessionManager& LocalSession() const { return static_cast<LocalSessionManager&>(Session()); }
    TDOVUDUDatabaseLockManager& Locks() { return locks_; }
    bool ReadOnly() const override { return locks_.ReadOnly(); }

    std::vector<std::string> ListTableNames() override;
    bool TableExists(const std::string& tableName, bool isTemporary = false) override;
    TableFiles FilesOf(const std::string& tableName, const FileExtensions& extensions) const;
    // A name for a new table that no other session or workstation gets, the stem and digits. Create the table through
    // this database. `beforeMaking` is given each name that is tried, before anything of that name is made.
    std::string GetTempTableName(std::string_view stem = {},
                                 const std::function<void(const std::string&)>& beforeMaking = {});
    // Gives such a name up when no table was created under it through CreateTable.
    void ForgetTempTableName(const std::string& tableName) noexcept;
    // Whether GetTempTableName gave this name, and it has not been given up.
    bool IsReserved(const std::string& tableName) const;

    // Each open or create is one use of the table, which CloseTable ends. A conflict between an exclusive and any
    // other use raises DOVUDU_OSEACCES.
    TDOVUDUTableManager& OpenTable(const std::string& tableName, const TableOpenOptions& options = {});
    // Replaces a table that nobody uses, and opens the new one exclusively. The structure is complete and verified.
    // A temporary table that is not `leftOpen` survives this first use, to be opened as temporary later. A table of a
    // folder whose name is free may be made `beside` it, to be there for others, whole and on the disk, once it is put
    // in place (TDOVUDUTableManager::PutInPlace) or closed; its name is held meanwhile (HoldName, table_swap.h), and a
    // name that another holds, or a table that is there, is refused with DOVUDU_TABLEEXISTS.
    TDOVUDUTableManager& CreateTable(const std::string& tableName, const TableStructure& structure,
                                     TableOpenOptions options = {}, bool leftOpen = false, bool beside = false);
    // Raises when an exclusive table's changes cannot be written; the use has ended all the same.
    void CloseTable(TDOVUDUTableManager& table);

    // These need a table that nobody uses, and a name that is free. They hold the names, and are renamings with a
    // record as a swap of the table's files is (table_swap.h): a deleted table's files take names of the swap's own
    // before they go, and a renamed table's data file takes one on its way. A kill or a loss of power leaves the table
    // whole under one of its names, or gone, and the next to look at either name finishes it. A failed renaming
    // leaves the old names. The folder is synced when they are done: they stand after a loss of power. A renaming
    // onto a table's name, or one that another change is taking, is refused as existing (DOVUDU_TABLEEXISTS).
    void DeleteTable(const std::string& tableName);
    void RenameTable(const std::string& tableName, const std::string& newTableName);
    // Closes a table that is only kept open; raises DOVUDU_OSEACCES when it is in use or the database is read-only.
    void ReleaseTable(const std::string& tableName);

    void StartTransaction(const std::vector<std::string>& tables = {}) override;
    void CommitTransaction(bool forceFlush = true, bool releaseLocks = true) override;
    void RollbackTransaction() override;
    bool InTransaction() const override { return transaction_ != Transaction::None; }

    // The journal of this session's commits; none where nothing is written, nothing outlives the process, or the
    // engine's settings leave journals out.
    CommitJournal* Journal();
    // Puts back every journal that a dead writer left with this table among its tables, each judged once with what
    // all its tables show. The caller holds a lock of the table, or has it alone; it is given up and taken again
    // meanwhile. Answers whether anything was put back. Raises DOVUDU_OSEACCES where one stays live, another of its
    // tables being had alone elsewhere, and DOVUDU_HEADERCORRUPT for a damaged one.
    bool RecoverJournals(TDOVUDUTableManager& table);
    // The same for a table about to be made, or to take this name, before any of its files is touched: a journal left
    // with a table of its name among its tables is put back into the others and retired, so that nothing of it goes
    // into the new table.
    void SettleJournalsOf(TDOVUDUTableManager& table);
    // The same by name, for a table whose files a structure change is about to change, replace, rename or delete,
    // where it does not open the table alone (which settles them too): no journal is judged without a table of it.
    void SettleJournalsOf(const std::string& tableName);
    // Puts every journal of the folder on the disk as its writer has left it, the sessions' that are open too, for a
    // table about to be made or given new files: a journal retired without a sync could otherwise be found live after
    // a loss of power, and be put back into it.
    void SyncJournals();

    bool Backup(const std::string& backupName, const std::string& description, int compression,
                const std::vector<std::string>& tables) override;
    bool Restore(const std::string& backupName, const std::vector<std::string>& tables) override;
    std::optional<BackupHeader> BackupInfo(const std::string& backupName) override;

private:
    enum class Transaction { None, Restricted, Unrestricted };

    TDOVUDUTableManager* FindTable(const std::string& tableName) const;
    void CloseIfUnused(TDOVUDUTableManager& table);
    void Remove(TDOVUDUTableManager& table);

    void StartRestrictedTransaction(const std::vector<std::string>& tables);
    void StartUnrestrictedTransaction();
    void WriteTransaction(bool forceFlush);
    void EndTransaction() noexcept;
    void CloseUnusedTables();
    void TransactionTrigger(TransactionTriggerType type, const std::vector<std::string>& tables = {});
    bool PutJournalsBack(TDOVUDUTableManager& table);
    bool SettleLeftJournal(const std::string& root, const std::string& tableName, TDOVUDUTableManager& caller,
                           std::vector<std::string>& settled);
    std::string OwnRoot() const;
    bool PutJournalBack(const FileName& name, TDOVUDUTableManager& caller);
    LeftJournal ReadJournalOfTables(const FileName& name);
    FileName WithDatabase(FileName name) const;
    TDOVUDUEngineFile* OpenFileOfTables(const std::string& name, TDOVUDUTableManager& caller);

    bool keepTablesOpen_;
    TDOVUDUDatabaseLockManager locks_;
    // Tables that close write through it.
    std::unique_ptr<CommitJournal> journal_;
    std::vector<std::unique_ptr<TDOVUDUTableManager>> tables_;
    std::vector<std::string> reservedNames_;
    Transaction transaction_ = Transaction::None;
};

}  // namespace dovudu
