#pragma once

#include <chrono>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>

#include "engine/base/timer_thread.h"
#include "engine/remote/client/trace.h"
#include "engine/remote/protocol/callbacks.h"
#include "engine/remote/protocol/message.h"
#include "engine/remote/protocol/session_requests.h"
#include "engine/remote/tls.h"
#include "engine/sql/statement_manager.h"

namespace dovudu {

// Fixed for the life of a connection.
struct RemoteLogin {
    Endpoint server;
    std::string userName;
    std::string password;
    bool encrypted = false;
    std::string encryptionPassword;  // also keys the login, so it must be the server's even without encryption
    // Without TLS only a server that allows plain connections answers, and anyone on the way can read the session
    // and play it again.
    bool tls = true;
    std::string tlsTrustFile;  // the certificates that the server's must come from; empty for the system's store
};

struct RemoteOptions {
    int compression = 0;
    std::chrono::milliseconds timeout = std::chrono::seconds(300);
    std::chrono::milliseconds pingInterval{0};  // 0 for no pings
    int progressPercent = 5;                    // between two reports of a transfer
    bool tracing = false;
};

// Any of them may be empty. They run on the thread that makes the request.
struct RemoteEvents {
    std::function<bool(std::string& userName, std::string& password)> onLogin;  // false gives up
    std::function<void(bool& stayConnected)> onTimeout;
    std::function<void(bool& proceed, bool& stopAsking)> onReconnect;
    std::function<void(int bytes, int percent)> onSend, onReceive;
    std::function<void(const TTraceRecord&)> onTrace;
    std::function<bool()> onPassword;
    TDOVUDUProcedureProgressEvent onProcedureProgress;
    // Throws the program's own silent abort, in place of EAbort.
    std::function<void()> onAbort;
};

// The client's line to its session on a server.
//
//  1. One request is under way at a time. Only the handler of a callback that awaits an answer may make another.
//  2. A lost connection is made again, after asking, by the next request; the server has held the session meanwhile.
//  3. A request whose reply is lost is sent again only if it is repeatable. Any other raises DOVUDU_REMOTECOMMLOST,
//     since it may or may not have run.
//  4. When the server no longer has the session (it was restarted, its administrator removed the session, or it swept
//     the session away), the request raises kErrorSessionEnded, saying which, and whether a transaction was lost or a
//     commit is in doubt; the next one logs in anew: a new session, in which no handle of the old one is any good.
//  5. A transaction that was lost so stays open for its program, which is refused every request that reads or writes a
//     table until it has rolled back or committed it (RemoteDatabaseManager), so that nothing of the rest is written
//     on its own.
class RemoteConnection final : public RequestChannel {
public:
    using RecordFilter = std::function<bool(ByteSpan record, int recordNumber)>;

    RemoteConnection(RemoteLogin login, RemoteEvents events);
    ~RemoteConnection() override;  // logs out

    void SetOptions(const RemoteOptions& options);
    // Connects and logs in.
    void Open();
    bool LoggedIn() const { return loggedIn_; }
    // Which of the server's sessions this is, after logging in anew when the server has ended the last one. Handles
    // are good only in the session that gave them.
    std::uint64_t CurrentSession();
    // Without logging in: whether that session is still the one.
    bool IsCurrent(std::uint64_t session) const;
    // Raises kErrorSessionEnded for a handle of an ended session.
    void CheckCurrent(std::uint64_t session) const;
    // Called after each new login but the first, to give the new session what the old one had been given.
    std::function<void()> onNewSession;
    // Called when the server has ended the session with transactions open, with the handles of their databases; it
    // answers how many of them stay open for their program, which ends each with EndLostTransaction.
    std::function<int(std::uint64_t session, const std::vector<int>& databases)> onTransactionsLost;
    // A commit raises kErrorSessionEnded, since nothing of the transaction is there to commit.
    void EndLostTransaction(bool commit);
    // The next request commits a transaction, so that one whose reply is lost is told that it may have been made.
    void NextCommits() { nextCommits_ = true; }
    const std::string& UserName() const { return login_.userName; }
    const Welcome& Server() const { return welcome_; }
    // Cuts the line without telling anyone, to exercise reconnection.
    void ChaosDisconnect();

