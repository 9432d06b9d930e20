#include "engine/remote/client/factories.h"

#include "engine/remote/client/remote_cursor.h"
#include "engine/remote/client/remote_statement.h"

namespace dovudu {

std::unique_ptr<TDOVUDUCursor> NewCursor(TDOVUDUDatabaseManager& database) {
    if (auto* remote = dynamic_cast<RemoteDatabaseManager*>(&database))
        return std::make_unique<RemoteCursor>(*remote);
    return TDOVUDUCursor::Create(database);
}

std::unique_ptr<TDOVUDUStatementManager> NewStatement(TDOVUDUDatabaseManager& database) {
    if (auto* remote = dynamic_cast<RemoteDatabaseManager*>(&database))
        return std::make_unique<RemoteStatementManager>(*remote);
    return CreateStatementManager(database);
}

}  // namespace dovudu
