// A server in a process of its own and workstations in theirs, as a shop runs them: what the workstations meet when the
// server is stopped or killed between their statements, when one of them dies in a transaction, and while connections
// that never log in stand beside them.

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <atomic>
#include <csignal>
#include <fstream>
#include <list>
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

    void Send(const std::string& sql) {
        process_.write((sql + '\n').c_str());
        process_.waitForBytesWritten();
    }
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
    // Stops the program, or lets it go on, as a debugger or a closed laptop lid does.
    void Signal(int number) { ::kill(static_cast<pid_t>(process_.processId()), number); }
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

// For what another process does meanwhile.
void WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kStuck;
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// A line between a workstation and the server on loopback, that can be made to pass nothing on either way: held bytes
// wait, and nothing is closed, as when a line drops every packet. Passing on again, it passes on what waited, and the
// end of either side. It can also lose the server's replies after so many of its TLS records.
class Line {
public:
    explicit Line(int serverPort) : serverPort_(serverPort) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(listen(listener_, 16), 0);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::jthread([this](const std::stop_token& stop) { Accept(stop); });
    }
    ~Line() {
        acceptor_.request_stop();
        acceptor_.join();
        pumps_.clear();
        close(listener_);
    }

    int Port() const { return port_; }
    void Hold(bool requests, bool replies) {
        holdRequests_ = requests;
        losing_ = false;
        repliesToPass_ = replies ? 0 : kAll;
    }
    // Passes on that many more records of the server's, and loses all that follow but their end. Each reply of a
    // session that is under way is one record.
    void LoseRepliesAfter(int records) {
        repliesToPass_ = records;
        losing_ = true;
    }
    // How many times the server's end of a connection has been passed on.
    int ServerEnds() const { return serverEnds_; }

private:
    static constexpr int kAll = -1;
    static constexpr std::size_t kRecordHeader = 5;  // its type, version and length

    void Accept(const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            pollfd waiting{listener_, POLLIN, 0};
            if (poll(&waiting, 1, 20) != 1)
                continue;
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{.sin_family = AF_INET,
                                .sin_port = htons(static_cast<std::uint16_t>(serverPort_)),
                                .sin_addr = {htonl(INADDR_LOOPBACK)}};
            if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                close(client);
                close(server);
                continue;
            }
            pumps_.emplace_back(
                [this, client, server](const std::stop_token& stopPump) { Pump(stopPump, client, server); });
        }
    }

    static void SendAll(int socket, const std::vector<char>& bytes, std::size_t count) {
        for (std::size_t done = 0; done < count;) {
            const ssize_t put = send(socket, bytes.data() + done, count - done, MSG_NOSIGNAL);
            if (put <= 0)
                return;
            done += put;
        }
    }

    // The whole records at the start of `bytes` that may pass now.
    std::size_t Passing(const std::vector<char>& bytes) {
        std::size_t passing = 0;
        while (repliesToPass_ != 0) {
            if (repliesToPass_ == kAll)
                return bytes.size();
            if (bytes.size() - passing < kRecordHeader)
                break;
            const auto length = static_cast<std::size_t>(static_cast<unsigned char>(bytes[passing + 3]) << 8 |
                                                         static_cast<unsigned char>(bytes[passing + 4]));
            if (bytes.size() - passing < kRecordHeader + length)
                break;
            passing += kRecordHeader + length;
            --repliesToPass_;
        }
        return passing;
    }

    void Pump(const std::stop_token& stop, int client, int server) {
        bool open[2] = {true, true};  // from the client, from the server
        bool ended = false;           // the server's end is passed on
        std::vector<char> waiting;    // of the server's
        while (!stop.stop_requested() && (open[0] || !ended)) {
            pollfd ready[2] = {
                {client, static_cast<short>(open[0] && !holdRequests_ ? POLLIN : 0), 0},
                {server, static_cast<short>(open[1] && (repliesToPass_ != 0 || losing_) ? POLLIN : 0), 0}};
            poll(ready, 2, 20);
            char bytes[65536];
            if (ready[0].revents != 0 && open[0] && !holdRequests_) {
                const ssize_t got = read(client, bytes, sizeof bytes);
                if (got > 0)
                    SendAll(server, std::vector<char>(bytes, bytes + got), got);
                else
                    open[0] = (shutdown(server, SHUT_WR), false);
            }
            if (ready[1].revents != 0 && open[1] && (repliesToPass_ != 0 || losing_)) {
                const ssize_t got = read(server, bytes, sizeof bytes);
                if (got > 0)
                    waiting.insert(waiting.end(), bytes, bytes + got);
                else
                    open[1] = false;
            }
            const std::size_t passing = Passing(waiting);
            SendAll(client, waiting, passing);
            waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(passing));
            if (losing_ && repliesToPass_ == 0)
                waiting.clear();
            if (!open[1] && !ended && waiting.empty()) {
                shutdown(client, SHUT_WR);
                ended = true;
                ++serverEnds_;
            }
        }
        close(client);
        close(server);
    }

    const int serverPort_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> holdRequests_ = false, losing_ = false;
    std::atomic<int> repliesToPass_ = kAll;
    std::atomic<int> serverEnds_ = 0;
    std::list<std::jthread> pumps_;
    std::jthread acceptor_;
};

