#pragma once

#include <mutex>

#include "engine/remote/protocol/callbacks.h"
#include "engine/remote/protocol/message.h"
#include "engine/remote/protocol/session_requests.h"
#include "engine/server/dispatcher.h"
#include "engine/server/session_list.h"

namespace dovudu {

// Serves one connection, on one thread.
//
//  1. Until a login has succeeded, only connecting, reconnecting and logging in are served, and only small messages.
//  2. Every request but a ping and a logout gets one final reply; a failure of its handler is that reply.
//  3. What is not a well-formed request ends this connection, and nothing else.
//  4. A connection is in TLS, unless the server allows plain ones. A plain one that is not allowed gets its first
//     request refused, and nothing else. One that has not finished its TLS handshake within a few seconds, or has not
//     logged in within the connect timeout, is ended.
//  5. A connection that ends in a transaction rolls it back; the session is held without it. So does one that has heard
//     nothing but pings in a transaction for the transaction timeout, which is then ended.
class ServerConnection {
public:
    ServerConnection(TDOVUDUServerManager& server, Socket& socket, bool onAdminPort);

    // Until the connection ends. Its session is then held if it had logged in and has not logged out.
    void Serve() noexcept;

    TDOVUDUServerSession& Session() const { return *session_; }
    const std::string& Address() const { return address_; }
    bool OnAdminPort() const { return onAdminPort_; }
    // Whether another request is waiting for the client's answer to a callback.
    bool InsideCallback() const { return depth_ > 1; }

    Welcome Connect(std::int64_t version, const ClientIdentity& client);
    void Reconnect(std::int64_t version, int sessionId, const ClientIdentity& client, const std::string& uniqueId);
    void Login(const Bytes& block);

    // Calls back, and waits for the answer. Throws EDOVUDUSocketException when the client has gone.
    template <typename Result, typename... Params>
    Result Ask(const ServerCallback<Result(Params...)>& callback, const std::type_identity_t<Params>&... params) {
        Send({DOVUDU_REMOTECALLBACK, Pack(callback.type, params...)});
        return std::get<0>(Dispatcher::Parse<Result>(AwaitAnswer()));
    }
    // Calls back without waiting. The work goes on when the client has gone.
    template <typename... Params>
    void Tell(const ServerCallback<void(Params...)>& callback, const std::type_identity_t<Params>&... params) {
        TellIfThere(Pack(callback.type, params...));
    }
    // The callbacks that a request has asked for.
    StatementEvents EventsFor(WantedEvents wanted);

private:
    bool LoggedIn() const { return session_ && !session_->userName.empty(); }
    void Secure(Socket::Timeout timeout);
    Message Receive();
    void Send(Message message);
    void TellIfThere(Bytes data);
    Bytes AwaitAnswer();
    void Answer(const Message& request);
    Message Run(const Message& request);
    void CheckAllowed(const RequestInfo& request) const;
    void CheckClient(std::int64_t version, const ClientIdentity& client);
    void Attach(SessionList::Session session);
    void Finish(bool loggedOut);
    // `why` is the message of the error, for the client.
    [[noreturn]] void Refuse(int code, TLogEventType type, const std::string& text, const std::string& userName = {},
                             const std::string& why = {});
    void Log(TLogCategory category, TLogEventType type, const std::string& text,
             const std::string& userName = {}) const;

    TDOVUDUServerManager& server_;
    Socket& socket_;
    const bool onAdminPort_;
    std::string address_;
    TDOVUDUPassword cipher_;
    ClientIdentity client_;
    std::int64_t clientVersion_ = 0;
    bool encrypting_ = false;
    int compression_ = 0;  // the client's level, at which it is answered
    Socket::Timeout timeout_{};

    SessionList::Session session_;
    std::unique_lock<std::mutex> sessionLock_;
    std::optional<std::vector<int>> reportedTransactions_ = std::vector<int>();  // none: the client's view is unknown
    std::uint16_t request_ = 0;
    int depth_ = 0;
    int failedLogins_ = 0;
    bool hangUp_ = false;  // after the next reply
    bool plainRefused_ = false;
};

}  // namespace dovudu
