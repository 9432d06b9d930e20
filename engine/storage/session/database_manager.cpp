#include "engine/storage/session/database_manager.h"

#include "engine/base/errors.h"
#include "engine/base/paths.h"
#include "engine/base/text/strings.h"
#include "engine/storage/engine_manager.h"
#include "engine/storage/format/field_definition.h"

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

}  // namespace

TDOVUDUDatabaseManager::TDOVUDUDatabaseManager(TDOVUDUSessionManager& session, const std::string& name,
                                               std::string directory)
    : session_(session),
      name_(name.substr(0, kMaxNameLength)),
      directory_(std::move(directory)),
      inMemory_(SameText(name, kMemoryDatabase)) {}

std::string TDOVUDUDatabaseManager::GetProperDatabaseName() const {
    return IsRemote() || session_.GetIsServer() || directory_.empty() ? name_ : RemoveBS(directory_);
}

std::string TDOVUDUDatabaseManager::UserFileName(const std::string& name) const {
    if (!session_.GetIsServer()) {
        return name;
    }
    const EngineSettings& settings = EngineManager().settings;
    const std::string file(Trim(ExtractFileName(UpToTerminator(name))));
    const auto isOneOf = [extension = ExtractFileExt(file)](const FileExtensions& own) {
        return SameText(extension, own.data) || SameText(extension, own.index) || SameText(extension, own.blob);
    };
    if (inMemory_ || file.empty() || file.starts_with('.') || SameText(file, settings.lockFileName) ||
        isOneOf(settings.extensions) || isOneOf(settings.backupExtensions) || isOneOf(settings.upgradeExtensions) ||
        isOneOf(settings.tempExtensions)) {
        RaiseError(DOVUDU_OSEACCES, {.databaseName = name_, .tableName = file});
    }
    return directory_ + file;
}

std::shared_ptr<TDOVUDUDatabaseManager> TDOVUDUDatabaseManager::OpenOther(std::string_view location) {
    if (location.empty()) {
        return shared_from_this();
    }
    if (MemoryDirectory(location)) {
        return OpenNamedDatabase(session_, std::string(kMemoryDatabase));
    }
    return session_.GetIsServer() ? OpenNamedDatabase(session_, RemoveAllBS(location))
                                  : session_.OpenDatabase("", RemoveBS(location));
}

void TDOVUDUDatabaseManager::CheckRight(DatabaseRight right) {
    if (session_.GetIsServer() && session_.onCheckRights) {
        session_.onCheckRights(*this, static_cast<int>(right));
    }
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
