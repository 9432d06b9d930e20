#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>

#include "engine/base/timer_thread.h"
#include "engine/remote/protocol/request.h"
#include "engine/remote/tls.h"
#include "engine/server/configuration.h"
#include "engine/server/listener.h"
#include "engine/server/server_options.h"
#include "engine/server/session_list.h"

namespace dovudu {

// A database server: a main port for working on databases and an administration port, both closed at first. As a
// RequestChannel it answers its own program's administration, which needs no login.
class TDOVUDUServerManager final : public RequestChannel {
public:
    TDOVUDUServerManager(ServerOptions options, ServerEvents events, ServerProcedureEvent onProcedure);
    ~TDOVUDUServerManager() override;

    // Starting throws EDOVUDUSocketException when the port cannot be had, or when there is no certificate and plain
    // connections are not allowed. Stopping ends the port's connections; their sessions are held.
    void StartMainServer();
    void StopMainServer();
    void StartAdminServer();
    void StopAdminServer();

    Bytes Exchange(const RequestInfo& request, Bytes data) override;

    const ServerOptions& Options() const { return options_; }
    // None without a certificate.
    const TlsContext* Tls() const { return tls_ ? &*tls_ : nullptr; }
    const ServerEvents& Events() const { return events_; }
    const ServerProcedureEvent& OnProcedure() const { return onProcedure_; }
    TDOVUDUServerConfiguration& Configuration() { return configuration_; }
    SessionList& Sessions() { return sessions_; }
    int MainPort() const { return mainPort_; }
    int AdminPort() const { return adminPort_; }
    std::int64_t GetUpTime() const;

    // Adds the time and the version. A failure of the program's handler is ignored.
    void Log(TLogRecord record) const;
    // Ends a session that has been taken out of the list.
    void Discard(SessionList::Session session);

    // A connection that has not logged in holds no session that counts, and is ended when `deadline` passes, or
    // sooner when the port has no room for another connection. Arriving again moves the deadline; logging in, or
    // ending, takes it off.
    void Arrived(const Socket& connection, bool onAdminPort, std::chrono::steady_clock::time_point deadline);
    void Settled(const Socket& connection);

private:
    using Clock = std::chrono::steady_clock;

    void CheckCanServe() const;
    void EndOverdueArrivals();
    bool EndOldestArrival(bool onAdminPort);
    void SweepDeadSessions();
    void RunDueEvents();
    void Guarding(TLogEventType type, const std::function<void()>& work) const;

    const ServerOptions options_;
    const std::optional<TlsContext> tls_;
    const ServerEvents events_;
    const ServerProcedureEvent onProcedure_;
    TDOVUDUServerConfiguration configuration_;
    SessionList sessions_;

    std::mutex mainMutex_, adminMutex_;
    std::optional<Listener> main_, admin_;
    std::atomic<int> mainPort_, adminPort_;
    std::atomic<Clock::time_point> startedAt_{};  // of the main listener; zero while it is stopped

    struct Arrival {
        bool onAdminPort = false;
        Clock::time_point since, deadline;
    };
    std::mutex arrivalsMutex_;
    std::map<const Socket*, Arrival> arrivals_;

    Clock::time_point lastSweep_ = Clock::now();
    Clock::time_point nextEventCheck_;
    std::optional<TimerThread> sweeper_, scheduler_;
};

}  // namespace dovudu
