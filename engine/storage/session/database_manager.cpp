#include "engine/storage/session/database_manager.h"

#include "engine/base/errors.h"
#include "engine/base/paths.h"
#include "engine/base/text/strings.h"
#include "engine/storage/engine_manager.h"
#include "engine/storage/format/field_definition.h"

namespace dovudu {

TDOVUDUDatabaseManager::TDOVUDUDatabaseManager(TDOVUDUSessionManager& session, const std::string& name,
                                               std::string directory)
    : session_(session),
      name_(name.substr(0, kMaxNameLength)),
      directory_(std::move(directory)),
      inMemory_(SameText(name, kMemoryDatabase)) {}

std::string TDOVUDUDatabaseManager::GetProperDatabaseName() const {
    return IsRemote() || session_.GetIsServer() || directory_.empty() ? name_ : RemoveBS(directory_);
}

void TDOVUDUDatabaseManager::CheckNotReadOnly(const std::string& tableName) const {
    if (ReadOnly()) {
        RaiseError(DOVUDU_OSEACCES, {.databaseName = GetProperDatabaseName(), .tableName = tableName});
    }
}

void TDOVUDUDatabaseManager::CheckTransaction() {
    if (InTransaction()) {
        CommitTransaction();
    }
}

std::string BareTableName(std::string_view name) {
    return StripFilePathAndExtension(Trim(name), EngineManager().settings.extensions.data).substr(0, kMaxNameLength);
}

}  // namespace dovudu
