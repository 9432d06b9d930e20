#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/remote/admin_types.h"

namespace dovudu {

class RequestChannel;

// Administers a server: the one in this process, or one whose administration port a session is logged in to. A name
// that is empty, taken or unknown raises the engine error for that; names are compared without regard to case.
// It must not outlive the engine or session that gave it.
class ServerAdministration {
public:
    using Name = const std::string&;
    using Names = std::vector<std::string>;

    // Without a channel there is no server: nothing is done, and every answer is empty.
    explicit ServerAdministration(RequestChannel* channel) : channel_(channel) {}

    Names GetUserNames();
    ServerUser GetUser(Name name);
    void AddUser(const ServerUser& user);
    void ModifyUser(const ServerUser& user);
    void DeleteUser(Name name);
    void ModifyUserPassword(Name name, const std::string& password);  // remotely: one's own, on the main port

    Names GetDatabaseNames();  // on the main port, those that the user may use
    ServerDatabase GetDatabase(Name name);
    void AddDatabase(const ServerDatabase& database);  // makes its folder
    void ModifyDatabase(const ServerDatabase& database);
    void DeleteDatabase(Name name);  // its tables stay
    Names GetDatabaseUserNames(Name database);
    Rights GetDatabaseUser(Name database, Name user);
    void AddDatabaseUser(Name database, Name user, Rights rights);
    void ModifyDatabaseUser(Name database, Name user, Rights rights);
    void DeleteDatabaseUser(Name database, Name user);

    Names GetProcedureNames();
    ServerProcedure GetProcedure(Name name);
    void AddProcedure(const ServerProcedure& procedure);
    void ModifyProcedure(const ServerProcedure& procedure);
    void DeleteProcedure(Name name);
    Names GetProcedureUserNames(Name procedure);
    Rights GetProcedureUser(Name procedure, Name user);
    void AddProcedureUser(Name procedure, Name user, Rights rights);
    void ModifyProcedureUser(Name procedure, Name user, Rights rights);
    void DeleteProcedureUser(Name procedure, Name user);

    Names GetEventNames();
    ScheduledEvent GetEvent(Name name);
    void AddEvent(const ScheduledEvent& event);
    void ModifyEvent(const ScheduledEvent& event);
    void DeleteEvent(Name name);

    ServerConfig GetConfig();
    void ModifyConfig(const ServerConfig& config);
    // The server's program keeps the log.
    int GetLogCount();
    TLogRecord GetLogRecord(int number);

    void StartMainServer();
    void StopMainServer();
    std::string GetServerName();
    std::string GetServerDescription();
    std::string GetMainAddress();
    std::string GetAdminAddress();
    int GetMainPort();
    int GetAdminPort();
    int GetMainThreadCacheSize();
    int GetAdminThreadCacheSize();
    double GetDateTime();
    double GetUTCDateTime();
    std::int64_t GetUpTime();  // seconds since the main listener started; -1 while it is stopped
    double GetMemoryUsage();

    int GetSessionCount();
    int GetConnectedSessionCount();
    std::optional<ServerSessionInfo> GetSessionInfo(int number);  // from 1
    bool DisconnectSession(int sessionId);                        // it may reconnect
    bool RemoveSession(int sessionId);

private:
    RequestChannel* channel_;
};

}  // namespace dovudu
