#include "engine/server/server.h"

#include "engine/base/paths.h"
#include "engine/base/values/date_time.h"
#include "engine/server/dispatcher.h"
#include "engine/server/schedule.h"
#include "engine/server/server_connection.h"
#include "engine/storage/engine_manager.h"

namespace dovudu {
namespace {

constexpr std::chrono::milliseconds kTick(500);
constexpr std::chrono::minutes kPauseAfterUnfinishedEvent(1);

std::optional<TlsContext> TlsOf(const ServerOptions& options) {
    if (options.tlsCertificateFile.empty() && options.tlsKeyFile.empty())
        return std::nullopt;
    return TlsContext::ForServer(options.tlsCertificateFile, options.tlsKeyFile);
}

}  // namespace

TDOVUDUServerManager::TDOVUDUServerManager(ServerOptions options, ServerEvents events, ServerProcedureEvent onProcedure)
    : options_(std::move(options)),
      tls_(TlsOf(options_)),
      events_(std::move(events)),
      onProcedure_(std::move(onProcedure)),
      configuration_(EnsureFileExt(options_.configFileName, ".scf", ".scf"), options_.configPassword),
      mainPort_(options_.main.port),
      adminPort_(options_.admin.port) {
    sweeper_.emplace(kTick, [this] {
        EndOverdueArrivals();
        Guarding(leDeadSession, [this] { SweepDeadSessions(); });
    });
    scheduler_.emplace(kTick, [this] { Guarding(leScheduledEvent, [this] { RunDueEvents(); }); });
}

TDOVUDUServerManager::~TDOVUDUServerManager() {
    scheduler_.reset();
    sweeper_.reset();
    StopAdminServer();
    // A connection may be waiting for a lock that a held session has.
    Guarding(leServerStop, [this] {
        sessions_.RemoveDead({}, 0);
        StopMainServer();
    });
    for (SessionList::Session& session : sessions_.RemoveDead({}, 0))
        Discard(std::move(session));
}

void TDOVUDUServerManager::CheckCanServe() const {
    if (!tls_ && !options_.allowPlain)
        throw EDOVUDUSocketException("The server has no certificate for TLS, and plain connections are not allowed");
}

void TDOVUDUServerManager::StartMainServer() {
    const std::lock_guard lock(mainMutex_);
    if (main_)
        return;
    CheckCanServe();
    // A free port that was chosen once is kept, so that clients find the server again.
    main_.emplace(
        ListenerOptions{options_.main.address, mainPort_, options_.main.threadCacheSize},
        [this](Socket& socket) { ServerConnection(*this, socket, false).Serve(); },
        [this] { return EndOldestArrival(false); });
    mainPort_ = main_->Port();
    startedAt_ = Clock::now();
    if (events_.OnServerStart)
        events_.OnServerStart();
    Log({.eventType = leServerStart, .text = "Server started"});
}

void TDOVUDUServerManager::StopMainServer() {
    const std::lock_guard lock(mainMutex_);
    if (!main_)
        return;
    main_.reset();
    startedAt_ = Clock::time_point();
    Log({.eventType = leServerStop, .text = "Server stopped"});
    if (events_.OnServerStop)
        events_.OnServerStop();
}

void TDOVUDUServerManager::StartAdminServer() {
    const std::lock_guard lock(adminMutex_);
    if (admin_)
        return;
    CheckCanServe();
    admin_.emplace(
        ListenerOptions{options_.admin.address, adminPort_, options_.admin.threadCacheSize},
        [this](Socket& socket) { ServerConnection(*this, socket, true).Serve(); },
        [this] { return EndOldestArrival(true); });
    adminPort_ = admin_->Port();
}

void TDOVUDUServerManager::StopAdminServer() {
    const std::lock_guard lock(adminMutex_);
    admin_.reset();
}

std::int64_t TDOVUDUServerManager::GetUpTime() const {
    const Clock::time_point started = startedAt_;
    return started == Clock::time_point() ? -1 : (Clock::now() - started) / std::chrono::seconds(1);
}

Bytes TDOVUDUServerManager::Exchange(const RequestInfo& request, Bytes data) {
    try {
        return Dispatcher::Instance().Find(request.Code())->run({*this}, data);
    } catch (const EDOVUDUEngineError& error) {
        ErrorContext context = error.Context();
        context.remoteName = options_.name;
        RaiseError(error.ErrorCode(), context);
    }
}

void TDOVUDUServerManager::Log(TLogRecord record) const {
    record.dateTime = TimeStampToDateTime(CurrentTimeStamp());
    record.serverVersion = kEngineVersion;
    try {
        if (events_.OnServerLogEvent)
            events_.OnServerLogEvent(record);
    } catch (const std::exception&) {
        // There is nowhere else to say so.
    }
}

// For work that nobody waits for.
void TDOVUDUServerManager::Guarding(TLogEventType type, const std::function<void()>& work) const {
    try {
        work();
    } catch (const std::exception& error) {
        Log({.category = lcError, .eventType = type, .text = error.what()});
    }
}

void TDOVUDUServerManager::Discard(SessionList::Session session) {
    if (!session)
        return;
    const std::lock_guard lock(session->inUse);
    Guarding(leDeadSession, [&] {
        session->ReleaseAll();
        if (!session->userName.empty() && !sessions_.HasProcess(session->processName))
            session->RemoveMemoryTables();
    });
}

void TDOVUDUServerManager::Arrived(const Socket& connection, bool onAdminPort, Clock::time_point deadline) {
    const std::lock_guard lock(arrivalsMutex_);
    const auto [place, added] = arrivals_.try_emplace(&connection, Arrival{onAdminPort, Clock::now(), deadline});
    place->second.deadline = deadline;
}

void TDOVUDUServerManager::Settled(const Socket& connection) {
    const std::lock_guard lock(arrivalsMutex_);
    arrivals_.erase(&connection);
}

// A shut-down connection stays listed until its thread has seen the end and settled it.
void TDOVUDUServerManager::EndOverdueArrivals() {
    const std::lock_guard lock(arrivalsMutex_);
    const Clock::time_point now = Clock::now();
    for (auto& [connection, arrival] : arrivals_) {
        if (arrival.deadline <= now) {
            connection->Shutdown();
            arrival.deadline = Clock::time_point::max();
        }
    }
}

bool TDOVUDUServerManager::EndOldestArrival(bool onAdminPort) {
    const std::lock_guard lock(arrivalsMutex_);
    const auto oldest = std::ranges::min_element(arrivals_, {}, [&](const auto& entry) {
        const Arrival& arrival = entry.second;
        const bool ending = arrival.deadline == Clock::time_point::max() || arrival.onAdminPort != onAdminPort;
        return ending ? Clock::time_point::max() : arrival.since;
    });
    if (oldest == arrivals_.end() || oldest->second.deadline == Clock::time_point::max() ||
        oldest->second.onAdminPort != onAdminPort)
        return false;
    oldest->first->Shutdown();
    oldest->second.deadline = Clock::time_point::max();
    return true;
}

void TDOVUDUServerManager::SweepDeadSessions() {
    const ServerConfig config = configuration_.Config();
    if (Clock::now() - lastSweep_ < std::chrono::seconds(config.deadSessionInterval))
        return;
    lastSweep_ = Clock::now();
    for (auto& session :
         sessions_.RemoveDead(std::chrono::seconds(config.deadSessionExpires), config.maxDeadSessions)) {
        const int id = session->id;
        Discard(std::move(session));
        Log({.category = lcWarning, .eventType = leDeadSession, .text = "Dead session removed", .clientSession = id});
    }
}

void TDOVUDUServerManager::RunDueEvents() {
    if (!events_.OnServerScheduledEvent || Clock::now() < nextEventCheck_)
        return;
    for (const ScheduledEvent& event :
         configuration_.Read([](const ServerData& data) { return data.events.entries; })) {
        const std::int64_t now = CurrentTimeStamp();
        if (!IsDue(event, now))
            continue;
        bool completed = false;
        Guarding(leScheduledEvent, [&] {
            if (events_.OnServerScheduledEvent(event.name)) {
                configuration_.Change(
                    [&](ServerData& data) { data.events.Get(event.name).lastRun = TimeStampToDateTime(now); });
                completed = true;
            }
        });
        if (!completed)
            nextEventCheck_ = Clock::now() + kPauseAfterUnfinishedEvent;
        Log({.category = completed ? lcInformation : lcWarning,
             .eventType = leScheduledEvent,
             .text = "Scheduled event " + event.name + (completed ? " completed" : " not completed")});
    }
}

}  // namespace dovudu
