// What a session pays for working through a server on loopback: connecting and logging in, a request that the server
// answers from memory, and the find of a row by its key through a table; in TLS, and plain.

#include <fmt/format.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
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

// Starts the engine as a server within this process and times client sessions against it.
// TimeRemote serves a temporary folder, fills one table and then measures twice, plain and in TLS,
// with Best reducing each kind of work to a time per call. The order is strict: the certificate is
// made before the server starts, the user and the database are registered before a session opens,
// and sessions ask the running server for its port.
constexpr int kRows = 1'000;
constexpr int kRequests = 2'000;
constexpr int kConnects = 10;
constexpr int kRounds = 9;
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
        // A round of 10 connects that takes 5000 microseconds counts as 500.
        best = std::min(best, spent.count() / times);
    }
    return best;
}

// The certificate is made as the README says, so that what it says is shown to work.
void MakeCertificate(const QTemporaryDir& home) {
    const std::string command = fmt::format(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 -subj /CN=bench "
        "-addext subjectAltName=IP:127.0.0.1 -keyout '{}' -out '{}' 2>/dev/null",
        home.filePath("server.key").toStdString(), home.filePath("server.crt").toStdString());
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("The certificate cannot be made");
}

void Serve(const QTemporaryDir& home) {
    MakeCertificate(home);
    TDOVUDUEngine& engine = Engine();
    engine.EngineType = etServer;
    engine.ServerMainAddress = "127.0.0.1";
    // Port 0 lets the system pick a free port; Address reads the real one back from the server.
    engine.ServerMainPort = 0;
    engine.ServerAdminAddress = "127.0.0.1";
    engine.ServerAdminPort = 0;
    engine.ServerConfigFileName = home.filePath("server.scf");
    engine.ServerTLSCertificateFile = home.filePath("server.crt");
    engine.ServerTLSKeyFile = home.filePath("server.key");
    // The filling session and the plain half of the measurements connect without TLS.
    engine.ServerAllowPlainConnections = true;
    engine.SetActive(true);
    ServerAdministration server = engine.Server();
    server.AddUser({.name = kUser, .password = kPassword});
    server.AddDatabase({.name = kServed, .path = home.filePath("tables").toStdString()});
    // Comes last because it refers to both the user and the database by name.
    server.AddDatabaseUser(kServed, kUser, kAllDatabaseRights);
}

void Address(TDOVUDUSession& session, const QString& trustFile) {
    session.SessionType = stRemote;
    // The trust file alone decides on TLS, so a session cannot ask for TLS here without naming
    // one.
    session.RemoteTLS = !trustFile.isEmpty();
    session.RemoteTLSTrustFile = trustFile;
    session.RemoteAddress = "127.0.0.1";
    // Works only once Serve has started the server.
    session.RemotePort = Engine().Server().GetMainPort();
    session.RemoteUser = kUser;
    session.RemotePassword = kPassword;
}

void Fill(TDOVUDUDatabase& database) {
    database.Execute("CREATE TABLE Lines (Id INTEGER, Note VARCHAR(30), PRIMARY KEY (Id))");
    TDOVUDUTable lines(database, "Lines");
    lines.Open();
    database.StartTransaction();
    // Leaves no gaps from 1 to kRows, so the random keys that Measure draws from that range must
    // all be found.
    for (int id = 1; id <= kRows; ++id)
        lines.AppendRecord({id, QString("Line %1").arg(id)});
    database.Commit(false);
}

struct Costs {
    double connect, request, find;
};

// Through a session of its own, in TLS unless `trustFile` is empty.
Costs Measure(const QString& trustFile) {
    TDOVUDUSession session("Bench", TDOVUDUSession::Naming::Automatic);
    Address(session, trustFile);
    TDOVUDUDatabase database(session, "Bench", {});
    database.RemoteDatabase = kServed;
    database.Open();
    Costs costs{};
    // The session is built and destroyed inside the work, so the figure holds its closing as well
    // as its login.
    costs.connect = Best(kConnects, [&] {
        TDOVUDUSession other("Other", TDOVUDUSession::Naming::Automatic);
        Address(other, trustFile);
        other.Open();
    });
    ServerAdministration server = session.RemoteServer();
    costs.request = Best(kRequests, [&] { server.GetServerName(); });
    TDOVUDUTable lines(database, "Lines");
    // Opened ahead of the timing, so that the figure covers the finds alone.
    lines.Open();
    // The fixed seed gives the plain and the TLS measurement the same sequence of keys.
    std::mt19937 random(1);
    costs.find = Best(kRequests, [&] {
        if (!lines.FindKey(static_cast<int>(1 + random() % kRows)))
            throw std::runtime_error("A line is missing");
    });
    return costs;
}

}  // namespace

void TimeRemote() {
    // Declared first, so the folder is removed after the server has been stopped at the end.
    const QTemporaryDir home;
    QDir(home.path()).mkdir("tables");
    Serve(home);
    {
        // The block ends this session and its database before anything is timed.
        TDOVUDUSession session("Filler");
        Address(session, {});
        TDOVUDUDatabase database(session, "Filler", {});
        database.RemoteDatabase = kServed;
        database.Open();
        Fill(database);
    }
    const Costs plain = Measure({});
    // The certificate is self-signed, so it serves as its own trust file.
    const Costs tls = Measure(home.filePath("server.crt"));
    // Plain, TLS, then TLS over plain: 2.00 means that TLS takes twice as long.
    fmt::print("remote-connect {:.0f} {:.0f} {:.2f}\n", plain.connect, tls.connect, tls.connect / plain.connect);
    fmt::print("remote-request {:.1f} {:.1f} {:.2f}\n", plain.request, tls.request, tls.request / plain.request);
    fmt::print("remote-find {:.1f} {:.1f} {:.2f}\n", plain.find, tls.find, tls.find / plain.find);
    Engine().SetActive(false);
}

}  // namespace engine_bench
