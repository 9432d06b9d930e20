#include "engine/sql/prepare/table_location.h"

#include "engine/base/paths.h"
#include "engine/base/text/strings.h"

namespace dovudu {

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

TableLocation LocateTable(TDOVUDUDatabaseManager& home, std::string_view writtenName) {
    const std::string name = ConvertSlashes(writtenName);
    return {home.OpenOther(ExtractFilePath(name)), BareTableName(name)};
}

}  // namespace dovudu
