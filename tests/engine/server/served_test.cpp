// A server in a process of its own and workstations in theirs, as a shop runs them: what the workstations meet when the
// server is stopped or killed between their statements, when one of them dies in a transaction, and while connections
// that never log in stand beside them.

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QProcess>
#include <fstream>
#include <thread>

#include "engine/remote/protocol/message.h"
#include "engine/remote/protocol/session_requests.h"
#include "engine/remote/tls.h"
#include "engine/storage/engine_manager.h"
#include "tests/support/files/locations.h"
#include "tests/support/files/loopback_certificate.h"
#include "tests/support/files/temp_folder.h"

namespace dovudu {
namespace {

using namespace testing_support;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr const char* kUser = "clerk";
constexpr const char* kPassword = "counter";
// What has not answered within this has stuck.
constexpr std::chrono::seconds kStuck(30);
constexpr Socket::Timeout kWait = std::chrono::seconds(10);

// One sql-driver, fed a statement at a time.
class Driver {
public:
    explicit Driver(const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KOVRA_SERVER_PASSWORD", kPassword);
        process_.setProcessEnvironment(environment);
        process_.start(ProgramPath("sql-driver").c_str(), arguments);
    }
    ~Driver() {
        process_.kill();
        process_.waitForFinished();
    }

    void Send(const std::string& sql) { process_.write((sql + '\n').c_str()); }
    // Whether it says nothing for that long.
    bool Quiet(std::chrono::milliseconds wait) {
        return !process_.canReadLine() && !process_.waitForReadyRead(static_cast<int>(wait.count()));
    }
    // The line that closes the answer to a statement, "#ok ROWS" or "#error CODE MESSAGE"; the rows before it are
    // kept. "#stuck" when none comes in time, "#ended" when the program has ended.
    std::string Answer() {
        rows.clear();
        for (;;) {
            const std::string line = Line();
            if (line.starts_with('#'))
                return line;
            rows.push_back(line);
        }
    }
    std::string Run(const std::string& sql) {
        Send(sql);
        return Answer();
    }
    void Kill() {
        process_.kill();
        process_.waitForFinished();
    }
    // Ends its input; false when it has not ended within `wait`.
    bool EndsAfterItsInput(std::chrono::milliseconds wait) {
        process_.closeWriteChannel();
        return process_.waitForFinished(static_cast<int>(wait.count()));
    }
    // The processor time that it has used.
    std::chrono::duration<double> ProcessorTime() const {
        std::ifstream stat("/proc/" + std::to_string(process_.processId()) + "/stat");
        std::string field;
        for (int i = 1; i <= 13; ++i)
            stat >> field;
        long user = 0, system = 0;
        stat >> user >> system;
        return std::chrono::duration<double>(static_cast<double>(user + system) / sysconf(_SC_CLK_TCK));
    }

    std::vector<std::string> rows;

private:
    std::string Line() {
        const auto deadline = std::chrono::steady_clock::now() + kStuck;
        while (!process_.canReadLine()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return "#stuck";
            if (!process_.waitForReadyRead(static_cast<int>(left.count())) && !process_.canReadLine())
                return process_.state() == QProcess::NotRunning ? "#ended" : "#stuck";
        }
        return process_.readLine().trimmed().toStdString();
    }

    QProcess process_;
};

// The most files that this process and its children may have open: as many as the system lets them.
rlim_t RaiseFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_cur;
}

int FreePort() {
    return Socket::Listen({.address = "127.0.0.1"}).LocalPort();
}

// A server on a folder with the table t, whose sessions without a connection are held for ten minutes.
class ServedShop : public testing::Test {
protected:
    ServedShop() {
        fileLimit_ = RaiseFileLimit();
        Start();
        EXPECT_EQ(Workstation()->Run("CREATE TABLE t (Id INTEGER)"), "#ok 0");
    }

    void Start() {
        server_ = std::make_unique<Driver>(QStringList{"--serve", QString::number(port_), "--certificate",
                                                       certificate_.c_str(), "--key", TestCertificate().keyFile.c_str(),
                                                       "--user", kUser, "--held", "600", folder_.Path().c_str()});
        ASSERT_EQ(server_->Answer(), "#ok 0");
    }
    // As its administrator stops it.
    bool StopsWithin(std::chrono::milliseconds wait) { return server_->EndsAfterItsInput(wait); }
    void Kill() { server_->Kill(); }
    Driver& Server() { return *server_; }

    std::unique_ptr<Driver> Workstation() {
        return std::make_unique<Driver>(
            QStringList{"--connect", QString::number(port_), "--trust", certificate_.c_str(), "--user", kUser});
    }
    Socket Connection() const { return Socket::Connect({.address = "127.0.0.1", .port = port_}); }

