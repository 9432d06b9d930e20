#pragma once

#include <any>
#include <chrono>
#include <memory>
#include <mutex>

#include "engine/base/handle_table.h"
#include "engine/remote/protocol/statement_requests.h"
#include "engine/server/configuration.h"
#include "engine/storage/session/database_manager.h"

namespace dovudu {

class ServerConnection;

// What a client has open on the server. It outlives a connection, so that the client can take it up again.
// Only the thread that holds `inUse` touches it.
class TDOVUDUServerSession {
public:
    // A request that has called back is still using its object while the client makes other requests.
    struct Cursor {
        std::shared_ptr<TDOVUDUDatabaseManager> database;
        std::unique_ptr<TDOVUDUCursor> own;  // null for a statement's result
        TDOVUDUCursor* cursor = nullptr;
        bool busy = false;
    };
    struct Statement {
        std::shared_ptr<TDOVUDUDatabaseManager> database;
        std::unique_ptr<TDOVUDUStatementManager> manager;
        int result = 0;  // the handle of its cursor
        bool busy = false;
    };

    TDOVUDUServerSession(const TDOVUDUServerConfiguration& configuration, std::string processName, bool onAdminPort);

    // The session of a client that `manager` works for; null for any other.
    static TDOVUDUServerSession* Of(const TDOVUDUSessionManager& manager);

    const std::string uniqueId;
    const std::string processName;
    const bool onAdminPort;
    std::mutex inUse;
    int id = 0;
    std::string userName;  // empty until the login
    std::any userData;
    ServerConnection* connection = nullptr;

    LocalSessionManager& Manager() { return manager_; }

    // Rights are read from the configuration each time, so that withdrawing one takes effect at once.
    void CheckRight(const TDOVUDUDatabaseManager& database, DatabaseRight right) const;
    // The rows of a result that is a copy are the client's own.
    void CheckRight(const TDOVUDUCursor& cursor, DatabaseRight right) const;

    // A handle that is not in use raises DOVUDU_REMOTEINVREQUEST; one whose object is busy, DOVUDU_REMOTECALLBACKERR.
    int OpenDatabase(const std::string& name, bool keepTablesOpen);
    TDOVUDUDatabaseManager& Database(int handle) const;
    void CloseDatabase(int handle);
    bool InTransaction() const { return !DatabasesInTransaction(false).empty(); }
    // As the client is to see them: with those whose transaction was lost and that its program has not yet ended.
    std::vector<int> DatabasesInTransaction(bool withLost = true) const;

    int CreateCursor(int database);
    Cursor& CursorOf(int handle, bool evenIfBusy = false) const;
    void FreeCursor(int handle);

    int CreateStatement(int database);
    Statement& StatementOf(int handle) const;
    // Gives the statement's rows a handle in place of those before; null leaves it without.
    void SetResult(Statement& statement, TDOVUDUCursor* rows);
    void FreeStatement(int handle);

    // Rolls back every transaction, and marks the session for the client to be told. True when there was one.
    bool GiveBackTransactions();
    // After that, until the client's program ends the transaction, every request that would read or write a table
    // is refused with kErrorTransactionLost, since it would not be in the transaction that the program thinks it is
    // in. A rollback ends it, and has nothing left to do: its reply is returned. A commit ends it too, and is refused.
    std::optional<Bytes> CheckTransactionKept(const RequestInfo& request, ConstByteSpan data);

    // Closes everything, which rolls back its transactions and frees its locks.
    void ReleaseAll();
    // Each client process has an in-memory database of its own.
    void RemoveMemoryTables() const;

private:
    std::string PathOf(const std::string& databaseName) const;
    Rights RightsOn(const std::string& databaseName) const;

    const TDOVUDUServerConfiguration& configuration_;
    std::vector<int> lostTransactions_;  // the databases whose transaction was given back, until the program ends it
    LocalSessionManager manager_;
    HandleTable<std::shared_ptr<TDOVUDUDatabaseManager>> databases_;
    HandleTable<std::unique_ptr<Statement>> statements_;
    HandleTable<std::unique_ptr<Cursor>> cursors_;
};

}  // namespace dovudu
