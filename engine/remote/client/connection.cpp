// Making, keeping and regaining the connection.

#include "engine/remote/client/connection.h"

#include <unistd.h>

#include "engine/base/ended_session.h"
#include "engine/base/scope_exit.h"
#include "engine/storage/engine_manager.h"

namespace dovudu {
namespace {

constexpr int kLoginAttempts = 3;
constexpr std::chrono::seconds kLogoutWait(5);

ClientIdentity Identity(bool encrypted) {
    return {encrypted, ComputerName() + std::to_string(getpid()), getpid()};
}

}  // namespace

std::string ComputerName() {
    char name[256] = "";
    gethostname(name, sizeof name - 1);
    return name;
}

RemoteConnection::RemoteConnection(RemoteLogin login, RemoteEvents events)
    : login_(std::move(login)), events_(std::move(events)), cipher_(login_.encryptionPassword) {}

RemoteConnection::~RemoteConnection() {
    pingTimer_.reset();
    try {
        if (loggedIn_ && !stopAsking_ && !LineIsUp())
            Reconnect();
        if (loggedIn_ && socket_.IsOpen()) {
            Send({REQUEST_LOGOUT.Code()}, SessionCipher());
            socket_.WaitForData(kLogoutWait);  // the server hangs up when it has let go of the session's locks
        }
    } catch (const std::exception&) {
        // A server that cannot be reached sweeps the session away itself.
    }
    Disconnect();
}

void RemoteConnection::SetOptions(const RemoteOptions& options) {
    const bool pingChanges = options.pingInterval != options_.pingInterval;
    if (pingChanges)
        pingTimer_.reset();
    const std::lock_guard lock(mutex_);
    options_ = options;
    if (pingChanges && options.pingInterval.count() > 0)
        pingTimer_.emplace(options.pingInterval, [this] { Ping(); });
}

std::string RemoteConnection::Location() const {
    return login_.server.host.empty() ? login_.server.address : login_.server.host;
}

void RemoteConnection::Raise(int code, int socketError, std::string cause) const {
    RaiseError(code, {.remoteName = Location(),
                      .userName = login_.userName,
                      .cause = std::move(cause),
                      .socketErrorNumber = socketError});
}

void RemoteConnection::Abort() const {
    if (events_.onAbort)
        events_.onAbort();
    throw EAbort();
}

void RemoteConnection::Connect(TTraceEventType kind) {
    const auto started = Clock::now();
    bool securing = false;
    try {
        socket_ = Socket::Connect(login_.server);
        if (login_.tls) {
            securing = true;
            if (!tls_)
                tls_ = TlsContext::ForClient(login_.tlsTrustFile);
            socket_.SecureAsClient(*tls_, Location(), options_.timeout);
        }
    } catch (const EDOVUDUSocketException& error) {
        socket_ = {};
        // A server that is not there is only that; a certificate that cannot be trusted, or a trust file that cannot
        // be read, says which, for whoever sets the workstation up.
        Raise(DOVUDU_REMOTECONNECT, error.ErrorNumber(), securing ? error.what() : "");
    }
    Trace({.eventType = kind}, started);
}

void RemoteConnection::Disconnect() {
    if (std::exchange(socket_, {}).IsOpen())
        Trace({.eventType = teDisconnect}, Clock::now());
}

void RemoteConnection::ChaosDisconnect() {
    const std::lock_guard lock(mutex_);
    socket_.Shutdown();
}

// A request that is made before the session is in use. Only the login is encrypted.
Bytes RemoteConnection::Handshake(const RequestInfo& request, Bytes data) {
    TDOVUDUPassword* cipher = &request == &REQUEST_LOGIN ? SessionCipher() : nullptr;
    Message reply;
    try {
        Send({request.Code(), std::move(data)}, cipher);
        reply = Receive(cipher);
    } catch (const EDOVUDUSocketException& error) {
        Raise(DOVUDU_REMOTECOMMLOST, error.ErrorNumber());
    }
    if (reply.code != 0) {
        // The server may say why, as it does when it has ended the session to take up.
        const std::string why = reply.data.empty() ? "" : Unpacker(reply.data).Read<ErrorContext>().message;
        RaiseError(reply.code, {.remoteName = Location(), .userName = login_.userName, .message = why});
    }
    return reply.data;
}

void RemoteConnection::Open() {
    const std::lock_guard lock(mutex_);
    const ScopeFailure hangUp([this] { Disconnect(); });
    Connect(teConnect);
    welcome_ =
        Unpacker(Handshake(REQUEST_CONNECTPARAMS, Pack(kEngineVersion, Identity(login_.encrypted)))).Read<Welcome>();
    Login();
}

void RemoteConnection::Login() {
    for (int attempt = 1; !loggedIn_; ++attempt) {
        const bool missing = login_.userName.empty() || login_.password.empty();
        if (missing && !(events_.onLogin && events_.onLogin(login_.userName, login_.password))) {
            // With nobody to ask, a refusal must not pass for the user's own wish to stop.
            if (attempt > 1 && !events_.onLogin)
                Raise(DOVUDU_REMOTEINVLOGIN);
            Abort();
        }
        const Bytes block = EncodeLogin(login_.userName, login_.password, cipher_);
        login_.password.clear();
        try {
            Handshake(REQUEST_LOGIN, Pack(static_cast<int>(block.size()), block));
            loggedIn_ = true;
            loginBlock_ = block;
        } catch (const EDOVUDUEngineError& error) {
            if (error.ErrorCode() != DOVUDU_REMOTEINVLOGIN || attempt == kLoginAttempts)
                throw;
        }
    }
}

void RemoteConnection::Reconnect() {
    const ScopeFailure hangUp([this] { Disconnect(); });
    Connect(teReconnect);
    try {
        Handshake(REQUEST_RECONNECT,
                  Pack(kEngineVersion, welcome_.sessionId, Identity(login_.encrypted), welcome_.uniqueId));
    } catch (const EDOVUDUEngineError& error) {
        if (error.ErrorCode() != DOVUDU_REMOTECONNECT)
            throw;
        // The server is there, and has no such session: whatever the old one held has gone with it. A server that
        // does not say why has been restarted since.
        loggedIn_ = false;
        sessionEnded_ = noticeDue_ = true;
        const std::string& why = error.Context().message;
        endedWhy_ = why == kSessionRemovedByAdministrator || why == kSessionExpired ? why : kServerRestarted;
        // A transaction whose commit was sent may have been made; any other went unmade with the session.
        lostWork_ = std::exchange(commitInDoubt_, false) ? kCommitInDoubt
                    : transactions_.empty()              ? ""
                                                         : kTransactionLost;
        if (lostWork_ == kTransactionLost && onTransactionsLost)
            lostTransactions_ += onTransactionsLost(session_, transactions_);
        transactions_.clear();
        releases_.clear();
        recordFilters_.clear();
        SessionEnded();
    }
    // The server has the session: a commit was made, or its transaction given back, which the next reply tells.
    commitInDoubt_ = false;
}

void RemoteConnection::SessionEnded() {
    noticeDue_ = false;
    RaiseEnded(lostWork_);
}

void RemoteConnection::RaiseEnded(const std::string& work) const {
    RaiseError(kErrorSessionEnded,
               {.remoteName = Location(), .userName = login_.userName, .message = endedWhy_, .cause = work});
}

void RemoteConnection::EndLostTransaction(bool commit) {
    const std::lock_guard lock(mutex_);
    --lostTransactions_;
    if (commit)
        RaiseEnded(std::string(kTransactionLost));
}

void RemoteConnection::LogInAnew() {
    const ScopeFailure hangUp([this] { Disconnect(); });
    Connect(teConnect);
    welcome_ =
        Unpacker(Handshake(REQUEST_CONNECTPARAMS, Pack(kEngineVersion, Identity(login_.encrypted)))).Read<Welcome>();
    Handshake(REQUEST_LOGIN, Pack(static_cast<int>(loginBlock_.size()), loginBlock_));
    loggedIn_ = true;
    sessionEnded_ = false;
    lostWork_.clear();
    ++session_;
    if (onNewSession)
        onNewSession();
}

std::uint64_t RemoteConnection::CurrentSession() {
    const std::lock_guard lock(mutex_);
    if (sessionEnded_ && depth_ == 0) {
        if (noticeDue_)
            SessionEnded();
        LogInAnew();
    }
    return session_;
}

bool RemoteConnection::IsCurrent(std::uint64_t session) const {
    const std::lock_guard lock(mutex_);
    return !sessionEnded_ && session == session_;
}

void RemoteConnection::CheckCurrent(std::uint64_t session) const {
    const std::lock_guard lock(mutex_);
    if (IsCurrent(session))
        return;
    if (noticeDue_) {
        noticeDue_ = false;
        RaiseEnded(lostWork_);
    }
    RaiseEnded();
}

void RemoteConnection::AskToReconnect() {
    bool proceed = !stopAsking_;
    if (proceed && events_.onReconnect)
        events_.onReconnect(proceed, stopAsking_);
    if (!proceed)
        Abort();
    stopAsking_ = false;
    Reconnect();
}

// Between requests the server sends nothing, so anything to read is the end of the connection. Seeing that now spares
// a changing request the doubt of having been sent.
bool RemoteConnection::LineIsUp() {
    if (socket_.IsOpen() && socket_.WaitForData({}))
        Disconnect();
    return socket_.IsOpen();
}

void RemoteConnection::Ping() {
    const std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock || !loggedIn_ || stopAsking_ || sessionEnded_)
        return;
    pinging_ = true;
    try {
        if (!LineIsUp())
            Reconnect();
        Send({REQUEST_PING.Code()}, SessionCipher());
    } catch (const std::exception&) {
        Disconnect();  // the next request reports it
        noticeDue_ = sessionEnded_;
    }
    pinging_ = false;
}

bool RemoteConnection::InTransaction(int database) const {
    const std::lock_guard lock(mutex_);
    return std::ranges::count(transactions_, database) > 0;
}

void RemoteConnection::SetRecordFilter(int cursor, RecordFilter filter) {
    if (filter)
        recordFilters_[cursor] = std::move(filter);
    else
        recordFilters_.erase(cursor);
}

}  // namespace dovudu
