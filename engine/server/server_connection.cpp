// The loop of requests and replies.

#include "engine/server/server_connection.h"

#include "engine/base/os.h"
#include "engine/base/scope_exit.h"
#include "engine/server/server.h"

namespace dovudu {
namespace {

constexpr std::size_t kMaxSizeBeforeLogin = 4096;
constexpr int kMaxDepth = 8;
// A client's TLS handshake takes a few round trips, and nothing of the client's own.
constexpr Socket::Timeout kMostForHandshake = std::chrono::seconds(5);

}  // namespace

ServerConnection::ServerConnection(TDOVUDUServerManager& server, Socket& socket, bool onAdminPort)
    : server_(server), socket_(socket), onAdminPort_(onAdminPort), cipher_(server.Options().encryptionPassword) {}

void ServerConnection::Serve() noexcept {
    bool loggedOut = false;
    const auto arrived = std::chrono::steady_clock::now();
    const ScopeExit settle([this] { server_.Settled(socket_); });
    try {
        address_ = socket_.RemoteAddress();
        timeout_ = std::chrono::seconds(server_.Configuration().Config().connectTimeout);
        const Socket::Timeout handshake = std::min(timeout_, kMostForHandshake);
        server_.Arrived(socket_, onAdminPort_, arrived + handshake);
        Secure(handshake);
        // Within the connect timeout the client must have logged in, whatever it sends meanwhile.
        server_.Arrived(socket_, onAdminPort_, arrived + timeout_);
        while (!hangUp_ && !loggedOut) {
            const Message request = Receive();
            loggedOut = request.code == REQUEST_LOGOUT.Code();
            if (!loggedOut)
                Answer(request);
        }
    } catch (const std::exception& error) {
        Log(lcWarning, leDisconnect, error.what());
    }
    try {
        Finish(loggedOut);
    } catch (const std::exception& error) {
        Log(lcError, leDisconnect, error.what());
    }
}

// A client in TLS begins with the record of its first handshake message; a plain one with the digest of a message,
// whose first bytes are not those unless the signature is a most unlucky one.
void ServerConnection::Secure(Socket::Timeout timeout) {
    const Bytes first = socket_.Peek(3, timeout);
    // Either kind of client begins at once.
    if (first.size() < 3)
        throw EDOVUDUSocketException("The connection began with nothing in time");
    const bool hello = first.size() == 3 && first[0] == 0x16 && first[1] == 0x03 && first[2] <= 0x04;
    if (hello && server_.Tls())
        socket_.SecureAsServer(*server_.Tls(), timeout);
    else if (hello)
        throw EDOVUDUSocketException("The server has no certificate for TLS");
    else
        plainRefused_ = !server_.Options().allowPlain;
}

void ServerConnection::Finish(bool loggedOut) {
    if (!session_)
        return;
    const bool held = LoggedIn() && !loggedOut;
    const ScopeExit letGo([&] {
        session_->connection = nullptr;
        sessionLock_.unlock();
        if (held)
            server_.Sessions().Detach(session_->id, socket_);
        else
            server_.Discard(server_.Sessions().Remove(session_->id));
    });
    // Whatever its connection ended by, a client that is still in a transaction would keep every other writer
    // waiting for as long as the session is held; it is told on its return.
    if (held && session_->GiveBackTransactions())
        Log(lcWarning, leDisconnect, "The connection ended in a transaction, which was rolled back");
    const ServerEvents& events = server_.Events();
    if (LoggedIn() && loggedOut) {
        Log(lcInformation, leLogout, "User logged out");
        if (events.OnServerLogout)
            events.OnServerLogout(session_->userData);
    }
    Log(lcInformation, leDisconnect, "Connection closed");
    if (events.OnServerDisconnect)
        events.OnServerDisconnect(session_->userData, address_);
}

// Pings only keep the connection from timing out. A session in a transaction waits no longer than the transaction
// timeout for the client's next request, pings or not: a program that hangs may go on pinging, and its transaction
// would keep every other writer waiting.
Message ServerConnection::Receive() {
    const ScopeFailure outOfStep([this] { socket_.Shutdown(); });
    using Clock = std::chrono::steady_clock;
    const Clock::time_point since = Clock::now();
    const auto transactionTimeout = std::chrono::seconds(
        LoggedIn() && session_->InTransaction()
            ? server_.Configuration().Read([](const ServerData& data) { return data.config.transactionTimeout; })
            : 0);
    for (;;) {
        Socket::Timeout wait = timeout_;
        const auto left = std::chrono::ceil<Socket::Timeout>(since + transactionTimeout - Clock::now());
        const bool inTransaction = transactionTimeout.count() > 0 && left < wait;
        if (inTransaction)
            wait = std::max(left, Socket::Timeout::zero());
        Message request;
        try {
            request = ReceiveMessage(socket_, encrypting_ ? &cipher_ : nullptr,
                                     {wait, LoggedIn() ? kMaxMessageSize : kMaxSizeBeforeLogin});
        } catch (const EDOVUDUSocketException& error) {
            if (inTransaction && error.ErrorNumber() == ETIMEDOUT)
                throw EDOVUDUSocketException("The client sent nothing in a transaction for the transaction timeout",
                                             ETIMEDOUT);
            throw;
        }
        compression_ = request.senderLevel;
        if (request.code != REQUEST_PING.Code() || !LoggedIn())
            return request;
    }
}

void ServerConnection::Send(Message message) {
    message.senderLevel = compression_;
    const Bytes frame = EncodeMessage(message, encrypting_ ? &cipher_ : nullptr);
    const ScopeFailure outOfStep([this] { socket_.Shutdown(); });
    SendFrame(socket_, frame, {timeout_});
}

void ServerConnection::TellIfThere(Bytes data) {
    try {
        Send({DOVUDU_REMOTECALLBACK, std::move(data)});
    } catch (const EDOVUDUSocketException&) {
        // Sending the reply will find that out again.
    }
}

Bytes ServerConnection::AwaitAnswer() {
    for (;;) {
        Message message = Receive();
        if (message.code == REQUEST_CALLBACKRESPONSE.Code())
            return std::move(message.data);
        Answer(message);
    }
}

void ServerConnection::Answer(const Message& request) {
    const bool wasLoggedIn = LoggedIn();
    const Message reply = Run(request);
    if (wasLoggedIn) {
        std::vector<int> transactions = session_->DatabasesInTransaction();
        if (transactions != reportedTransactions_)
            Tell(kTransactionsCallback, transactions);
        reportedTransactions_ = std::move(transactions);
    }
    try {
        Send(reply);
    } catch (const EDOVUDUEngineError& error) {  // it is too large, or cannot be compressed
        compression_ = 0;
        Send({static_cast<std::uint16_t>(error.ErrorCode()), Pack(error.Context())});
    }
    encrypting_ = session_ && client_.encrypted;
}

Message ServerConnection::Run(const Message& request) {
    request_ = request.code;
    ++depth_;
    const ScopeExit leave([this] { --depth_; });
    try {
        if (plainRefused_)
            Refuse(DOVUDU_REMOTEENCRYPTREQ, leEncryptionMismatch, "The connection does not use TLS");
        const Dispatcher::Entry* entry = Dispatcher::Instance().Find(request.code);
        if (!entry)
            RaiseError(LoggedIn() ? DOVUDU_REMOTEINVREQUEST : DOVUDU_REMOTENOLOGIN);
        CheckAllowed(*entry->request);
        if (LoggedIn()) {
            if (std::optional<Bytes> done = session_->CheckTransactionKept(*entry->request, request.data))
                return {0, std::move(*done)};
        }
        return {0, entry->run({server_, this}, request.data)};
    } catch (const EDOVUDUSocketException&) {
        socket_.Shutdown();
        throw;
    } catch (const EDOVUDUEngineError& error) {
        return {static_cast<std::uint16_t>(error.ErrorCode()), Pack(error.Context())};
    } catch (const EAbort&) {
        return {kResultAborted};
    } catch (const std::exception& error) {
        Log(lcError, leNone, error.what());
        return {DOVUDU_REMOTEUNKNOWN, Pack(ErrorContext{.message = error.what()})};
    }
}

void ServerConnection::CheckAllowed(const RequestInfo& request) const {
    if (!LoggedIn() && !request.Has(kBeforeLogin))
        RaiseError(DOVUDU_REMOTENOLOGIN);
    if (!request.Has(onAdminPort_ ? kAdminPort : kMainPort) || (LoggedIn() && request.Has(kBeforeLogin)))
        RaiseError(DOVUDU_REMOTEINVREQUEST);
    if (depth_ > kMaxDepth)
        RaiseError(DOVUDU_REMOTECALLBACKERR);
    if (!LoggedIn())
        return;
    // The user may have been deleted or demoted since the login.
    server_.Configuration().Read([&](const ServerData& data) {
        const ServerUser* user = data.users.Find(session_->userName);
        if (!user || (onAdminPort_ && !user->administrator))
            RaiseError(onAdminPort_ ? DOVUDU_REMOTENOTADMIN : DOVUDU_REMOTENOTAUTH, {.userName = session_->userName});
    });
}

StatementEvents ServerConnection::EventsFor(WantedEvents wanted) {
    StatementEvents events;
    if (wanted.progress)
        events.onProgress = [this](int percent) { Tell(kProgressCallback, static_cast<Percent>(percent)); };
    if (wanted.abortProgress)
        events.onAbortProgress = [this](int percent, bool& abort) {
            abort = Ask(kAbortProgressCallback, static_cast<Percent>(percent), abort);
        };
    if (wanted.steppedProgress)
        events.onSteppedProgress = [this](const std::string& step, int percent) {
            Tell(kSteppedProgressCallback, step, static_cast<Percent>(percent));
        };
    if (wanted.log)
        events.onLog = [this](const std::string& line) { Tell(kLogCallback, line); };
    if (wanted.dataLost) {
        events.onDataLost = [this](int cause, const std::string& context, bool& proceed, bool& stopAsking) {
            std::tie(proceed, stopAsking) =
                Ask(kDataLostCallback, static_cast<Byte>(cause), context, proceed, stopAsking);
        };
    }
    return events;
}

void ServerConnection::Log(TLogCategory category, TLogEventType type, const std::string& text,
                           const std::string& userName) const {
    server_.Log({.category = category,
                 .eventType = type,
                 .text = text,
                 .clientVersion = clientVersion_,
                 .clientAddress = address_,
                 .clientEncrypted = client_.encrypted,
                 .clientUser = LoggedIn() ? session_->userName : userName,
                 .clientRequest = request_,
                 .clientRequestName = std::string(TranslateRequestConstant(request_)),
                 .clientThread = OSGetThreadID(),
                 .clientSession = session_ ? session_->id : 0});
}

}  // namespace dovudu
