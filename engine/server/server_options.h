#pragma once

#include <any>
#include <functional>
#include <string>

#include "engine/remote/admin_types.h"
#include "engine/sql/statement_manager.h"

namespace dovudu {

class TDOVUDUSessionManager;

struct ListenerOptions {
    std::string address;  // empty for all of the machine's
    int port = 0;         // 0 for any free one
    int threadCacheSize = 0;
};

// What a server is made from. It has no user until one is added.
struct ServerOptions {
    std::string name;
    std::string description;
    ListenerOptions main;
    ListenerOptions admin;
    bool encryptedOnly = false;
    std::string encryptionPassword;
    // Clients speak TLS, to the certificate (with those that it is signed by) and private key in these PEM files. A
    // client without TLS is refused unless `allowPlain` is set; with it, a server needs no certificate.
    std::string tlsCertificateFile;
    std::string tlsKeyFile;
    bool allowPlain = false;
    std::string configFileName;
    std::string configPassword;
    // The users' passwords are kept only in this form.
    std::function<std::string(const std::string& password)> hashPassword;
    std::function<bool(const std::string& password, const std::string& hash)> verifyPassword;
};

// What a server tells its program. Any may be empty; they run on many threads at once. `userData` is the program's own,
// and stays with a client's session.
struct ServerEvents {
    std::function<void()> OnServerStart, OnServerStop;
    std::function<void(const TLogRecord&)> OnServerLogEvent;
    std::function<int()> OnServerLogCount;
    std::function<TLogRecord(int number)> OnServerLogRecord;
    std::function<void(bool encrypted, const std::string&address, std::any&userData)> OnServerConnect,
        OnServerReconnect;
    std::function<void(const std::string& userName, std::any& userData)> OnServerLogin;
    std::function<void(std::any& userData)> OnServerLogout;
    std::function<void(std::any& userData, const std::string& lastAddress)> OnServerDisconnect;
    // Answers whether the event has been completed; one that has not stays due.
    std::function<bool(const std::string& eventName)> OnServerScheduledEvent;
};

// Takes a procedure's parameters and leaves its results in their place.
using ServerProcedureEvent = std::function<void(TDOVUDUSessionManager& session, const std::string& name,
                                                std::vector<StatementParameter>& parameters)>;

}  // namespace dovudu
