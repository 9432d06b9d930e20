#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/events.h"
#include "engine/storage/session/session_manager.h"

namespace dovudu {

// What a server may allow a user in a database; the numbers are bit positions in a set of rights.
enum class DatabaseRight { Read, Insert, Update, Delete, Create, Alter, Drop, Rename, Maintain, Backup, Restore };

// What the beginning of a backup file says.
struct BackupHeader {
    std::string description;
    double dateTime = 0;
    std::vector<std::string> tables;
};

// One open database of one session, and the only place where a transaction starts and ends. It is a folder
// (LocalDatabaseManager) or a database of a server. Cursors and statements keep it open through shared_from_this().
class TDOVUDUDatabaseManager : public std::enable_shared_from_this<TDOVUDUDatabaseManager> {
public:
    virtual ~TDOVUDUDatabaseManager() = default;
    TDOVUDUDatabaseManager(const TDOVUDUDatabaseManager&) = delete;
    TDOVUDUDatabaseManager& operator=(const TDOVUDUDatabaseManager&) = delete;

    bool suppressTriggers = false;
    std::uint32_t serverRights = 0;
    // For the layer above to find its own object in a trigger.
    std::any callbackDatabaseObject;
    // Backup and restore report to these.
    TDOVUDUSteppedProgressEvent onSteppedProgress;
    TDOVUDULogEvent onLog;

    TDOVUDUSessionManager& Session() const { return session_; }
    bool IsRemote() const { return session_.IsRemote(); }
    const std::string& Name() const { return name_; }
    // With a separator at its end; empty for a remote database and for "Memory" opened without a path.
    const std::string& Directory() const { return directory_; }
    bool InMemory() const { return inMemory_; }
    // What messages call it: the name on a server, else the folder.
    std::string GetProperDatabaseName() const;

    // The path of a file to import, export, back up to or restore from. A server's client gets only the database's own
    // folder, and none of the engine's files in it: naming one raises DOVUDU_OSEACCES.
    std::string UserFileName(const std::string& name) const;

    // Another database of the session: "Memory" or a folder; on a server, a database's name. None is this one.
    std::shared_ptr<TDOVUDUDatabaseManager> OpenOther(std::string_view location);
    // Raises when the user of a server lacks the right in this database.
    void CheckRight(DatabaseRight right);

    virtual bool ReadOnly() const = 0;
    // Raises DOVUDU_OSEACCES, naming the table, in a read-only database.
    void CheckNotReadOnly(const std::string& tableName) const;

    virtual std::vector<std::string> ListTableNames() = 0;
    // The name may have a folder and the data extension.
    virtual bool TableExists(const std::string& tableName, bool isTemporary = false) = 0;

    // With table names, a transaction covers and locks just those; without, the whole database. Starting inside a
    // transaction, ending outside one, and all three in a read-only database do nothing.
    virtual void StartTransaction(const std::vector<std::string>& tables = {}) = 0;
    // Writes all the changes or, raising, none; the transaction then stays open. Without `releaseLocks` it also goes
    // on after a success, and a rollback drops only what follows.
    virtual void CommitTransaction(bool forceFlush = true, bool releaseLocks = true) = 0;
    virtual void RollbackTransaction() = 0;
    virtual bool InTransaction() const = 0;
    // Commits an open transaction; maintenance begins with this.
    void CheckTransaction();

    // A failure is logged. When it is one to read or write (a full disk, a backup that is cut off) it is also raised;
    // otherwise the result is false. A failed backup leaves no file; a failed restore leaves each table either
    // restored or as it was. `compression` is a level from 0 to 9.
    virtual bool Backup(const std::string& backupName, const std::string& description, int compression,
                        const std::vector<std::string>& tables) = 0;
    virtual bool Restore(const std::string& backupName, const std::vector<std::string>& tables) = 0;
    // None for a file that is no backup.
    virtual std::optional<BackupHeader> BackupInfo(const std::string& backupName) = 0;

protected:
    TDOVUDUDatabaseManager(TDOVUDUSessionManager& session, const std::string& name, std::string directory);

private:
    TDOVUDUSessionManager& session_;
    std::string name_;
    std::string directory_;
    bool inMemory_;
};

// A table's name as the engine keeps it: without folder and data extension, and at most 60 characters.
std::string BareTableName(std::string_view name);

}  // namespace dovudu