    Bytes Exchange(const RequestInfo& request, Bytes data) override { return Exchange(request, std::move(data), {}); }
    // The same, with the server's reports going to `events`.
    Bytes Exchange(const RequestInfo& request, Bytes data, const StatementEvents& events);

    using RequestChannel::Call;
    template <typename Result, typename... Params>
    Result Call(const StatementEvents& events, const Request<Result(Params...)>& request,
                const std::type_identity_t<Params>&... params) {
        return static_cast<Result>(Unpacker(Exchange(request, Pack(params...), events)).Read<OrNothing<Result>>());
    }

    // Frees something on the server, without asking or throwing. When that cannot be done now, it goes out ahead of
    // the next request.
    template <typename... Params>
    void Release(const Request<void(Params...)>& request, const std::type_identity_t<Params>&... params) noexcept {
        Release({request.Code(), Pack(params...)});
    }

    // As of the last reply.
    bool InTransaction(int database) const;
    // Rises with every request that may have changed a table.
    std::uint64_t ChangeCount() const { return changeCount_; }
    // Who answers the server's questions about the records of a cursor; an empty one removes it.
    void SetRecordFilter(int cursor, RecordFilter filter);

private:
    using Clock = std::chrono::steady_clock;

    std::string Location() const;
    [[noreturn]] void Raise(int code, int socketError = 0, std::string cause = {}) const;
    [[noreturn]] void Abort() const;

    void Connect(TTraceEventType kind);
    void Disconnect();
    Bytes Handshake(const RequestInfo& request, Bytes data);
    void Login();
    void Reconnect();
    void AskToReconnect();
    void LogInAnew();
    [[noreturn]] void SessionEnded();
    [[noreturn]] void RaiseEnded(const std::string& work = {}) const;
    bool LineIsUp();
    void Ping();
    void Release(Message message) noexcept;
    void SendReleases();

    void Send(Message message, TDOVUDUPassword* cipher);
    Message Receive(TDOVUDUPassword* cipher);
    Message AwaitReply(const StatementEvents& events, std::exception_ptr& handlerFailure);
    Bytes DataOf(Message reply);
    void ServeCallback(ConstByteSpan data, const StatementEvents& events, std::exception_ptr& handlerFailure);
    TDOVUDUPassword* SessionCipher() { return login_.encrypted ? &cipher_ : nullptr; }
    Transfer TransferFor(const std::function<void(int, int)>& onProgress) const;
    void Trace(TTraceRecord record, Clock::time_point started) const;

    RemoteLogin login_;
    RemoteEvents events_;
    RemoteOptions options_;
    TDOVUDUPassword cipher_;
    std::optional<TlsContext> tls_;
    Welcome welcome_;

    mutable std::recursive_mutex mutex_;  // of all that follows; the ping's thread takes it too
    Socket socket_;
    bool loggedIn_ = false;
    Bytes loginBlock_;                // as the server took it, to log in anew after a restart
    bool sessionEnded_ = false;       // the server no longer has it
    mutable bool noticeDue_ = false;  // the caller is still to be told
    std::string endedWhy_;            // what ended the last session, as kErrorSessionEnded says it
    std::string lostWork_;            // of the ended session
    bool nextCommits_ = false;
    bool commitInDoubt_ = false;  // a commit was sent, and its reply lost
    int lostTransactions_ = 0;    // that their programs have not yet ended
    std::uint64_t session_ = 1;
    bool stopAsking_ = false;
    bool pinging_ = false;
    int depth_ = 0;              // requests under way
    bool serverListens_ = true;  // false inside a callback that awaits no answer
    std::deque<Message> releases_;
    std::vector<int> transactions_;  // the databases that are in one
    std::uint64_t changeCount_ = 0;
    std::map<int, RecordFilter> recordFilters_;
    std::optional<TimerThread> pingTimer_;
};

WantedEvents WantedOf(const StatementEvents& events);
std::string ComputerName();

}  // namespace dovudu
