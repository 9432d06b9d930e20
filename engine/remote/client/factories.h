#pragma once

#include <memory>

namespace dovudu {

class TDOVUDUCursor;
class TDOVUDUDatabaseManager;
class TDOVUDUStatementManager;

// A closed cursor and an empty statement, local or remote as the database is.
std::unique_ptr<TDOVUDUCursor> NewCursor(TDOVUDUDatabaseManager& database);
std::unique_ptr<TDOVUDUStatementManager> NewStatement(TDOVUDUDatabaseManager& database);

}  // namespace dovudu
