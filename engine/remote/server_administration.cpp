/*
 * Turns administration calls into requests on a channel and hands back the answers. A method picks
 * a request constant, and Ask sends it with the arguments, or gives an empty result when there is
 * no channel. Nothing is cached here, so two calls may see different states of the server. Lookups
 * of a user, database, procedure or event by name pass through Named, which puts the requested
 * name into the entry.
 */
#include "engine/remote/server_administration.h"

#include "engine/remote/protocol/admin_requests.h"

namespace dovudu {
namespace {

// Params are deduced from the request alone: std::type_identity_t keeps the arguments out of
// deduction, so they convert to the types that the request declares. Result may be void, as for
// AddUser; both branches below are then void expressions.
template <typename Result, typename... Params>
Result Ask(RequestChannel* channel, const Request<Result(Params...)>& request,
           const std::type_identity_t<Params>&... params) {
    // Result() is the empty answer: 0 for GetLogCount, false for RemoveSession, an empty list for
    // GetUserNames. A caller cannot tell it from a real answer of that value.
    return channel ? channel->Call(request, params...) : Result();
}

// Overwrites whatever name the answer held with the one asked for. As names are compared without
// regard to case, asking for "ADMIN" when "Admin" is stored gives an entry called "ADMIN". Without
// a channel the entry is default-made but still bears the name.
template <typename Entry>
Entry Named(Entry entry, const std::string& name) {
    entry.name = name;
    return entry;
}

}  // namespace

Names ServerAdministration::GetUserNames() {
    return Ask(channel_, REQUEST_GETUSERNAMES);
}

ServerUser ServerAdministration::GetUser(Name name) {
    return Named(Ask(channel_, REQUEST_GETUSER, name), name);
}

void ServerAdministration::AddUser(const ServerUser& user) {
    Ask(channel_, REQUEST_ADDUSER, user.name, user);
}

// The entry is identified by the name inside user, and no earlier name goes along, so this cannot
// rename: a user changed from "first" to "second" is looked up as "second".
void ServerAdministration::ModifyUser(const ServerUser& user) {
    Ask(channel_, REQUEST_MODIFYUSER, user.name, user);
}

void ServerAdministration::DeleteUser(Name name) {
    Ask(channel_, REQUEST_DELETEUSER, name);
}

void ServerAdministration::ModifyUserPassword(Name name, const std::string& password) {
    Ask(channel_, kModifyUserPassword, name, password);
}

Names ServerAdministration::GetDatabaseNames() {
    return Ask(channel_, REQUEST_GETDBNAMES);
}

ServerDatabase ServerAdministration::GetDatabase(Name name) {
    return Named(Ask(channel_, REQUEST_GETDB, name), name);
}

void ServerAdministration::AddDatabase(const ServerDatabase& database) {
    Ask(channel_, REQUEST_ADDDB, database.name, database);
}

void ServerAdministration::ModifyDatabase(const ServerDatabase& database) {
    Ask(channel_, REQUEST_MODIFYDB, database.name, database);
}

void ServerAdministration::DeleteDatabase(Name name) {
    Ask(channel_, REQUEST_DELETEDB, name);
}

Names ServerAdministration::GetDatabaseUserNames(Name database) {
    return Ask(channel_, REQUEST_GETDBUSERNAMES, database);
}

// Both names are plain strings, so the compiler does not notice a swap: the database goes first,
// then the user.
Rights ServerAdministration::GetDatabaseUser(Name database, Name user) {
    return Ask(channel_, REQUEST_GETDBUSER, database, user);
}

void ServerAdministration::AddDatabaseUser(Name database, Name user, Rights rights) {
    Ask(channel_, REQUEST_ADDDBUSER, database, user, rights);
}

void ServerAdministration::ModifyDatabaseUser(Name database, Name user, Rights rights) {
    Ask(channel_, REQUEST_MODIFYDBUSER, database, user, rights);
}

void ServerAdministration::DeleteDatabaseUser(Name database, Name user) {
    Ask(channel_, REQUEST_DELETEDBUSER, database, user);
}

Names ServerAdministration::GetProcedureNames() {
    return Ask(channel_, REQUEST_GETPROCNAMES);
}

ServerProcedure ServerAdministration::GetProcedure(Name name) {
    return Named(Ask(channel_, REQUEST_GETPROC, name), name);
}

void ServerAdministration::AddProcedure(const ServerProcedure& procedure) {
    Ask(channel_, REQUEST_ADDPROC, procedure.name, procedure);
}

void ServerAdministration::ModifyProcedure(const ServerProcedure& procedure) {
    Ask(channel_, REQUEST_MODIFYPROC, procedure.name, procedure);
}

void ServerAdministration::DeleteProcedure(Name name) {
    Ask(channel_, REQUEST_DELETEPROC, name);
}

Names ServerAdministration::GetProcedureUserNames(Name procedure) {
    return Ask(channel_, REQUEST_GETPROCUSERNAMES, procedure);
}

Rights ServerAdministration::GetProcedureUser(Name procedure, Name user) {
    return Ask(channel_, REQUEST_GETPROCUSER, procedure, user);
}

void ServerAdministration::AddProcedureUser(Name procedure, Name user, Rights rights) {
    Ask(channel_, REQUEST_ADDPROCUSER, procedure, user, rights);
}

void ServerAdministration::ModifyProcedureUser(Name procedure, Name user, Rights rights) {
    Ask(channel_, REQUEST_MODIFYPROCUSER, procedure, user, rights);
}

void ServerAdministration::DeleteProcedureUser(Name procedure, Name user) {
    Ask(channel_, REQUEST_DELETEPROCUSER, procedure, user);
}

Names ServerAdministration::GetEventNames() {
    return Ask(channel_, REQUEST_GETEVENTNAMES);
}

ScheduledEvent ServerAdministration::GetEvent(Name name) {
    // The last run comes beside the event in the answer and has to be copied into it before the
    // entry is returned.
    auto [event, lastRun] = Ask(channel_, REQUEST_GETEVENT, name);
    event.lastRun = lastRun;
    return Named(event, name);
}

void ServerAdministration::AddEvent(const ScheduledEvent& event) {
    Ask(channel_, REQUEST_ADDEVENT, event.name, event);
}

void ServerAdministration::ModifyEvent(const ScheduledEvent& event) {
    Ask(channel_, REQUEST_MODIFYEVENT, event.name, event);
}

void ServerAdministration::DeleteEvent(Name name) {
    Ask(channel_, REQUEST_DELETEEVENT, name);
}

ServerConfig ServerAdministration::GetConfig() {
    return Ask(channel_, REQUEST_GETCONFIG).config;
}

void ServerAdministration::ModifyConfig(const ServerConfig& config) {
    // The request takes a SentConfig, so the wrapping is spelled out; GetConfig likewise unwraps
    // its answer.
    Ask(channel_, REQUEST_MODIFYCONFIG, SentConfig{config});
}

int ServerAdministration::GetLogCount() {
    return Ask(channel_, REQUEST_GETLOGCOUNT);
}

TLogRecord ServerAdministration::GetLogRecord(int number) {
    return Ask(channel_, REQUEST_GETLOGRECORD, number);
}

// Gives no result, so without a channel the call returns just as it does after a request.
void ServerAdministration::StartMainServer() {
    Ask(channel_, REQUEST_STARTSERVER);
}

void ServerAdministration::StopMainServer() {
    Ask(channel_, REQUEST_STOPSERVER);
}

std::string ServerAdministration::GetServerName() {
    return Ask(channel_, REQUEST_GETSERVERNAME);
}

std::string ServerAdministration::GetServerDescription() {
    return Ask(channel_, REQUEST_GETSERVERDESC);
}

std::string ServerAdministration::GetMainAddress() {
    return Ask(channel_, REQUEST_GETMAINADDRESS);
}

std::string ServerAdministration::GetAdminAddress() {
    return Ask(channel_, REQUEST_GETADMINADDRESS);
}

int ServerAdministration::GetMainPort() {
    return Ask(channel_, REQUEST_GETMAINPORT);
}

int ServerAdministration::GetAdminPort() {
    return Ask(channel_, REQUEST_GETADMINPORT);
}

int ServerAdministration::GetMainThreadCacheSize() {
    return Ask(channel_, REQUEST_GETMAINTHREADCACHESIZE);
}

int ServerAdministration::GetAdminThreadCacheSize() {
    return Ask(channel_, REQUEST_GETADMINTHREADCACHESIZE);
}

double ServerAdministration::GetDateTime() {
    return Ask(channel_, REQUEST_GETDATETIME);
}

double ServerAdministration::GetUTCDateTime() {
    return Ask(channel_, REQUEST_GETUTCDATETIME);
}

// Without a channel this gives 0, which differs from the -1 of a stopped main listener.
std::int64_t ServerAdministration::GetUpTime() {
    return Ask(channel_, REQUEST_GETUPTIME);
}

double ServerAdministration::GetMemoryUsage() {
    return Ask(channel_, REQUEST_GETMEMORYUSAGE);
}

int ServerAdministration::GetSessionCount() {
    return Ask(channel_, REQUEST_GETSESSIONS);
}

int ServerAdministration::GetConnectedSessionCount() {
    return Ask(channel_, REQUEST_GETCONNECTEDSESSIONS);
}

// number is a position counted from 1, while DisconnectSession and RemoveSession take a session's
// id. The count and the details come from separate requests, so sessions may come or go in
// between, and the caller must allow for an empty result.
std::optional<ServerSessionInfo> ServerAdministration::GetSessionInfo(int number) {
    return Ask(channel_, REQUEST_GETSESSIONINFO, number);
}

bool ServerAdministration::DisconnectSession(int sessionId) {
    return Ask(channel_, REQUEST_DISCONNECTSESSION, sessionId);
}

bool ServerAdministration::RemoveSession(int sessionId) {
    return Ask(channel_, REQUEST_REMOVESESSION, sessionId);
}

}  // namespace dovudu