// A server on a folder with the table t, whose sessions without a connection are held for ten minutes.
class ServedShop : public testing::Test {
protected:
    ServedShop() {
        fileLimit_ = RaiseFileLimit();
        Start();
        EXPECT_EQ(Workstation()->Run("CREATE TABLE t (Id INTEGER)"), "#ok 0");
    }

    void Start(const QStringList& settings = {}) {
        server_ = std::make_unique<Driver>(QStringList{"--serve", QString::number(port_), "--certificate",
                                                       certificate_.c_str(), "--key", TestCertificate().keyFile.c_str(),
                                                       "--user", kUser, "--held", "600", folder_.Path().c_str()} +
                                           settings);
        ASSERT_EQ(server_->Answer(), "#ok 0");
    }
    int Port() const { return port_; }
    // As its administrator stops it.
    bool StopsWithin(std::chrono::milliseconds wait) { return server_->EndsAfterItsInput(wait); }
    void Kill() { server_->Kill(); }
    Driver& Server() { return *server_; }

    // Through the line on that port, if any.
    std::unique_ptr<Driver> Workstation(int port = 0) {
        return std::make_unique<Driver>(QStringList{"--connect", QString::number(port == 0 ? port_ : port), "--trust",
                                                    certificate_.c_str(), "--user", kUser});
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
        // Nothing more of the lost transaction is written, until its program ends it.
        EXPECT_THAT(posting->Run("INSERT INTO t VALUES (3)"),
                    AllOf(StartsWith("#error 11317 "), HasSubstr("nothing of it was saved")));
        EXPECT_THAT(posting->Run("SELECT COUNT(*) FROM t"), StartsWith("#error 11317 "));
        EXPECT_EQ(posting->Run("ROLLBACK"), "#ok 0");
        EXPECT_EQ(posting->Run("INSERT INTO t VALUES (4)"), "#ok 1");
        EXPECT_EQ(idle->Run("SELECT Id FROM t ORDER BY Id"), "#ok 2");
        EXPECT_THAT(idle->rows, ElementsAre("1", "4"));
        EXPECT_EQ(idle->Run("DELETE FROM t"), "#ok 2");
    }
}

// The server made the commit, and was killed before its answer reached the workstation: the workstation is told
// that the commit may or may not have been made and how to see which, not that nothing of it was saved.
TEST_F(ServedShop, ACommitWhoseAnswerIsLostInARestartIsToldAsInDoubt) {
    Line line(Port());
    auto posting = Workstation(line.Port());
    EXPECT_EQ(posting->Run("START TRANSACTION"), "#ok 0");
    EXPECT_EQ(posting->Run("INSERT INTO t VALUES (1)"), "#ok 1");
    // The replies to making the statement ready pass, and not those to running it.
    line.LoseRepliesAfter(2);
    posting->Send("COMMIT");
    WaitUntil([&] { return Ids() == std::vector<std::string>{"1"}; });
    Kill();
    Start();
    EXPECT_THAT(posting->Answer(), AllOf(StartsWith("#error 11276 "), HasSubstr("may or may not have been made")));
    line.Hold(false, false);
    EXPECT_THAT(
        posting->Run("SELECT Id FROM t"),
        AllOf(StartsWith("#error 11317 "), HasSubstr("was restarted"), HasSubstr("may or may not have been made"),
              HasSubstr("look whether its changes are there"), Not(HasSubstr("nothing of it was saved"))));
    EXPECT_EQ(posting->Run("SELECT Id FROM t"), "#ok 1");
    EXPECT_THAT(posting->rows, ElementsAre("1"));
}

// A workstation that goes silent in a transaction, stopped or behind a line that drops everything, holds the other
// writers, of any table, back only for the transaction timeout. When it comes back it is told that its transaction
// was lost, and nothing more of it is written until it has rolled it back.
TEST_F(ServedShop, AWorkstationThatGoesSilentInATransactionHoldsNoWriterBack) {
    Kill();
    Start({"--transaction-timeout", "1"});
    auto other = Workstation();
    EXPECT_EQ(other->Run("CREATE TABLE u (Id INTEGER)"), "#ok 0");
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "the workstation stopped" : "its line dropping everything");
        Line line(Port());
        auto silent = Workstation(stopped ? 0 : line.Port());
        EXPECT_EQ(silent->Run("START TRANSACTION"), "#ok 0");
        EXPECT_EQ(silent->Run("INSERT INTO t VALUES (1)"), "#ok 1");
        if (stopped)
            silent->Signal(SIGSTOP);
        else
            line.Hold(true, true);
        EXPECT_EQ(other->Run("INSERT INTO u VALUES (2)"), "#ok 1");
        EXPECT_EQ(other->Run("INSERT INTO t VALUES (2)"), "#ok 1");

        if (stopped) {
            silent->Signal(SIGCONT);
        } else {
            line.Hold(false, false);
            WaitUntil([&] { return line.ServerEnds() > 0; });
        }
        EXPECT_THAT(silent->Run("INSERT INTO t VALUES (3)"),
                    AllOf(StartsWith("#error 11318 "), HasSubstr("nothing of it was saved")));
        EXPECT_THAT(silent->Run("SELECT COUNT(*) FROM t"), StartsWith("#error 11318 "));
        EXPECT_EQ(silent->Run("ROLLBACK"), "#ok 0");
        EXPECT_EQ(silent->Run("INSERT INTO t VALUES (4)"), "#ok 1");
        EXPECT_THAT(Ids(), ElementsAre("2", "4"));
        EXPECT_EQ(other->Run("DELETE FROM t"), "#ok 2");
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
