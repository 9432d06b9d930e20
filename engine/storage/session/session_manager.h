#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/enums.h"
#include "engine/base/scope_exit.h"
#include "engine/storage/cipher.h"

namespace dovudu {

class TDOVUDUDatabaseManager;

// A remote session shares these with its server.
struct SessionSettings {
    bool forceBufferFlush = false;       // every write waits for the disk
    bool strictChangeDetection = false;  // cursors look for changes before every operation, not only on a cache miss
    int lockRetries = 15;                // of a record, table or semaphore lock
    int lockWait = 100;                  // milliseconds between them
    TDOVUDULockProtocol lockProtocol = lpPessimistic;
    int progress = 20;  // steps in which long operations report

    bool operator==(const SessionSettings&) const = default;
};

struct DatabaseOptions {
    bool keepTablesOpen = false;  // shared tables stay open after their last cursor has closed
    bool compareNames = false;    // the same folder under another name is another database
};

// The unit of work: settings, passwords and open databases, used by one thread at a time. It works on folders itself
// (LocalSessionManager) or through a server. It must outlive its databases.
class TDOVUDUSessionManager {
public:
    virtual ~TDOVUDUSessionManager() = default;
    TDOVUDUSessionManager(const TDOVUDUSessionManager&) = delete;
    TDOVUDUSessionManager& operator=(const TDOVUDUSessionManager&) = delete;

    std::string name;
    // The last auto-increment value given to a record of this session.
    std::int32_t sessionLastAutoInc = 0;
    // For the layer above to find its own object in a trigger.
    std::any callbackSessionObject;
    // Asked when no password fits a table; true when it has added one.
    std::function<bool()> onPassword;
    // Set by a server, which names databases and keeps rights on them. The last raises when the right is missing.
    std::function<void(const std::string& databaseName, std::string& path)> onGetPath;
    std::function<void(const std::string& databaseName, std::uint32_t& rights)> onGetRights;
    std::function<void(TDOVUDUDatabaseManager& database, int right)> onCheckRights;

    virtual bool IsRemote() const = 0;
    // Whether it serves a client of this process's server, and is not running a handler of the application.
    bool GetIsServer() const;

    const SessionSettings& Settings() const { return settings_; }
    void SetSettings(const SessionSettings& settings);
    int GetProgressPercent() const { return settings_.progress <= 0 ? 100 : 100 / settings_.progress; }

    // The folder of temporary tables, with a separator at its end. Setting none means the current folder.
    std::string GetPrivateDirectory() const;
    void SetPrivateDirectory(std::string_view directory);

    // A database stays open for as long as anyone holds it, and opening it again gives the same one. Letting go of
    // the last hold rolls back its transaction. Without a path it is the current folder, or the database "Memory".
    virtual std::shared_ptr<TDOVUDUDatabaseManager> OpenDatabase(const std::string& databaseName,
                                                                 const std::string& path,
                                                                 DatabaseOptions options = {}) = 0;
    std::vector<std::shared_ptr<TDOVUDUDatabaseManager>> Databases() const;

    // Passwords differ by case; the empty one is ignored. A table that is open keeps the one that opened it.
    virtual void AddPassword(const std::string& password) = 0;
    virtual void DeletePassword(const std::string& password) = 0;
    virtual void DeleteAllPasswords() = 0;

    // Calls one of the engine's notification hooks, when it is set. The handler may call back into the session.
    template <typename Hook, typename... Arguments>
    void Notify(const Hook& hook, Arguments&&... arguments) {
        if (!hook) {
            return;
        }
        const ScopeExit leave([this, wasInside = std::exchange(insideEngine_, true), saved = onPassword] {
            insideEngine_ = wasInside;
            onPassword = saved;
        });
        hook(std::forward<Arguments>(arguments)...);
    }

protected:
    TDOVUDUSessionManager();

    // Counts a new database among the open ones; throws std::length_error for the 513th.
    void AddDatabase(const std::shared_ptr<TDOVUDUDatabaseManager>& database);

private:
    virtual void SettingsChanged() {}

    SessionSettings settings_;
    std::string privateDirectory_;
    bool insideEngine_ = false;
    std::vector<std::weak_ptr<TDOVUDUDatabaseManager>> databases_;
};

// A session that works on database folders itself.
class LocalSessionManager final : public TDOVUDUSessionManager {
public:
    bool IsRemote() const override { return false; }
    std::shared_ptr<TDOVUDUDatabaseManager> OpenDatabase(const std::string& databaseName, const std::string& path,
                                                         DatabaseOptions options = {}) override;
    std::shared_ptr<class LocalDatabaseManager> OpenLocalDatabase(const std::string& databaseName,
                                                                  const std::string& path,
                                                                  DatabaseOptions options = {});

    void AddPassword(const std::string& password) override;
    void DeletePassword(const std::string& password) override;
    void DeleteAllPasswords() override { passwords_.clear(); }

    // The password with that text, or the first that fits a table's digest; null when the session has none.
    // With `ask`, onPassword is asked for as long as none is found and it answers true.
    std::shared_ptr<TDOVUDUPassword> GetDataPassword(const std::string& text, bool ask = false);
    std::shared_ptr<TDOVUDUPassword> CheckForDigest(const MD5Digest& digest, bool ask = false);

private:
    std::shared_ptr<TDOVUDUPassword> FindPassword(const std::function<bool(TDOVUDUPassword&)>& fits, bool ask);

    std::vector<std::shared_ptr<TDOVUDUPassword>> passwords_;
};

}  // namespace dovudu
