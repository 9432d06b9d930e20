// What a session pays for working through a server on loopback: connecting and logging in, a request that the server
// answers from memory, and the find of a row by its key through a table.

#include <fmt/format.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>

#include "bench/engine/contender.h"
#include "engine/components/database.h"
#include "engine/components/engine.h"
#include "engine/components/session.h"
#include "engine/components/table.h"
#include "engine/remote/server_administration.h"

namespace engine_bench {
namespace {

using namespace dovudu;

constexpr int kRows = 1'000;
constexpr int kRequests = 2'000;
constexpr int kConnects = 10;
constexpr int kRounds = 5;
constexpr const char* kUser = "Bench";
constexpr const char* kPassword = "bench";
constexpr const char* kServed = "Bench";

// The best of the rounds, in microseconds for each time the work is done.
double Best(int times, const std::function<void()>& work) {
    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < times; ++n)
            work();
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
        best = std::min(best, spent.count() / times);
    }
    return best;
}

void Serve(const QTemporaryDir& home) {
    TDOVUDUEngine& engine = Engine();
    engine.EngineType = etServer;
    engine.ServerMainAddress = "127.0.0.1";
    engine.ServerMainPort = 0;
    engine.ServerAdminAddress = "127.0.0.1";
    engine.ServerAdminPort = 0;
    engine.ServerConfigFileName = home.filePath("server.scf");
    engine.SetActive(true);
    ServerAdministration server = engine.Server();
    server.AddUser({.name = kUser, .password = kPassword});
    server.AddDatabase({.name = kServed, .path = home.filePath("tables").toStdString()});
    server.AddDatabaseUser(kServed, kUser, kAllDatabaseRights);
}

void Address(TDOVUDUSession& session) {
    session.SessionType = stRemote;
    session.RemoteAddress = "127.0.0.1";
    session.RemotePort = Engine().Server().GetMainPort();
    session.RemoteUser = kUser;
    session.RemotePassword = kPassword;
}

void Fill(TDOVUDUDatabase& database) {
    database.Execute("CREATE TABLE Lines (Id INTEGER, Note VARCHAR(30), PRIMARY KEY (Id))");
    TDOVUDUTable lines(database, "Lines");
    lines.Open();
    database.StartTransaction();
    for (int id = 1; id <= kRows; ++id)
        lines.AppendRecord({id, QString("Line %1").arg(id)});
    database.Commit(false);
}

}  // namespace

void TimeRemote() {
    const QTemporaryDir home;
    QDir(home.path()).mkdir("tables");
    Serve(home);

    TDOVUDUSession session("Bench");
    Address(session);
    TDOVUDUDatabase database(session, "Bench", {});
    database.RemoteDatabase = kServed;
    database.Open();
    Fill(database);

    const double connect = Best(kConnects, [] {
        TDOVUDUSession other("Other", TDOVUDUSession::Naming::Automatic);
        Address(other);
        other.Open();
    });
    ServerAdministration server = session.RemoteServer();
    const double request = Best(kRequests, [&] { server.GetServerName(); });
    TDOVUDUTable lines(database, "Lines");
    lines.Open();
    std::mt19937 random(1);
    const double find = Best(kRequests, [&] {
        if (!lines.FindKey(static_cast<int>(1 + random() % kRows)))
            throw std::runtime_error("A line is missing");
    });
    fmt::print("remote-connect {:.0f}\nremote-request {:.1f}\nremote-find {:.1f}\n", connect, request, find);
    lines.Close();
    database.Close();
    session.Close();
    Engine().SetActive(false);
}

}  // namespace engine_bench
