#pragma once

#include "engine/remote/client/connection.h"
#include "engine/storage/session/database_manager.h"
#include "engine/storage/session/session_manager.h"

namespace dovudu {

// A session that works through a server.
class RemoteSessionManager final : public TDOVUDUSessionManager {
public:
    RemoteSessionManager(RemoteLogin login, RemoteEvents events);

    RemoteConnection& Connection() { return connection_; }
    // Connects, logs in and sends the settings.
    void Open();

    bool IsRemote() const override { return true; }
    // The server knows the database by its name; the path is not used.
    std::shared_ptr<TDOVUDUDatabaseManager> OpenDatabase(const std::string& databaseName, const std::string& path,
                                                         DatabaseOptions options = {}) override;
    void AddPassword(const std::string& password) override;
    void DeletePassword(const std::string& password) override;
    void DeleteAllPasswords() override;

private:
    RemoteEvents WithPasswordEvent(RemoteEvents events);
    void SettingsChanged() override;

    RemoteConnection connection_;
    std::vector<std::string> passwords_;  // for a new session, when the server has ended the old one
};

// A database of a server. Backup files lie in the database's own folder there.
class RemoteDatabaseManager final : public TDOVUDUDatabaseManager {
public:
    RemoteDatabaseManager(RemoteSessionManager& session, const std::string& name, bool keepTablesOpen);
    ~RemoteDatabaseManager() override;

    RemoteConnection& Connection() const { return connection_; }
    // The server's handle, in the current session: a database of a session that the server has ended is opened again
    // in the new one.
    int RemoteID();

    bool ReadOnly() const override { return readOnly_; }
    std::vector<std::string> ListTableNames() override;
    bool TableExists(const std::string& tableName, bool isTemporary = false) override;

    void StartTransaction(const std::vector<std::string>& tables = {}) override;
    void CommitTransaction(bool forceFlush = true, bool releaseLocks = true) override;
    void RollbackTransaction() override;
    // Also one that went with a session that the server ended, until it is rolled back or committed.
    bool InTransaction() const override {
        return transactionLost_ || (connection_.IsCurrent(session_) && connection_.InTransaction(id_));
    }
    // Ends a transaction that went with an ended session: nothing is left to roll back, and a commit raises
    // kErrorSessionEnded. False when the transaction, if any, is the server's.
    bool EndLostTransaction(bool commit);
    // Marks the transaction lost where this database had one in that session.
    bool LoseTransaction(std::uint64_t session, const std::vector<int>& databases);

    bool Backup(const std::string& backupName, const std::string& description, int compression,
                const std::vector<std::string>& tables) override;
    bool Restore(const std::string& backupName, const std::vector<std::string>& tables) override;
    std::optional<BackupHeader> BackupInfo(const std::string& backupName) override;

private:
    StatementEvents Reports() const { return {.onSteppedProgress = onSteppedProgress, .onLog = onLog}; }
    void Open();

    RemoteConnection& connection_;
    const bool keepTablesOpen_;
    std::uint64_t session_ = 0;
    int id_ = 0;
    bool readOnly_ = false;
    bool transactionLost_ = false;
};

}  // namespace dovudu
