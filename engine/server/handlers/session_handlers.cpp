// Connecting, passwords, databases, transactions and backups.

#include "engine/base/scope_exit.h"
#include "engine/server/server_connection.h"

namespace dovudu {
namespace {

using Text = const std::string&;

// For what must not happen under the feet of a request that is waiting for its callback's answer.
TDOVUDUDatabaseManager& IdleDatabase(const Caller& caller, int handle) {
    // A client can send requests while it answers a callback, and the outer request is then still
    // at work on the same session. Such a request is refused before its handle is even looked up.
    if (caller.connection->InsideCallback())
        RaiseError(DOVUDU_REMOTECALLBACKERR);
    return caller.Session().Database(handle);
}

// Runs work that takes long, with the client's progress and log events bound to the database. The
// idle check comes first, because the callbacks sit in the database object itself and a nested run
// would replace and then clear those of the outer one.
template <typename Work>
bool Reporting(const Caller& caller, int handle, DatabaseRight right, WantedEvents wanted, const Work& work) {
    TDOVUDUDatabaseManager& database = IdleDatabase(caller, handle);
    caller.Session().CheckRight(database, right);
    const StatementEvents events = caller.connection->EventsFor(wanted);
    database.onSteppedProgress = events.onSteppedProgress;
    database.onLog = events.onLog;
    // The database outlives the request. Clearing both on the way out, also when the work throws,
    // keeps a later operation from reporting to a caller that is gone.
    const ScopeExit unbind([&] {
        database.onSteppedProgress = nullptr;
        database.onLog = nullptr;
    });
    return work(database);
}

// Takes the list by value and changes that copy in place, so the names in the request stay as
// sent.
Names BareNames(Names tables) {
    std::ranges::transform(tables, tables.begin(), BareTableName);
    return tables;
}

// Connecting, reconnecting and logging in are the connection's own business. The rest act on the
// caller's session, so they reach no other client's passwords or settings.
void AddLoginHandlers(Dispatcher& table) {
    table.On(REQUEST_CONNECTPARAMS, [](const Caller& caller, std::int64_t version, const ClientIdentity& client) {
        return caller.connection->Connect(version, client);
    });
    table.On(REQUEST_RECONNECT, [](const Caller& caller, std::int64_t version, int id, const ClientIdentity& client,
                                   Text uniqueId) { caller.connection->Reconnect(version, id, client, uniqueId); });
    table.On(REQUEST_LOGIN, [](const Caller& caller, int, const Bytes& block) { caller.connection->Login(block); });
    table.On(REQUEST_SESSIONPARAMS, [](const Caller& caller, const SessionSettings& settings) {
        caller.Session().Manager().SetSettings(settings);
    });
    table.On(REQUEST_ADDPASSWORD,
             [](const Caller& caller, Text password) { caller.Session().Manager().AddPassword(password); });
    table.On(REQUEST_DELPASSWORD,
             [](const Caller& caller, Text password) { caller.Session().Manager().DeletePassword(password); });
    table.On(REQUEST_DELALLPASSWORDS, [](const Caller& caller) { caller.Session().Manager().DeleteAllPasswords(); });
    // Only the caller's own, whatever computer it names.
    table.On(REQUEST_DELALLMEMTABLES, [](const Caller& caller, Text) { caller.Session().RemoveMemoryTables(); });
}

void AddDatabaseHandlers(Dispatcher& table) {
    table.On(REQUEST_OPENDATADIR, [](const Caller& caller, Text name, bool keepTablesOpen) {
        // Handle and read-only flag go back together, which saves the client a second request.
        const int handle = caller.Session().OpenDatabase(name, keepTablesOpen);
        return std::tuple(handle, caller.Session().Database(handle).ReadOnly());
    });
    table.On(REQUEST_CLOSEDATADIR, [](const Caller& caller, int handle) {
        // Called only for its check; the closing itself goes by handle.
        IdleDatabase(caller, handle);
        caller.Session().CloseDatabase(handle);
    });
    // Listing tables, like the test for one below, changes nothing, so it does not go through
    // IdleDatabase and can also be asked from within a callback.
    table.On(REQUEST_GETTABLENAMES,
             [](const Caller& caller, int handle) { return caller.Session().Database(handle).ListTableNames(); });
    table.On(REQUEST_TABLEEXISTS, [](const Caller& caller, int handle, Text name) {
        return caller.Session().Database(handle).TableExists(BareTableName(name));
    });
    // Starting, committing and rolling back all need an idle database. Inside a callback they
    // would change the transaction that the waiting request is working in.
    table.On(REQUEST_STARTTRANS, [](const Caller& caller, int handle, const Names& tables) {
        IdleDatabase(caller, handle).StartTransaction(BareNames(tables));
    });
    table.On(REQUEST_COMMITTRANS, [](const Caller& caller, int handle, bool releaseLocks, bool forceFlush) {
        // The request sends releaseLocks first, while CommitTransaction takes forceFlush first.
        // Both are bool, so the compiler would not notice if they were swapped.
        IdleDatabase(caller, handle).CommitTransaction(forceFlush, releaseLocks);
    });
    table.On(REQUEST_ROLLBACKTRANS,
             [](const Caller& caller, int handle) { IdleDatabase(caller, handle).RollbackTransaction(); });
}

// Backup and restore go through Reporting, each with a right of its own, and turn the client's two
// flags into the events to bind. File names pass through UserFileName and table names through
// BareNames before the database gets them.
void AddBackupHandlers(Dispatcher& table) {
    table.On(REQUEST_BACKUP, [](const Caller& caller, int handle, Text name, Text description, int compression,
                                const Names& tables, bool progress, bool log) {
        return Reporting(
            caller, handle, DatabaseRight::Backup, {.steppedProgress = progress, .log = log}, [&](auto& database) {
                return database.Backup(database.UserFileName(name), description, compression, BareNames(tables));
            });
    });
    table.On(REQUEST_RESTORE,
             [](const Caller& caller, int handle, Text name, const Names& tables, bool progress, bool log) {
                 return Reporting(
                     caller, handle, DatabaseRight::Restore, {.steppedProgress = progress, .log = log},
                     [&](auto& database) { return database.Restore(database.UserFileName(name), BareNames(tables)); });
             });
    table.On(REQUEST_BACKUPINFO, [](const Caller& caller, int handle, Text name) {
        TDOVUDUDatabaseManager& database = caller.Session().Database(handle);
        // Reading about a backup asks only the right to read. It binds no events, so it does
        // without Reporting and is not refused inside a callback.
        caller.Session().CheckRight(database, DatabaseRight::Read);
        return database.BackupInfo(database.UserFileName(name));
    });
}

}  // namespace

void AddSessionHandlers(Dispatcher& table) {
    AddLoginHandlers(table);
    AddDatabaseHandlers(table);
    AddBackupHandlers(table);
}

}  // namespace dovudu
