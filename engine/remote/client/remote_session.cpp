#include "engine/remote/client/remote_session.h"

#include "engine/base/scope_exit.h"
#include "engine/base/text/strings.h"

namespace dovudu {

RemoteSessionManager::RemoteSessionManager(RemoteLogin login, RemoteEvents events)
    : connection_(std::move(login), WithPasswordEvent(std::move(events))) {
    connection_.onNewSession = [this] {
        SettingsChanged();
        for (const std::string& password : passwords_)
            connection_.Call(REQUEST_ADDPASSWORD, password);
    };
    connection_.onTransactionsLost = [this](std::uint64_t session, const std::vector<int>& databases) {
        int lost = 0;
        for (const auto& database : Databases())
            lost += static_cast<RemoteDatabaseManager&>(*database).LoseTransaction(session, databases) ? 1 : 0;
        return lost;
    };
}

RemoteEvents RemoteSessionManager::WithPasswordEvent(RemoteEvents events) {
    events.onPassword = [this] { return onPassword && onPassword(); };
    return events;
}

void RemoteSessionManager::Open() {
    connection_.Open();
    SettingsChanged();
}

void RemoteSessionManager::SettingsChanged() {
    if (connection_.LoggedIn())
        connection_.Call(REQUEST_SESSIONPARAMS, Settings());
}

std::shared_ptr<TDOVUDUDatabaseManager> RemoteSessionManager::OpenDatabase(const std::string& databaseName,
                                                                           const std::string&,
                                                                           DatabaseOptions options) {
    for (const auto& database : Databases()) {
        if (SameText(database->Name(), databaseName))
            return database;
    }
    const auto database = std::make_shared<RemoteDatabaseManager>(*this, databaseName, options.keepTablesOpen);
    AddDatabase(database);
    return database;
}

void RemoteSessionManager::AddPassword(const std::string& password) {
    connection_.Call(REQUEST_ADDPASSWORD, password);
    passwords_.push_back(password);
}

void RemoteSessionManager::DeletePassword(const std::string& password) {
    connection_.Call(REQUEST_DELPASSWORD, password);
    std::erase(passwords_, password);
}

void RemoteSessionManager::DeleteAllPasswords() {
    connection_.Call(REQUEST_DELALLPASSWORDS);
    passwords_.clear();
}

RemoteDatabaseManager::RemoteDatabaseManager(RemoteSessionManager& session, const std::string& name,
                                             bool keepTablesOpen)
    : TDOVUDUDatabaseManager(session, name, {}), connection_(session.Connection()), keepTablesOpen_(keepTablesOpen) {
    Open();
}

RemoteDatabaseManager::~RemoteDatabaseManager() {
    if (transactionLost_)
        connection_.EndLostTransaction(false);
    if (connection_.IsCurrent(session_))
        connection_.Release(REQUEST_CLOSEDATADIR, id_);
}

bool RemoteDatabaseManager::LoseTransaction(std::uint64_t session, const std::vector<int>& databases) {
    transactionLost_ = session == session_ && std::ranges::count(databases, id_) > 0;
    return transactionLost_;
}

bool RemoteDatabaseManager::EndLostTransaction(bool commit) {
    if (!std::exchange(transactionLost_, false))
        return false;
    connection_.EndLostTransaction(commit);
    return true;
}

// The handle is taken for the session only once the server has given it.
void RemoteDatabaseManager::Open() {
    const std::uint64_t session = connection_.CurrentSession();
    std::tie(id_, readOnly_) = connection_.Call(REQUEST_OPENDATADIR, Name(), keepTablesOpen_);
    session_ = session;
}

int RemoteDatabaseManager::RemoteID() {
    if (!connection_.IsCurrent(session_))
        Open();
    return id_;
}

std::vector<std::string> RemoteDatabaseManager::ListTableNames() {
    return connection_.Call(REQUEST_GETTABLENAMES, RemoteID());
}

bool RemoteDatabaseManager::TableExists(const std::string& tableName, bool) {
    return connection_.Call(REQUEST_TABLEEXISTS, RemoteID(), tableName);
}

void RemoteDatabaseManager::StartTransaction(const std::vector<std::string>& tables) {
    connection_.Call(REQUEST_STARTTRANS, RemoteID(), tables);
}

// The transaction to commit was in the session that gave the handle; in a new one it would commit nothing.
void RemoteDatabaseManager::CommitTransaction(bool forceFlush, bool releaseLocks) {
    EndLostTransaction(true);
    connection_.CheckCurrent(session_);
    const ScopeFailure ended([this] { EndLostTransaction(false); });
    connection_.Call(REQUEST_COMMITTRANS, id_, releaseLocks, forceFlush);
}

// One that finds on its way that its transaction went with the session has ended it all the same, as a commit has.
void RemoteDatabaseManager::RollbackTransaction() {
    if (EndLostTransaction(false))
        return;
    const ScopeFailure ended([this] { EndLostTransaction(false); });
    connection_.Call(REQUEST_ROLLBACKTRANS, RemoteID());
}

bool RemoteDatabaseManager::Backup(const std::string& backupName, const std::string& description, int compression,
                                   const std::vector<std::string>& tables) {
    return connection_.Call(Reports(), REQUEST_BACKUP, RemoteID(), backupName, description,
                            static_cast<Byte>(compression), tables, onSteppedProgress != nullptr, onLog != nullptr);
}

bool RemoteDatabaseManager::Restore(const std::string& backupName, const std::vector<std::string>& tables) {
    return connection_.Call(Reports(), REQUEST_RESTORE, RemoteID(), backupName, tables, onSteppedProgress != nullptr,
                            onLog != nullptr);
}

std::optional<BackupHeader> RemoteDatabaseManager::BackupInfo(const std::string& backupName) {
    return connection_.Call(REQUEST_BACKUPINFO, RemoteID(), backupName);
}

}  // namespace dovudu
