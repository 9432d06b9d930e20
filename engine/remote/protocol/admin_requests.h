#pragma once

// The administration of a server. Only an administrator can log in on the administration port.

#include "engine/remote/admin_types.h"
#include "engine/remote/protocol/session_requests.h"

namespace dovudu {

using LogRecordBytes = std::array<Byte, 416>;

LogRecordBytes EncodeLogRecord(const TLogRecord& record);
TLogRecord DecodeLogRecord(const LogRecordBytes& bytes);

// The name is not among the items of these four, since the reply to a question leaves it out.
void Items(auto& wire, ServerUser& user) {
    wire(user.password, user.description, user.administrator, user.maxConnections);
}

void Items(auto& wire, ServerDatabase& database) {
    wire(database.description, database.path);
}

void Items(auto& wire, ServerProcedure& procedure) {
    wire(procedure.description);
}

void Items(auto& wire, ScheduledEvent& event) {
    wire(event.description, event.runType, event.startDate, event.endDate, event.startTime, event.endTime,
         event.interval, event.days, event.dayOfMonth, event.dayOfWeek, event.months);
}

void Items(auto& wire, ServerConfig& config) {
    wire(config.denyLogins, config.maxConnections, config.connectTimeout, config.deadSessionInterval,
         config.deadSessionExpires, config.maxDeadSessions, config.tempDirectory, config.authorizedAddresses,
         config.blockedAddresses);
}

// The configuration as it travels, with the settings added since at the end: a peer that knows only the first ones
// reads what it knows, and one that sends only those leaves the others at their defaults.
struct SentConfig {
    ServerConfig config;
};

void Items(auto& wire, SentConfig& sent) {
    wire(sent.config, Appended<std::uint16_t>{sent.config.transactionTimeout});
}

void Items(auto& wire, TLogRecord& record) {
    wire(Via<LogRecordBytes>(record, EncodeLogRecord, DecodeLogRecord));
}

void Items(auto& wire, ServerSessionInfo& info) {
    wire(info.sessionId, info.createdOn, info.lastConnectedOn, info.userName, info.userAddress, info.encrypted,
         info.lastUserAddress);
}

inline constexpr unsigned kAdminReads = kAdminPort | kRepeatable;
inline constexpr unsigned kAnyoneReads = kBothPorts | kRepeatable;

// clang-format off
// A user changes his own password. This request has no name.
inline const Request<void(std::string user, std::string password)> kModifyUserPassword{840, "", kMainPort};

DOVUDU_REQUEST(REQUEST_GETUSERNAMES,     850, kAdminReads,  Names());
DOVUDU_REQUEST(REQUEST_ADDUSER,          860, kAdminPort,   void(std::string name, ServerUser));
DOVUDU_REQUEST(REQUEST_MODIFYUSER,       870, kAdminPort,   void(std::string name, ServerUser));
DOVUDU_REQUEST(REQUEST_DELETEUSER,       880, kAdminPort,   void(std::string name));
DOVUDU_REQUEST(REQUEST_GETUSER,          890, kAdminReads,  ServerUser(std::string name));

DOVUDU_REQUEST(REQUEST_GETDBNAMES,       900, kAnyoneReads, Names());
DOVUDU_REQUEST(REQUEST_ADDDB,            910, kAdminPort,   void(std::string name, ServerDatabase));
DOVUDU_REQUEST(REQUEST_MODIFYDB,         920, kAdminPort,   void(std::string name, ServerDatabase));
DOVUDU_REQUEST(REQUEST_DELETEDB,         930, kAdminPort,   void(std::string name));
DOVUDU_REQUEST(REQUEST_GETDB,            940, kAdminReads,  ServerDatabase(std::string name));
DOVUDU_REQUEST(REQUEST_GETDBUSERNAMES,   950, kAdminReads,  Names(std::string database));
DOVUDU_REQUEST(REQUEST_ADDDBUSER,        960, kAdminPort,   void(std::string database, std::string user, Rights));
DOVUDU_REQUEST(REQUEST_MODIFYDBUSER,     970, kAdminPort,   void(std::string database, std::string user, Rights));
DOVUDU_REQUEST(REQUEST_DELETEDBUSER,     980, kAdminPort,   void(std::string database, std::string user));
DOVUDU_REQUEST(REQUEST_GETDBUSER,        990, kAnyoneReads, Rights(std::string database, std::string user));

DOVUDU_REQUEST(REQUEST_GETPROCNAMES,     901, kAnyoneReads, Names());
DOVUDU_REQUEST(REQUEST_ADDPROC,          911, kAdminPort,   void(std::string name, ServerProcedure));
DOVUDU_REQUEST(REQUEST_MODIFYPROC,       921, kAdminPort,   void(std::string name, ServerProcedure));
DOVUDU_REQUEST(REQUEST_DELETEPROC,       931, kAdminPort,   void(std::string name));
DOVUDU_REQUEST(REQUEST_GETPROC,          941, kAdminReads,  ServerProcedure(std::string name));
DOVUDU_REQUEST(REQUEST_GETPROCUSERNAMES, 951, kAdminReads,  Names(std::string procedure));
DOVUDU_REQUEST(REQUEST_ADDPROCUSER,      961, kAdminPort,   void(std::string procedure, std::string user, Rights));
DOVUDU_REQUEST(REQUEST_MODIFYPROCUSER,   971, kAdminPort,   void(std::string procedure, std::string user, Rights));
DOVUDU_REQUEST(REQUEST_DELETEPROCUSER,   981, kAdminPort,   void(std::string procedure, std::string user));
DOVUDU_REQUEST(REQUEST_GETPROCUSER,      991, kAdminReads,  Rights(std::string procedure, std::string user));

DOVUDU_REQUEST(REQUEST_GETEVENTNAMES,   1000, kAdminReads,  Names());
DOVUDU_REQUEST(REQUEST_ADDEVENT,        1010, kAdminPort,   void(std::string name, ScheduledEvent));
DOVUDU_REQUEST(REQUEST_MODIFYEVENT,     1020, kAdminPort,   void(std::string name, ScheduledEvent));
DOVUDU_REQUEST(REQUEST_DELETEEVENT,     1030, kAdminPort,   void(std::string name));
DOVUDU_REQUEST(REQUEST_GETEVENT,        1040, kAdminReads,  std::tuple<ScheduledEvent, double>(std::string name));

DOVUDU_REQUEST(REQUEST_MODIFYCONFIG,            1050, kAdminPort,   void(SentConfig));
DOVUDU_REQUEST(REQUEST_GETCONFIG,               1060, kAdminReads,  SentConfig());
DOVUDU_REQUEST(REQUEST_GETLOGCOUNT,             1070, kAdminReads,  int());
DOVUDU_REQUEST(REQUEST_GETLOGRECORD,            1080, kAdminReads,  TLogRecord(int number));
DOVUDU_REQUEST(REQUEST_GETSERVERNAME,           1090, kAnyoneReads, std::string());
DOVUDU_REQUEST(REQUEST_GETSERVERDESC,           1100, kAnyoneReads, std::string());
DOVUDU_REQUEST(REQUEST_STARTSERVER,             1110, kAdminPort,   void());
DOVUDU_REQUEST(REQUEST_STOPSERVER,              1120, kAdminPort,   void());
DOVUDU_REQUEST(REQUEST_GETUPTIME,               1130, kAdminReads,  std::int64_t());
DOVUDU_REQUEST(REQUEST_GETMEMORYUSAGE,          1140, kAdminReads,  double());
DOVUDU_REQUEST(REQUEST_GETMAINPORT,             1150, kAdminReads,  int());
DOVUDU_REQUEST(REQUEST_GETADMINPORT,            1160, kAdminReads,  int());
DOVUDU_REQUEST(REQUEST_GETMAINADDRESS,          1170, kAdminReads,  std::string());
DOVUDU_REQUEST(REQUEST_GETMAINTHREADCACHESIZE,  1171, kAdminReads,  int());
DOVUDU_REQUEST(REQUEST_GETADMINADDRESS,         1180, kAdminReads,  std::string());
DOVUDU_REQUEST(REQUEST_GETADMINTHREADCACHESIZE, 1181, kAdminReads,  int());
DOVUDU_REQUEST(REQUEST_GETSESSIONS,             1190, kAdminReads,  int());
DOVUDU_REQUEST(REQUEST_GETCONNECTEDSESSIONS,    1200, kAdminReads,  int());
DOVUDU_REQUEST(REQUEST_GETSESSIONINFO,          1210, kAdminReads,  std::optional<ServerSessionInfo>(int number));
DOVUDU_REQUEST(REQUEST_DISCONNECTSESSION,       1220, kAdminPort,   bool(int sessionId));
DOVUDU_REQUEST(REQUEST_REMOVESESSION,           1230, kAdminPort,   bool(int sessionId));
DOVUDU_REQUEST(REQUEST_GETDATETIME,             1240, kAnyoneReads, double());
DOVUDU_REQUEST(REQUEST_GETUTCDATETIME,          1250, kAnyoneReads, double());
// clang-format on

}  // namespace dovudu
