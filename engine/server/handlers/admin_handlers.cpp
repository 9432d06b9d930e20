// The configuration, the listeners and the sessions.

#include <filesystem>

#include "engine/base/ended_session.h"
#include "engine/base/paths.h"
#include "engine/base/values/date_time.h"
#include "engine/remote/protocol/admin_requests.h"
#include "engine/server/server.h"
#include "engine/server/server_connection.h"

namespace dovudu {
namespace {

using Text = const std::string&;

constexpr std::uint16_t kShortestConnectTimeout = 60;
constexpr double kUnixEpochDay = 25569;

// The reader runs while the configuration is locked. It must not call Read or Change again, as the
// mutex is not recursive, and it should return copies rather than references into the data.
template <typename Reader>
auto Read(const Caller& caller, const Reader& read) {
    return caller.server.Configuration().Read(read);
}

template <typename Changer>
void Change(const Caller& caller, const Changer& change) {
    // When the change or the writing of the file raises, the log line below is not reached, so
    // only changes that took effect are logged. The lock is free again by the time of logging.
    caller.server.Configuration().Change(change);
    caller.server.Log({.eventType = leConfiguration,
                       .text = "Configuration changed",
                       .clientUser = caller.connection ? caller.Session().userName : ""});
}

// On the main port a caller sees and changes only what is his own.
bool IsOrdinary(const Caller& caller) {
    // The server's own program has no connection and so is never ordinary, which also means that
    // callers of this may use Session() once it has returned true.
    return caller.connection && !caller.connection->OnAdminPort();
}

// Names are compared without regard to case, so "anna" may act for "Anna". Callers on the admin
// port and the server's own program pass for any user.
void CheckIsSelf(const Caller& caller, Text user) {
    if (IsOrdinary(caller) && !SameText(user, caller.Session().userName))
        RaiseError(DOVUDU_REMOTENOTADMIN, {.userName = caller.Session().userName});
}

// Each of these copies what a request may set into the stored entry.
void Assign(const Caller& caller, ServerUser& stored, ServerUser given) {
    // An empty password in a request means "leave it as it is", since REQUEST_GETUSER hands out
    // users without theirs. An entry just added has no stored password to keep, so there even an
    // empty one is hashed.
    const bool keepsPassword = given.password.empty() && !stored.password.empty();
    given.password = keepsPassword ? stored.password : caller.server.Options().hashPassword(given.password);
    // The name in the request's own parameter has already chosen the entry. The one inside `given`
    // is ignored, so modifying cannot rename a user past the catalog's check for duplicates.
    given.name = stored.name;
    stored = std::move(given);
}

// Raising in here is enough to undo an added entry, because Change works on a copy of the data and
// drops it. Only the description and the path are assigned, so the grants of a database that is
// modified stay.
void Assign(const Caller&, ServerDatabase& stored, const ServerDatabase& given) {
    const bool reserved = MemoryDirectory(stored.name) || SameText(stored.name, "Remote_Query");
    // One variable gathers both kinds of refusal: a name or path that is not acceptable, and a
    // directory that could not be made. A directory that exists already is no error.
    std::error_code error;
    if (!reserved && !ContainsDirectory(stored.name) && !given.path.empty())
        std::filesystem::create_directories(ConvertSlashes(given.path), error);
    else
        error = std::make_error_code(std::errc::invalid_argument);
    if (error || stored.name.size() > kMaxNameLength)
        RaiseError(DOVUDU_REMOTEINVDB, {.databaseName = stored.name});
    stored.description = given.description;
    // A relative path is resolved against the server's working directory now, so the stored one
    // keeps its meaning if that changes later.
    stored.path = std::filesystem::absolute(ConvertSlashes(given.path));
}

void Assign(const Caller&, ServerProcedure& stored, const ServerProcedure& given) {
    stored.description = given.description;
}

void Assign(const Caller&, ScheduledEvent& stored, ScheduledEvent given) {
    given.name = stored.name;
    // The time of the last run belongs to the server. Taking it from the request would let a mere
    // edit of the event reset it.
    given.lastRun = stored.lastRun;
    stored = std::move(given);
}

// Registers the two requests that differ only in how they reach the entry: Add raises for an empty
// or known name, Get for an unknown one. Which Assign then fills it in depends on the type of the
// entry, so a new kind of entry needs its own overload.
template <typename Entry, typename List>
void AddAndModify(Dispatcher& table, List ServerData::*list, const Request<void(std::string, Entry)>& add,
                  const Request<void(std::string, Entry)>& modify) {
    table.On(add, [list](const Caller& caller, Text name, const Entry& given) {
        Change(caller, [&](ServerData& data) { Assign(caller, (data.*list).Add(name), given); });
    });
    table.On(modify, [list](const Caller& caller, Text name, const Entry& given) {
        Change(caller, [&](ServerData& data) { Assign(caller, (data.*list).Get(name), given); });
    });
}

// The requests that databases and procedures have in common.
template <typename Entry>
struct GuardedRequests {
    // The members are references to the request objects, whose addresses the table keeps. This
    // struct itself is needed only while the handlers are being added, so a temporary will do.
    const Request<Names()>& names;
    const Request<Entry(std::string)>& get;
    const Request<void(std::string, Entry)>&add, &modify;
    const Request<void(std::string)>& remove;
    const Request<Names(std::string)>& userNames;
    const Request<Rights(std::string, std::string)>& getUser;
    const Request<void(std::string, std::string, Rights)>&addUser, &modifyUser;
    const Request<void(std::string, std::string)>& removeUser;
};

// Serves databases and procedures alike; `list` says which catalog of ServerData is meant. The
// handlers capture just that pointer to a member and look the data up anew for each request.
template <typename Entry, typename List>
void AddGuardedHandlers(Dispatcher& table, List ServerData::*list, const GuardedRequests<Entry>& requests) {
    AddAndModify(table, list, requests.add, requests.modify);
    table.On(requests.names, [list](const Caller& caller) {
        return Read(caller, [&](const ServerData& data) {
            Names names = (data.*list).Names();
            // An ordinary caller is shown only the entries on which he has some right. A grant of
            // 0 hides the entry just as a missing grant does.
            if (IsOrdinary(caller))
                std::erase_if(names, [&](Text name) {
                    // This Get cannot miss, since the names come from the same list under the same
                    // lock.
                    return (data.*list).Get(name).RightsOfUser(caller.Session().userName) == 0;
                });
            return names;
        });
    });
    table.On(requests.get, [list](const Caller& caller, Text name) {
        // The return type is spelled out to cut the stored entry down to its plain part. Without
        // it the lambda would return the guarded type, together with its list of users.
        return Read(caller, [&](const ServerData& data) -> Entry { return (data.*list).Get(name); });
    });
    table.On(requests.remove, [list](const Caller& caller, Text name) {
        Change(caller, [&](ServerData& data) { (data.*list).Delete(name); });
    });
    table.On(requests.userNames, [list](const Caller& caller, Text name) {
        return Read(caller, [&](const ServerData& data) { return (data.*list).Get(name).users.Names(); });
    });
    table.On(requests.getUser, [list](const Caller& caller, Text name, Text user) {
        // An ordinary caller may ask only for his own rights. A user without a grant raises an
        // error below, unlike in the list of names, where he simply counts as having none.
        CheckIsSelf(caller, user);
        return Read(caller, [&](const ServerData& data) { return (data.*list).Get(name).users.Get(user).rights; });
    });
    table.On(requests.addUser, [list](const Caller& caller, Text name, Text user, Rights rights) {
        // Two lookups can raise here: Get when the database or procedure is unknown, and Add when
        // the user has a grant already. Changing an existing grant is left to the next request.
        Change(caller, [&](ServerData& data) { (data.*list).Get(name).users.Add(user).rights = rights; });
    });
    table.On(requests.modifyUser, [list](const Caller& caller, Text name, Text user, Rights rights) {
        Change(caller, [&](ServerData& data) { (data.*list).Get(name).users.Get(user).rights = rights; });
    });
    table.On(requests.removeUser, [list](const Caller& caller, Text name, Text user) {
        Change(caller, [&](ServerData& data) { (data.*list).Get(name).users.Delete(user); });
    });
}

// A later user of the same name must not inherit the rights.
void DeleteUser(ServerData& data, Text name) {
    // Comes first, so an unknown name raises before any grant is looked at. The user and his
    // grants go in one Change, so the file never holds one without the other.
    data.users.Delete(name);
    // Generic because databases and procedures have different types for their lists of users.
    const auto revoke = [&](auto& guarded) {
        std::erase_if(guarded.users.entries, [&](const Grant& grant) { return SameText(grant.name, name); });
    };
    std::ranges::for_each(data.databases.entries, revoke);
    std::ranges::for_each(data.procedures.entries, revoke);
}

void AddUserHandlers(Dispatcher& table) {
    AddAndModify(table, &ServerData::users, REQUEST_ADDUSER, REQUEST_MODIFYUSER);
    table.On(REQUEST_GETUSERNAMES, [](const Caller& caller) {
        return Read(caller, [](const ServerData& data) { return data.users.Names(); });
    });
    table.On(REQUEST_GETUSER, [](const Caller& caller, Text name) {
        ServerUser user = Read(caller, [&](const ServerData& data) { return data.users.Get(name); });
        // `user` is a copy, so clearing the password here keeps the hash from being sent and
        // leaves the stored one alone.
        user.password.clear();
        return user;
    });
    table.On(REQUEST_DELETEUSER, [](const Caller& caller, Text name) {
        Change(caller, [&](ServerData& data) { DeleteUser(data, name); });
    });
    table.On(kModifyUserPassword, [](const Caller& caller, Text name, Text password) {
        CheckIsSelf(caller, name);
        // Hashing is done before Change, so the configuration is not locked meanwhile. Unlike in
        // REQUEST_MODIFYUSER, an empty password is taken literally here and replaces the old one.
        const std::string hash = caller.server.Options().hashPassword(password);
        Change(caller, [&](ServerData& data) { data.users.Get(name).password = hash; });
    });
}

void AddEventHandlers(Dispatcher& table) {
    AddAndModify(table, &ServerData::events, REQUEST_ADDEVENT, REQUEST_MODIFYEVENT);
    table.On(REQUEST_GETEVENTNAMES, [](const Caller& caller) {
        return Read(caller, [](const ServerData& data) { return data.events.Names(); });
    });
    table.On(REQUEST_GETEVENT, [](const Caller& caller, Text name) {
        const ScheduledEvent event = Read(caller, [&](const ServerData& data) { return data.events.Get(name); });
        // The time of the last run is returned beside the event because it is not among the
        // event's own items; the configuration file writes it separately too.
        return std::tuple(event, event.lastRun);
    });
    table.On(REQUEST_DELETEEVENT, [](const Caller& caller, Text name) {
        Change(caller, [&](ServerData& data) { data.events.Delete(name); });
    });
}

// The result counts days, with the time of day as the fraction. For example, 36 hours after the
// Unix epoch are 1.5 days, which gives 25569 + 1.5 = 25570.5.
double UtcNow() {
    using Days = std::chrono::duration<double, std::chrono::days::period>;
    return kUnixEpochDay + Days(std::chrono::system_clock::now().time_since_epoch()).count();
}

void AddServerHandlers(Dispatcher& table) {
    table.On(REQUEST_GETCONFIG,
             [](const Caller& caller) { return SentConfig{caller.server.Configuration().Config()}; });
    table.On(REQUEST_MODIFYCONFIG, [](const Caller& caller, SentConfig& sent) {
        ServerConfig& config = sent.config;
        // Values that are too small are raised rather than refused: a connect timeout of 10 is
        // stored as 60, and a transaction timeout of 0 as 1. Larger ones are kept as sent.
        config.connectTimeout = std::max(config.connectTimeout, kShortestConnectTimeout);
        config.transactionTimeout = std::max<std::uint16_t>(config.transactionTimeout, 1);
        Change(caller, [&](ServerData& data) { data.config = config; });
    });
    table.On(REQUEST_GETLOGCOUNT, [](const Caller& caller) {
        // The log is supplied by the program around the server through these events. Where it has
        // set none, the log counts as empty and each record as blank.
        const auto& count = caller.server.Events().OnServerLogCount;
        return count ? count() : 0;
    });
    table.On(REQUEST_GETLOGRECORD, [](const Caller& caller, int number) {
        const auto& record = caller.server.Events().OnServerLogRecord;
        return record ? record(number) : TLogRecord();
    });
    table.On(REQUEST_STARTSERVER, [](const Caller& caller) {
        try {
            caller.server.StartMainServer();
        } catch (const EDOVUDUSocketException& error) {  // it is not this connection that has failed
            // The number of the socket error goes along, so the administrator can still tell why
            // listening failed.
            RaiseError(DOVUDU_REMOTEUNKNOWN, {.message = error.what(), .socketErrorNumber = error.ErrorNumber()});
        }
    });
    table.On(REQUEST_STOPSERVER, [](const Caller& caller) { caller.server.StopMainServer(); });
    table.On(REQUEST_GETSERVERNAME, [](const Caller& caller) { return caller.server.Options().name; });
    table.On(REQUEST_GETSERVERDESC, [](const Caller& caller) { return caller.server.Options().description; });
    table.On(REQUEST_GETMAINADDRESS, [](const Caller& caller) { return caller.server.Options().main.address; });
    table.On(REQUEST_GETADMINADDRESS, [](const Caller& caller) { return caller.server.Options().admin.address; });
    table.On(REQUEST_GETMAINPORT, [](const Caller& caller) { return caller.server.MainPort(); });
    table.On(REQUEST_GETADMINPORT, [](const Caller& caller) { return caller.server.AdminPort(); });
    table.On(REQUEST_GETMAINTHREADCACHESIZE,
             [](const Caller& caller) { return caller.server.Options().main.threadCacheSize; });
    table.On(REQUEST_GETADMINTHREADCACHESIZE,
             [](const Caller& caller) { return caller.server.Options().admin.threadCacheSize; });
    table.On(REQUEST_GETUPTIME, [](const Caller& caller) { return caller.server.GetUpTime(); });
    table.On(REQUEST_GETMEMORYUSAGE, [](const Caller&) { return 0.0; });  // the server does not measure it
    table.On(REQUEST_GETDATETIME, [](const Caller&) { return TimeStampToDateTime(CurrentTimeStamp()); });
    table.On(REQUEST_GETUTCDATETIME, [](const Caller&) { return UtcNow(); });
}

void AddSessionListHandlers(Dispatcher& table) {
    table.On(REQUEST_GETSESSIONS, [](const Caller& caller) { return caller.server.Sessions().Count(); });
    table.On(REQUEST_GETCONNECTEDSESSIONS,
             [](const Caller& caller) { return caller.server.Sessions().ConnectedCount(); });
    table.On(REQUEST_GETSESSIONINFO,
             [](const Caller& caller, int number) { return caller.server.Sessions().Info(number); });
    table.On(REQUEST_DISCONNECTSESSION,
             [](const Caller& caller, int id) { return caller.server.Sessions().Disconnect(id); });
    // False means that nothing was removed: either the caller named his own session, or Disconnect
    // did not succeed for this id. The server's own program has no session, so the first test does
    // not apply to it.
    table.On(REQUEST_REMOVESESSION, [](const Caller& caller, int id) {
        // Removing waits for the session's request to end, so no session can remove itself.
        if ((caller.connection && caller.Session().id == id) || !caller.server.Sessions().Disconnect(id))
            return false;
        // The session is disconnected before it is taken out of the list, and what Remove returns
        // is handed to the server to discard.
        caller.server.Discard(caller.server.Sessions().Remove(id, kSessionRemovedByAdministrator));
        return true;
    });
}

}  // namespace

void AddAdminHandlers(Dispatcher& table) {
    AddUserHandlers(table);
    // The type must be given, as it cannot be deduced from a list in braces. The requests must
    // follow the order of the members of GuardedRequests: several have the same type, so swapping
    // adding and modifying would still compile.
    AddGuardedHandlers<ServerDatabase>(
        table, &ServerData::databases,
        {REQUEST_GETDBNAMES, REQUEST_GETDB, REQUEST_ADDDB, REQUEST_MODIFYDB, REQUEST_DELETEDB, REQUEST_GETDBUSERNAMES,
         REQUEST_GETDBUSER, REQUEST_ADDDBUSER, REQUEST_MODIFYDBUSER, REQUEST_DELETEDBUSER});
    AddGuardedHandlers<ServerProcedure>(table, &ServerData::procedures,
                                        {REQUEST_GETPROCNAMES, REQUEST_GETPROC, REQUEST_ADDPROC, REQUEST_MODIFYPROC,
                                         REQUEST_DELETEPROC, REQUEST_GETPROCUSERNAMES, REQUEST_GETPROCUSER,
                                         REQUEST_ADDPROCUSER, REQUEST_MODIFYPROCUSER, REQUEST_DELETEPROCUSER});
    AddEventHandlers(table);
    AddServerHandlers(table);
    AddSessionListHandlers(table);
}

}  // namespace dovudu
