/*
 * Keeps a session's settings, private folder, passwords and list of open databases. The list holds
 * weak references, so a database lives by its callers' holds and drops out once the last is gone.
 * Opening first looks through the live entries for a match and makes and lists a new database only
 * when none fits. Both password lookups share one search, which can ask the application for more
 * passwords and try again.
 */
#include "engine/storage/session/session_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/base/os.h"
#include "engine/base/paths.h"
#include "engine/base/text/strings.h"
#include "engine/storage/engine_manager.h"
#include "engine/storage/session/local_database_manager.h"

namespace dovudu {
namespace {

constexpr std::size_t kMaxDatabases = 512;

}  // namespace

TDOVUDUSessionManager::TDOVUDUSessionManager() : privateDirectory_(OSGetTempDirectory()) {}

bool TDOVUDUSessionManager::GetIsServer() const {
    // Notify sets insideEngine_ while a handler runs, so calls the handler makes back into the
    // session count as the application's own, even with onGetPath set.
    return onGetPath && !insideEngine_;
}

void TDOVUDUSessionManager::SetSettings(const SessionSettings& settings) {
    // The new settings are stored before the comparison, so SettingsChanged already sees them;
    // setting equal ones does not call it.
    if (std::exchange(settings_, settings) != settings) {
        SettingsChanged();
    }
}

std::string TDOVUDUSessionManager::GetPrivateDirectory() const {
    return privateDirectory_.empty() ? OSGetCurrentDirectory() : privateDirectory_;
}

void TDOVUDUSessionManager::SetPrivateDirectory(std::string_view directory) {
    privateDirectory_ = AddBS(directory);
}

std::vector<std::shared_ptr<TDOVUDUDatabaseManager>> TDOVUDUSessionManager::Databases() const {
    std::vector<std::shared_ptr<TDOVUDUDatabaseManager>> open;
    for (const auto& known : databases_) {
        // Locking takes a hold on each database, so none of those returned can close while the
        // caller keeps the vector.
        if (auto database = known.lock()) {
            open.push_back(std::move(database));
        }
    }
    return open;
}

void TDOVUDUSessionManager::AddDatabase(const std::shared_ptr<TDOVUDUDatabaseManager>& database) {
    // Expired entries go first, so that only databases still held count towards the limit.
    std::erase_if(databases_, [](const auto& known) { return known.expired(); });
    if (databases_.size() >= kMaxDatabases) {
        throw std::length_error(fmt::format("Handle objects container capacity ({}) exceeded", kMaxDatabases));
    }
    databases_.push_back(database);
}

std::shared_ptr<TDOVUDUDatabaseManager> LocalSessionManager::OpenDatabase(const std::string& databaseName,
                                                                          const std::string& path,
                                                                          DatabaseOptions options) {
    return OpenLocalDatabase(databaseName, path, options);
}

std::shared_ptr<LocalDatabaseManager> LocalSessionManager::OpenLocalDatabase(const std::string& databaseName,
                                                                             const std::string& path,
                                                                             DatabaseOptions options) {
    const bool inMemory = SameText(databaseName, kMemoryDatabase);
    std::string directory = AddBS(path);
    if (directory.empty() && !inMemory) {
        directory = OSGetCurrentDirectory();
    }
    for (const auto& open : Databases()) {
        // Without compareNames the folder alone decides: the database already open is returned
        // under its first name, and keeps the keepTablesOpen it was made with.
        if (open->InMemory() == inMemory && open->Directory() == directory &&
            (!options.compareNames || SameText(Trim(open->Name()), Trim(databaseName).substr(0, kMaxNameLength)))) {
            return std::static_pointer_cast<LocalDatabaseManager>(open);
        }
    }
    auto database = std::make_shared<LocalDatabaseManager>(*this, databaseName, directory, options.keepTablesOpen);
    AddDatabase(database);
    return database;
}

void LocalSessionManager::AddPassword(const std::string& password) {
    // The lookup does not ask, so onPassword can call this without being called again from here. A
    // text already held is not added twice.
    if (!password.empty() && !GetDataPassword(password)) {
        passwords_.push_back(std::make_shared<TDOVUDUPassword>(password));
    }
}

void LocalSessionManager::DeletePassword(const std::string& password) {
    // With no such password the lookup gives null, which matches no entry, and nothing is erased.
    std::erase(passwords_, GetDataPassword(password));
}

std::shared_ptr<TDOVUDUPassword> LocalSessionManager::FindPassword(const std::function<bool(TDOVUDUPassword&)>& fits,
                                                                   bool ask) {
    do {
        const auto found = std::ranges::find_if(passwords_, [&](const auto& password) { return fits(*password); });
        if (found != passwords_.end()) {
            return *found;
        }
    } while (ask && onPassword && onPassword());
    return nullptr;
}

std::shared_ptr<TDOVUDUPassword> LocalSessionManager::GetDataPassword(const std::string& text, bool ask) {
    return FindPassword([&](TDOVUDUPassword& password) { return password.Text() == text; }, ask);
}

std::shared_ptr<TDOVUDUPassword> LocalSessionManager::CheckForDigest(const MD5Digest& digest, bool ask) {
    return FindPassword([&](TDOVUDUPassword& password) { return password.CompareDigest(digest); }, ask);
}

}  // namespace dovudu