    std::vector<std::string> Ids() {
        auto reader = Workstation();
        EXPECT_EQ(reader->Run("SELECT Id FROM t ORDER BY Id").substr(0, 3), "#ok");
        return reader->rows;
    }

private:
    const std::string certificate_ = TestCertificate().certificateFile;
    TempFolder folder_;
    const int port_ = FreePort();
    std::unique_ptr<Driver> server_;

protected:
    rlim_t fileLimit_ = 0;
};

// Each workstation is told, at its next statement, that the server was restarted, and the one that was posting that
// its transaction was lost; the statement after that logs in anew.
TEST_F(ServedShop, WorkstationsComeThroughARestart) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "stopped");
        auto posting = Workstation(), idle = Workstation();
        EXPECT_EQ(posting->Run("INSERT INTO t VALUES (1)"), "#ok 1");
        EXPECT_EQ(idle->Run("SELECT COUNT(*) FROM t"), "#ok 1");
        EXPECT_EQ(posting->Run("START TRANSACTION"), "#ok 0");
        EXPECT_EQ(posting->Run("INSERT INTO t VALUES (2)"), "#ok 1");
        if (killed)
            Kill();
        else
            EXPECT_TRUE(StopsWithin(kStuck));
        Start();

        EXPECT_THAT(posting->Run("INSERT INTO t VALUES (3)"),
                    AllOf(StartsWith("#error 11317 "), HasSubstr("was restarted"),
                          HasSubstr("the transaction that was open was lost")));
        EXPECT_THAT(idle->Run("SELECT COUNT(*) FROM t"),
                    AllOf(StartsWith("#error 11317 "), Not(HasSubstr("transaction"))));
        EXPECT_EQ(posting->Run("INSERT INTO t VALUES (4)"), "#ok 1");
        EXPECT_EQ(idle->Run("SELECT Id FROM t ORDER BY Id"), "#ok 2");
        EXPECT_THAT(idle->rows, ElementsAre("1", "4"));
        EXPECT_EQ(idle->Run("DELETE FROM t"), "#ok 2");
    }
}

// Its transaction goes back as its connection ends, not when its session would have expired.
TEST_F(ServedShop, AWorkstationThatDiesInATransactionHoldsNoWriterBack) {
    auto dying = Workstation(), other = Workstation();
    EXPECT_EQ(dying->Run("START TRANSACTION"), "#ok 0");
    EXPECT_EQ(dying->Run("INSERT INTO t VALUES (1)"), "#ok 1");
    dying->Kill();
    EXPECT_EQ(other->Run("INSERT INTO t VALUES (2)"), "#ok 1");
    EXPECT_THAT(Ids(), ElementsAre("2"));
}

// One workstation is in a transaction and another waits for it to end. The second one's insert may have been written as
// the server stopped, and it is told just that.
TEST_F(ServedShop, AStopEndsEveryTransactionWithoutWaitingForThem) {
    auto posting = Workstation(), waiting = Workstation();
    EXPECT_EQ(posting->Run("START TRANSACTION"), "#ok 0");
    EXPECT_EQ(posting->Run("INSERT INTO t VALUES (1)"), "#ok 1");
    waiting->Send("INSERT INTO t VALUES (2)");
    EXPECT_TRUE(waiting->Quiet(std::chrono::milliseconds(500)));
    EXPECT_TRUE(StopsWithin(std::chrono::seconds(10)));
    EXPECT_THAT(waiting->Answer(), StartsWith("#error 11276 "));
    Start();
    EXPECT_THAT(Ids(), Not(Contains("1")));
}

// A peek for the first bytes meets their end, or waits for them, without using the processor; and the stop ends it.
TEST_F(ServedShop, ConnectionsThatSendAByteOrTwoNeitherSpinNorOutliveTheStop) {
    constexpr int kConnections = 100;
    std::vector<Socket> open;
    for (int i = 0; i < kConnections; ++i) {
        Socket connection = Connection();
        const Bytes part(1 + i % 2, 0x16);
        connection.Send(part, kWait);
        if (i % 4 < 2)
            open.push_back(std::move(connection));
    }
    const auto before = Server().ProcessorTime();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_LT((Server().ProcessorTime() - before).count(), 0.5);
    EXPECT_TRUE(StopsWithin(std::chrono::seconds(10)));
}

Socket Stranger(Socket stranger, int number) {
    static const TlsContext trust = TlsContext::ForClient(TestCertificate().certificateFile);
    stranger.SecureAsClient(trust, "127.0.0.1", kWait);
    const ClientIdentity identity{.processName = "stranger" + std::to_string(number), .threadTag = number};
    SendFrame(stranger, EncodeMessage({REQUEST_CONNECTPARAMS.Code(), Pack(kEngineVersion, identity)}, nullptr),
              {kWait});
    EXPECT_EQ(ReceiveMessage(stranger, nullptr, {kWait}).code, 0);
    return stranger;
}

// As many connections as the server takes at most, each with a session that it asked for and never logged in to.
TEST_F(ServedShop, ConnectionsThatDoNotLogInLockNoWorkstationOut) {
    constexpr int kMostConnections = 100;
    std::vector<Socket> strangers;
    for (int i = 0; i < kMostConnections; ++i)
        strangers.push_back(Stranger(Connection(), i));
    EXPECT_EQ(Workstation()->Run("SELECT COUNT(*) FROM t"), "#ok 1");

    // One that does not even begin its TLS handshake is ended within a few seconds.
    const Socket silent = Connection();
    Bytes byte(1);
    try {
        silent.Receive(byte, kStuck);
        ADD_FAILURE() << "The server sent something";
    } catch (const EDOVUDUSocketException& error) {
        EXPECT_EQ(error.ErrorNumber(), ECONNRESET) << error.what();
    }
}

// More than the server can serve at once, none of which says anything.
TEST_F(ServedShop, WorkstationsAreServedWhileThousandsOfSilentConnectionsStand) {
    constexpr int kSilent = 4'200;
    if (fileLimit_ < kSilent + 200)
        GTEST_SKIP() << "This process may open only " << fileLimit_ << " files";
    std::vector<Socket> silent;
    for (int i = 0; i < kSilent; ++i)
        silent.push_back(Connection());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Workstation()->Run("SELECT COUNT(*) FROM t"), "#ok 1");
}

}  // namespace
}  // namespace dovudu
