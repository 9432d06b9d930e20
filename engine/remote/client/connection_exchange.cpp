// Requests, their replies, and the callbacks in between.

#include "engine/base/ended_session.h"
#include "engine/base/scope_exit.h"
#include "engine/base/values/date_time.h"
#include "engine/remote/client/connection.h"
#include "engine/remote/protocol/statement_requests.h"

namespace dovudu {
namespace {

// Runs the handler of one callback, and gives the answer when there is one to give. When the handler fails, `refusal`
// is answered, so that the exchange stays in step.
template <typename Result, typename... Params, typename Handler>
std::optional<Bytes> Serve(const ServerCallback<Result(Params...)>&, Unpacker& items, std::exception_ptr& failure,
                           const Handler& handler, OrNothing<Result> refusal = {}) {
    auto params = items.Read<std::tuple<Params...>>();
    try {
        if constexpr (std::is_void_v<Result>)
            std::apply(handler, params);
        else
            return Pack(Result(std::apply(handler, params)));
    } catch (const std::exception&) {
        failure = failure ? failure : std::current_exception();
    }
    return std::is_void_v<Result> ? std::nullopt : std::optional(Pack(refusal));
}

template <typename Handler, typename... Args>
void Tell(const Handler& handler, Args&&... args) {
    if (handler)
        handler(std::forward<Args>(args)...);
}

}  // namespace

WantedEvents WantedOf(const StatementEvents& events) {
    return {.progress = events.onProgress != nullptr,
            .abortProgress = events.onAbortProgress != nullptr,
            .steppedProgress = events.onSteppedProgress != nullptr,
            .log = events.onLog != nullptr,
            .dataLost = events.onDataLost != nullptr};
}

Bytes RemoteConnection::Exchange(const RequestInfo& request, Bytes data, const StatementEvents& events) {
    const std::lock_guard lock(mutex_);
    if (!serverListens_)
        Raise(DOVUDU_REMOTECALLBACKERR);
    const bool commits = std::exchange(nextCommits_, false) || request.Code() == REQUEST_COMMITTRANS.Code();
    if (depth_ == 0 && sessionEnded_)
        CurrentSession();
    if (lostTransactions_ > 0 && !LeavesTablesAlone(request.Code()))
        RaiseEnded(std::string(kTransactionLost));
    const bool nested = depth_++ > 0;
    const ScopeExit leave([this] { --depth_; });
    changeCount_ += request.Has(kRepeatable) ? 0 : 1;

    const Message message{request.Code(), std::move(data)};
    for (bool firstTry = true;; firstTry = false) {
        if (!nested && !LineIsUp())
            AskToReconnect();
        bool sent = false;
        try {
            SendReleases();
            Send(message, SessionCipher());
            sent = true;
            std::exception_ptr handlerFailure;
            Message reply = AwaitReply(events, handlerFailure);
            if (handlerFailure)
                std::rethrow_exception(handlerFailure);
            return DataOf(std::move(reply));
        } catch (const EDOVUDUSocketException& error) {
            Disconnect();
            const bool gaveUp = error.ErrorNumber() == ETIMEDOUT;
            if (sent && commits) {
                commitInDoubt_ = true;
                Raise(DOVUDU_REMOTECOMMLOST, error.ErrorNumber(), std::string(kCommitInDoubt));
            }
            if (nested || !firstTry || gaveUp || (sent && !request.Has(kRepeatable)))
                Raise(DOVUDU_REMOTECOMMLOST, error.ErrorNumber());
        }
    }
}

void RemoteConnection::Release(Message message) noexcept {
    const std::lock_guard lock(mutex_);
    try {
        releases_.push_back(std::move(message));
        ++changeCount_;
        if (depth_ == 0 && LineIsUp())
            SendReleases();
    } catch (const std::exception&) {
        Disconnect();
    }
}

// Each is sent once at most, since its handle may be another object's afterwards.
void RemoteConnection::SendReleases() {
    while (!releases_.empty()) {
        Send(releases_.front(), SessionCipher());
        releases_.pop_front();
        std::exception_ptr unused;
        AwaitReply({}, unused);
    }
}

Message RemoteConnection::AwaitReply(const StatementEvents& events, std::exception_ptr& handlerFailure) {
    // Whatever ends the wait early leaves a reply on its way, which the next request must not take for its own.
    const ScopeFailure outOfStep([this] { Disconnect(); });
    for (;;) {
        Message reply = Receive(SessionCipher());
        if (reply.code != DOVUDU_REMOTECALLBACK)
            return reply;
        ServeCallback(reply.data, events, handlerFailure);
    }
}

Bytes RemoteConnection::DataOf(Message reply) {
    if (reply.code == 0)
        return std::move(reply.data);
    if (reply.code == kResultAborted)
        Abort();
    ErrorContext context = reply.data.empty() ? ErrorContext() : Unpacker(reply.data).Read<ErrorContext>();
    context.remoteName = Location();
    RaiseError(reply.code, context);
}

void RemoteConnection::ServeCallback(ConstByteSpan data, const StatementEvents& events, std::exception_ptr& failure) {
    Unpacker items(data);
    const auto type = items.Read<std::uint16_t>();
    std::optional<Bytes> answer;
    bool known = false;
    const auto on = [&]<typename Result, typename... Params>(const ServerCallback<Result(Params...)>& callback,
                                                             const auto& handler, OrNothing<Result> refusal = {}) {
        if (callback.type != type)
            return;
        known = true;
        serverListens_ = !std::is_void_v<Result>;
        answer = Serve(callback, items, failure, handler, refusal);
        serverListens_ = true;
    };

    on(kPasswordCallback, [&] { return events_.onPassword && events_.onPassword(); });
    on(kFilterCallback, [&](Bytes& record, int number, int cursor) {
        const auto filter = recordFilters_.find(cursor);
        return filter != recordFilters_.end() && filter->second(record, number);
    });
    on(kProgressCallback, [&](int percent) { Tell(events.onProgress, percent); });
    on(kSteppedProgressCallback,
       [&](const std::string& step, int percent) { Tell(events.onSteppedProgress, step, percent); });
    on(kLogCallback, [&](const std::string& line) { Tell(events.onLog, line); });
    on(kTransactionsCallback, [&](const std::vector<int>& databases) { transactions_ = databases; });
    on(
        kAbortProgressCallback,
        [&](int percent, bool abort) {
            Tell(events.onAbortProgress, percent, abort);
            return abort;
        },
        true);
    on(
        kProcedureProgressCallback,
        [&](const std::string& status, int percent, bool abort) {
            Tell(events_.onProcedureProgress, status, percent, abort);
            return abort;
        },
        true);
    on(kDataLostCallback, [&](int cause, const std::string& context, bool proceed, bool stopAsking) {
        Tell(events.onDataLost, cause, context, proceed, stopAsking);
        return DataLostAnswer(proceed, stopAsking);
    });

    if (!known)
        Raise(DOVUDU_REMOTECALLBACKERR);
    if (answer)
        Send({REQUEST_CALLBACKRESPONSE.Code(), *answer}, SessionCipher());
}

Transfer RemoteConnection::TransferFor(const std::function<void(int, int)>& onProgress) const {
    Transfer transfer{.timeout = options_.timeout};
    if (!onProgress || pinging_)
        return transfer;
    transfer.onProgress = [&, reported = 0](std::size_t done, std::size_t all) mutable {
        const int percent = static_cast<int>(done * 100 / all);
        if (percent == 100 || percent - reported >= options_.progressPercent)
            onProgress(static_cast<int>(done), reported = percent);
    };
    return transfer;
}

void RemoteConnection::Send(Message message, TDOVUDUPassword* cipher) {
    const auto started = Clock::now();
    message.senderLevel = options_.compression;
    const Bytes frame = EncodeMessage(message, cipher);
    const ScopeFailure outOfStep([this] { Disconnect(); });
    SendFrame(socket_, frame, TransferFor(events_.onSend));
    if (options_.tracing) {
        Trace({.eventType = teRequest,
               .remoteRequestId = message.code,
               .remoteRequestName = std::string(TranslateRequestConstant(message.code)),
               .remoteRequestSize = static_cast<int>(frame.size())},
              started);
    }
}

Message RemoteConnection::Receive(TDOVUDUPassword* cipher) {
    const auto started = Clock::now();
    while (!socket_.WaitForData(options_.timeout)) {
        bool stayConnected = false;
        if (!pinging_)
            Tell(events_.onTimeout, stayConnected);
        if (!stayConnected)
            throw EDOVUDUSocketException("The server does not answer", ETIMEDOUT);
    }
    Message reply = ReceiveMessage(socket_, cipher, TransferFor(events_.onReceive));
    if (options_.tracing) {
        Trace({.eventType = teReply,
               .remoteReplyResultId = reply.code,
               .remoteReplyResultName = std::string(TranslateErrorConstant(reply.code)),
               .remoteReplySize = static_cast<int>(kMessageHeaderSize + reply.data.size())},
              started);
    }
    return reply;
}

void RemoteConnection::Trace(TTraceRecord record, Clock::time_point started) const {
    if (!options_.tracing || !events_.onTrace || pinging_)
        return;
    record.dateTime = TimeStampToDateTime(CurrentTimeStamp());
    record.elapsedTime = static_cast<std::uint32_t>((Clock::now() - started) / std::chrono::milliseconds(1));
    record.remoteEncryption = login_.encrypted;
    record.remoteCompression = options_.compression;
    record.remoteHost = login_.server.host;
    record.remoteAddress = login_.server.address;
    record.remotePort = login_.server.port;
    record.remoteService = login_.server.service;
    record.remoteUser = login_.userName;
    try {
        events_.onTrace(record);
    } catch (const std::exception&) {
        // Watching the traffic must not change it.
    }
}

}  // namespace dovudu
