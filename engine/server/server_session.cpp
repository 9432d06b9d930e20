/*
 * Holds what one client has open and guards its use. Databases, statements and cursors each sit in
 * a handle table, and a request's handle is turned into its object, or an error, before anything
 * is done with it. The storage manager calls back into the session for paths, rights and
 * passwords, which are answered from the server's configuration and the connected client. When the
 * server takes back a transaction, its database handle goes into a list that CheckTransactionKept
 * consults until the program has ended that transaction. Statements and cursors share ownership of
 * their database, while a statement's result cursor only points at rows it does not own.
 */
#include "engine/server/server_session.h"

#include "engine/base/os.h"
#include "engine/base/paths.h"
#include "engine/server/dispatcher.h"
#include "engine/server/server_connection.h"
#include "engine/storage/session/local_database_manager.h"

namespace dovudu {
namespace {

constexpr int kMaxHandles = 4096;

// Handles come from the client, so an unknown one is an invalid request. Callers get a reference
// and need no null test.
template <typename Table>
auto& Require(const Table& table, int handle) {
    auto* object = table.FindObject(handle);
    if (!object)
        RaiseError(DOVUDU_REMOTEINVREQUEST);
    return *object;
}

// An object is busy while a request that uses it waits for the client's answer to a callback.
// Using or freeing it then would pull it from under that request.
void CheckNotBusy(bool busy) {
    if (busy)
        RaiseError(DOVUDU_REMOTECALLBACKERR);
}

}  // namespace

TDOVUDUServerSession::TDOVUDUServerSession(const TDOVUDUServerConfiguration& configuration, std::string processName,
                                           bool onAdminPort)
    : uniqueId(OSCreateGUIDString()),
      processName(std::move(processName)),
      onAdminPort(onAdminPort),
      configuration_(configuration),
      databases_(kMaxHandles),
      statements_(kMaxHandles),
      cursors_(kMaxHandles) {
    manager_.name = "Server";
    // Of() reads this pointer back, and std::any gives it up only as exactly this type, so both
    // places must name the same one.
    manager_.callbackSessionObject = this;
    // An empty setting leaves the manager with the private directory it has by itself.
    if (const std::string folder = configuration.Config().tempDirectory; !folder.empty())
        manager_.SetPrivateDirectory(folder);
    // A session can be without a connection, and then there is nobody to ask: the answer is no.
    manager_.onPassword = [this] { return connection && connection->Ask(kPasswordCallback); };
    manager_.onGetPath = [this](const std::string& name, std::string& path) { path = PathOf(name); };
    manager_.onGetRights = [this](const std::string& name, Rights& rights) { rights = RightsOn(name); };
    manager_.onCheckRights = [this](const TDOVUDUDatabaseManager& database, int right) {
        CheckRight(database, DatabaseRight{right});
    };
}

// The handle is recorded, not the database, because the client's later commit or rollback names
// its database that way.
bool TDOVUDUServerSession::GiveBackTransactions() {
    bool any = false;
    databases_.ForEach([&](int handle, TDOVUDUDatabaseManager& database) {
        if (database.InTransaction()) {
            database.RollbackTransaction();
            lostTransactions_.push_back(handle);
            any = true;
        }
    });
    return any;
}

// Has three outcomes: no value lets the request go on, bytes are the finished reply to send in its
// place, and an exception refuses it.
std::optional<Bytes> TDOVUDUServerSession::CheckTransactionKept(const RequestInfo& request, ConstByteSpan data) {
    if (lostTransactions_.empty() || LeavesTablesAlone(request.Code()))
        return std::nullopt;
    // The database that a rollback or a commit is for, and which of the two it is.
    int database = 0;
    // Stays so for a request that ends no transaction, and for a statement handle that is not
    // found; both are refused at the end.
    StatementType ending = NO_STATEMENT;
    if (request.Code() == REQUEST_ROLLBACKTRANS.Code() || request.Code() == REQUEST_COMMITTRANS.Code()) {
        database = std::get<0>(Dispatcher::Parse<int>(data));
        ending = request.Code() == REQUEST_ROLLBACKTRANS.Code() ? ROLLBACK_TRANSACTION_STATEMENT
                                                                : COMMIT_TRANSACTION_STATEMENT;
    } else if (request.Code() == REQUEST_EXECUTESTMT.Code()) {
        // An SQL commit or rollback names only its statement, so the statement's database is
        // looked for among the open ones to get the handle. If that has been closed, `database`
        // stays 0.
        if (const auto* statement = statements_.FindObject(std::get<0>(Dispatcher::Parse<int>(data)))) {
            ending = statement->manager->Info().type;
            databases_.ForEach([&](int handle, const TDOVUDUDatabaseManager& each) {
                if (&each == statement->database.get())
                    database = handle;
            });
        }
    }
    const bool ends = ending == ROLLBACK_TRANSACTION_STATEMENT || ending == COMMIT_TRANSACTION_STATEMENT;
    // The erase runs for a commit as well as a rollback, and must stand before the last test. With
    // 3 and 5 lost, a commit on 3 leaves only 5 and is then refused below; a rollback on 5 empties
    // the list and is answered here.
    if (ends && std::erase(lostTransactions_, database) > 0 && ending == ROLLBACK_TRANSACTION_STATEMENT) {
        // The two forms of rollback have different replies: the plain request gets an empty one,
        // an executed statement gets its own information back.
        if (request.Code() != REQUEST_EXECUTESTMT.Code())
            return Bytes();
        const auto* statement = statements_.FindObject(std::get<0>(Dispatcher::Parse<int>(data)));
        return Pack(Execution{.info = statement->manager->Info()});
    }
    // A rollback of another database is let through, as a rollback is whenever it comes.
    if (ending == ROLLBACK_TRANSACTION_STATEMENT)
        return std::nullopt;
    // Reached by a commit, whose mark may just have been cleared, and by other requests that could
    // touch tables.
    RaiseError(kErrorTransactionLost, {.userName = userName});
}

// The order matters: a result cursor points at rows that belong to its statement, so cursors go
// before statements, and databases last.
void TDOVUDUServerSession::ReleaseAll() {
    cursors_.Clear();
    statements_.Clear();
    databases_.Clear();
}

// The pointer form of any_cast gives null for an empty or different content instead of throwing.
TDOVUDUServerSession* TDOVUDUServerSession::Of(const TDOVUDUSessionManager& manager) {
    const auto* session = std::any_cast<TDOVUDUServerSession*>(&manager.callbackSessionObject);
    return session ? *session : nullptr;
}

// A database that is not in the configuration gives no rights. The in-memory one gives all of
// them, as it belongs to the client alone.
Rights TDOVUDUServerSession::RightsOn(const std::string& databaseName) const {
    if (MemoryDirectory(databaseName))
        return kAllDatabaseRights;
    return configuration_.Read([&](const ServerData& data) {
        const auto* database = data.databases.Find(databaseName);
        return database ? database->RightsOfUser(userName) : 0;
    });
}

// The in-memory path is a digest of user and process, so the same pair finds the same tables from
// another session. Ann and ANN share one, as the name is put in upper case; the line break keeps
// "ab" with "c" apart from "a" with "bc".
std::string TDOVUDUServerSession::PathOf(const std::string& databaseName) const {
    if (MemoryDirectory(databaseName))
        return "/" + MD5DigestToString(MD5String(UpperCase(userName) + '\n' + processName)) + "/";
    const std::string path =
        configuration_.Read([&](const ServerData& data) { return data.databases.Get(databaseName).path; });
    // Any single right is enough to open the database; what may be done in it is left to
    // CheckRight.
    if (RightsOn(databaseName) == 0)
        RaiseError(DOVUDU_REMOTENOTAUTH, {.userName = userName, .databaseName = databaseName});
    return path;
}

void TDOVUDUServerSession::CheckRight(const TDOVUDUDatabaseManager& database, DatabaseRight right) const {
    if ((RightsOn(database.Name()) & RightsOf({right})) == 0)
        RaiseError(DOVUDU_REMOTENOTAUTH, {.userName = userName, .databaseName = database.Name()});
}

// A result set with no source table has rows of its own and needs no right. One that still reads
// its source table is checked like the table.
void TDOVUDUServerSession::CheckRight(const TDOVUDUCursor& cursor, DatabaseRight right) const {
    const bool ownRows = cursor.Mode().resultSet && !cursor.Mode().sourceTable;
    if (!ownRows)
        CheckRight(cursor.DatabaseManager(), right);
}

int TDOVUDUServerSession::OpenDatabase(const std::string& name, bool keepTablesOpen) {
    const std::string bare = RemoveAllBS(name);
    // PathOf raises for a user without rights before the manager is called, so nothing is opened
    // for them. The bare name is used for path and rights alike, so both are about the same
    // database.
    auto database = manager_.OpenDatabase(bare, PathOf(bare), {.keepTablesOpen = keepTablesOpen, .compareNames = true});
    database->serverRights = RightsOn(bare);
    return databases_.AddObject(std::move(database));
}

TDOVUDUDatabaseManager& TDOVUDUServerSession::Database(int handle) const {
    return Require(databases_, handle);
}

// Closing a database ends its transaction, whether the server still had it or not.
void TDOVUDUServerSession::CloseDatabase(int handle) {
    // Checked first, so that an unknown handle raises and changes nothing.
    Require(databases_, handle);
    databases_.RemoveObject(handle);
    // Without this the lost mark would outlive its database, and go on refusing requests for a
    // transaction that can no longer be ended.
    std::erase(lostTransactions_, handle);
}

// With 2 in a transaction and 4 lost, the client sees 2 and 4, while InTransaction counts only 2.
std::vector<int> TDOVUDUServerSession::DatabasesInTransaction(bool withLost) const {
    std::vector<int> handles;
    databases_.ForEach([&](int handle, const TDOVUDUDatabaseManager& database) {
        if (database.InTransaction() || (withLost && std::ranges::count(lostTransactions_, handle) > 0))
            handles.push_back(handle);
    });
    return handles;
}

// The shared pointer keeps the database alive for the cursor even after its handle has been
// closed.
int TDOVUDUServerSession::CreateCursor(int database) {
    auto entry = std::make_unique<Cursor>(
        Cursor{Database(database).shared_from_this(), TDOVUDUCursor::Create(Database(database))});
    entry->cursor = entry->own.get();
    return cursors_.AddObject(std::move(entry));
}

// `evenIfBusy` passes over the busy test, but an unknown handle still raises.
TDOVUDUServerSession::Cursor& TDOVUDUServerSession::CursorOf(int handle, bool evenIfBusy) const {
    Cursor& cursor = Require(cursors_, handle);
    CheckNotBusy(cursor.busy && !evenIfBusy);
    return cursor;
}

// A statement's result has no cursor of its own and is left alone here: it goes with its
// statement, or when SetResult replaces it.
void TDOVUDUServerSession::FreeCursor(int handle) {
    if (CursorOf(handle).own)
        cursors_.RemoveObject(handle);
}

int TDOVUDUServerSession::CreateStatement(int database) {
    return statements_.AddObject(std::make_unique<Statement>(
        Statement{Database(database).shared_from_this(), CreateStatementManager(Database(database))}));
}

// A statement counts as busy while its result does, since running or freeing it would replace the
// rows in use. A `result` of 0 means there is none to test.
TDOVUDUServerSession::Statement& TDOVUDUServerSession::StatementOf(int handle) const {
    Statement& statement = Require(statements_, handle);
    CheckNotBusy(statement.busy || (statement.result != 0 && Require(cursors_, statement.result).busy));
    return statement;
}

// The old handle is dropped and set to 0 before a new one is made, so it never stays behind in the
// statement. The new entry leaves `own` null, because the rows are not the cursor's to free.
void TDOVUDUServerSession::SetResult(Statement& statement, TDOVUDUCursor* rows) {
    cursors_.RemoveObject(std::exchange(statement.result, 0));
    if (rows)
        statement.result =
            cursors_.AddObject(std::make_unique<Cursor>(Cursor{.database = statement.database, .cursor = rows}));
}

// StatementOf raises for a busy statement before anything is freed. The result's cursor goes
// first, as it points at the statement's rows.
void TDOVUDUServerSession::FreeStatement(int handle) {
    SetResult(StatementOf(handle), nullptr);
    statements_.RemoveObject(handle);
}

// PathOf must still give the path the tables were made under, so the user name has to be the same
// as then. A separate manager is used, which leaves the session's own handles out of it.
void TDOVUDUServerSession::RemoveMemoryTables() const {
    const std::string name(kMemoryDatabase);
    LocalSessionManager sweeper;
    const auto memory = sweeper.OpenLocalDatabase(name, PathOf(name));
    for (const std::string& table : memory->ListTableNames())
        memory->DeleteTable(table);
}

}  // namespace dovudu
