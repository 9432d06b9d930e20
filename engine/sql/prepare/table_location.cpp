#include "engine/sql/prepare/table_location.h"

#include "engine/base/paths.h"
#include "engine/base/text/strings.h"

namespace dovudu {
namespace {

std::shared_ptr<TDOVUDUDatabaseManager> OpenNamedDatabase(TDOVUDUSessionManager& session, const std::string& name) {
    std::string path;
    if (session.onGetPath) {
        session.onGetPath(name, path);
    }
    auto database = session.OpenDatabase(name, path, {.compareNames = session.GetIsServer()});
    if (session.GetIsServer() && session.onGetRights) {
        session.onGetRights(name, database->serverRights);
    }
    return database;
}

std::shared_ptr<TDOVUDUDatabaseManager> OpenFolder(TDOVUDUDatabaseManager& home, std::string_view folder) {
    TDOVUDUSessionManager& session = home.Session();
    if (folder.empty()) {
        return home.shared_from_this();
    }
    if (MemoryDirectory(folder)) {
        return OpenNamedDatabase(session, std::string(kMemoryDatabase));
    }
    return session.GetIsServer() ? OpenNamedDatabase(session, RemoveAllBS(folder))
                                 : session.OpenDatabase("", RemoveBS(folder));
}

}  // namespace

std::unique_ptr<TDOVUDUCursor> TableLocation::CreateCursor(CursorMode mode) const {
    auto cursor = TDOVUDUCursor::Create(*database);
    cursor->SetTableName(tableName);
    cursor->Mode() = mode;
    return cursor;
}

bool TableLocation::IsSameTable(const TableLocation& other) const {
    return database->InMemory() == other.database->InMemory() && database->Directory() == other.database->Directory() &&
           SameText(tableName, other.tableName);
}

void TableLocation::CheckRight(DatabaseRight right) const {
    const TDOVUDUSessionManager& session = database->Session();
    if (session.GetIsServer() && session.onCheckRights) {
        session.onCheckRights(*database, static_cast<int>(right));
    }
}

TableLocation LocateTable(TDOVUDUDatabaseManager& home, std::string_view writtenName) {
    const std::string name = ConvertSlashes(writtenName);
    return {OpenFolder(home, ExtractFilePath(name)), BareTableName(name)};
}

}  // namespace dovudu
