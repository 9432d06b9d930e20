#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/cursor/cursor.h"
#include "engine/sql/statement_type.h"
#include "engine/storage/session/database_manager.h"

namespace dovudu {

// Where a table is, or is to be. It keeps that database open, so it must outlive the cursors made from it.
struct TableLocation {
    std::shared_ptr<TDOVUDUDatabaseManager> database;
    std::string tableName;

    // A closed cursor on the table.
    std::unique_ptr<TDOVUDUCursor> CreateCursor(CursorMode mode) const;
    bool Exists() const { return database->TableExists(tableName); }
    bool IsSameTable(const TableLocation& other) const;
    void CheckRight(DatabaseRight right) const { database->CheckRight(right); }
};

// A plain name is a table of `home`. What stands before a name is "Memory" or a folder; on a server, a database.
TableLocation LocateTable(TDOVUDUDatabaseManager& home, std::string_view writtenName);

}  // namespace dovudu
