#pragma once

// Connecting, the session and its databases. Databases, cursors and statements go by the server's handles.

#include "engine/remote/protocol/request.h"
#include "engine/storage/session/database_manager.h"

namespace dovudu {

using Names = std::vector<std::string>;

inline constexpr int kEngineBuild = 1;

struct ClientIdentity {
    bool encrypted = false;
    std::string processName;  // the computer's name and the process ID
    std::int32_t threadTag = 0;
};

struct Welcome {
    std::int32_t sessionId = 0;
    std::int64_t version = 0;  // times 10,000
    std::int32_t build = 0;
    std::string engineType;
    std::string uniqueId;  // the secret that takes the session up again
};

void Items(auto& wire, ClientIdentity& client) {
    wire(client.encrypted, client.processName, client.threadTag);
}

void Items(auto& wire, Welcome& welcome) {
    wire(welcome.sessionId, welcome.version, welcome.build, welcome.engineType, welcome.uniqueId);
}

void Items(auto& wire, SessionSettings& settings) {
    wire(settings.forceBufferFlush, settings.strictChangeDetection, As<Byte>(settings.lockRetries),
         As<std::uint16_t>(settings.lockWait), settings.lockProtocol, As<std::uint16_t>(settings.progress));
}

void Items(auto& wire, BackupHeader& header) {
    wire(header.description, header.dateTime, header.tables);
}

// A length byte and the name, a length byte and the password, padded to whole blocks and enciphered. Texts are cut at
// 255 characters; a block that does not decode gives two empty ones.
Bytes EncodeLogin(std::string_view userName, std::string_view password, TDOVUDUPassword& cipher);
std::pair<std::string, std::string> DecodeLogin(Bytes block, TDOVUDUPassword& cipher);

// clang-format off
// The first two, and their replies, are never encrypted.
DOVUDU_REQUEST(REQUEST_CONNECTPARAMS,     0, kBothPorts | kBeforeLogin, Welcome(std::int64_t version, ClientIdentity));
DOVUDU_REQUEST(REQUEST_RECONNECT,        10, kBothPorts | kBeforeLogin,
               void(std::int64_t version, int sessionId, ClientIdentity, std::string uniqueId));
DOVUDU_REQUEST(REQUEST_LOGIN,            20, kBothPorts | kBeforeLogin, void(int blockSize, Bytes block));
// These three get no reply.
DOVUDU_REQUEST(REQUEST_PING,              1, kBothPorts, void());
DOVUDU_REQUEST(REQUEST_LOGOUT,           30, kBothPorts, void());
DOVUDU_REQUEST(REQUEST_CALLBACKRESPONSE, 780, kBothPorts, void());

DOVUDU_REQUEST(REQUEST_SESSIONPARAMS,    40, kBothPorts | kRepeatable, void(SessionSettings));
DOVUDU_REQUEST(REQUEST_DELALLMEMTABLES,  41, kChanges, void(std::string computerName));
DOVUDU_REQUEST(REQUEST_ADDPASSWORD,      80, kReads,   void(std::string password));
DOVUDU_REQUEST(REQUEST_DELPASSWORD,      90, kReads,   void(std::string password));
DOVUDU_REQUEST(REQUEST_DELALLPASSWORDS, 100, kReads,   void());

DOVUDU_REQUEST(REQUEST_OPENDATADIR,      60, kReads,   std::tuple<int, bool>(std::string name, bool keepTablesOpen));
DOVUDU_REQUEST(REQUEST_CLOSEDATADIR,     70, kChanges, void(int database));
DOVUDU_REQUEST(REQUEST_GETTABLENAMES,    50, kReads,   Names(int database));
DOVUDU_REQUEST(REQUEST_TABLEEXISTS,     450, kReads,   bool(int database, std::string tableName));
DOVUDU_REQUEST(REQUEST_STARTTRANS,      110, kChanges, void(int database, Names tables));
DOVUDU_REQUEST(REQUEST_COMMITTRANS,     120, kChanges, void(int database, bool releaseLocks, bool forceFlush));
DOVUDU_REQUEST(REQUEST_ROLLBACKTRANS,   130, kChanges, void(int database));
DOVUDU_REQUEST(REQUEST_BACKUP,          131, kChanges,
               bool(int database, std::string backupName, std::string description, Byte compression, Names tables,
                    bool sendProgress, bool sendLog));
DOVUDU_REQUEST(REQUEST_BACKUPINFO,      132, kReads,   std::optional<BackupHeader>(int database, std::string backupName));
DOVUDU_REQUEST(REQUEST_RESTORE,         133, kChanges,
               bool(int database, std::string backupName, Names tables, bool sendProgress, bool sendLog));
// clang-format on

}  // namespace dovudu
