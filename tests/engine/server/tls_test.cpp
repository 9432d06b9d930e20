// A session travels in TLS: what anyone on the way records can be neither read nor played again.

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

#include "engine/remote/socket.h"
#include "tests/support/files/loopback_certificate.h"
#include "tests/support/session/test_database.h"

namespace dovudu {
namespace {

using namespace testing_support;

// Applies to each single send or receive, not to a whole session.
constexpr Socket::Timeout kWait = std::chrono::seconds(30);
inline constexpr platform::Column<int> Hits{"Hits"};

// Stands between a client and the server, and keeps what the client sends.
class Recorder {
public:
    Recorder(int serverPort, const std::string& address = "127.0.0.1")
        : listener_(Socket::Listen({.address = address})), relay_([this, serverPort] {
              const Socket client = listener_.Accept();
              const Socket server = Socket::Connect({.address = "127.0.0.1", .port = serverPort});
              // Both directions run at once, so the bytes from the server need a thread of their
              // own. It is declared after the sockets that it refers to, so it is joined before
              // they are destroyed.
              std::jthread back([&] { Pump(server, client, nullptr); });
              Pump(client, server, &sent_);
          }) {}

    ~Recorder() { listener_.Shutdown(); }

    int Port() const { return listener_.LocalPort(); }
    // Once the client has gone.
    Bytes Recorded() {
        // The relay thread appends to sent_ without a lock, so the bytes are read only after it
        // has ended. This works once per recorder, because a joined thread cannot be joined again.
        relay_.join();
        return sent_;
    }

private:
    // Passes bytes on until a receive or a send throws, which is the only way out of the loop and
    // so also the normal end of a connection. `kept` is null for the direction that is not
    // recorded.
    static void Pump(const Socket& from, const Socket& to, Bytes* kept) {
        Bytes buffer(65536);
        try {
            for (;;) {
                const std::size_t size = from.Receive(buffer, kWait);
                if (kept)
                    kept->insert(kept->end(), buffer.begin(), buffer.begin() + size);
                to.Send(ConstByteSpan(buffer).first(size), kWait);
            }
        } catch (const EDOVUDUSocketException&) {
            // Shutting both sockets down wakes the pump of the other direction, which could
            // otherwise sit in Receive until its timeout.
            from.Shutdown();
            to.Shutdown();
        }
    }

    // The order matters: relay_ starts running during construction and uses the two members above
    // it, so it has to be initialized last and is, in turn, joined first on destruction.
    const Socket listener_;
    Bytes sent_;
    std::jthread relay_;
};

class Tls : public ::testing::Test {
protected:
    // A server with the table "Tally", which has one row, with 0 hits.
    void Serve(bool allowPlain = false) {
        // The folder outlives each server, so a second call in one test finds the table of the
        // first and sets its count back to 0 instead of creating it.
        server_.emplace(folder_.Path(), allowPlain);
        TestUser maker(folder_.Path(), &*server_, Link::Remote);
        maker.database.Execute(std::filesystem::exists(folder_.File("Tally.dat"))
                                   ? "UPDATE Tally SET Hits = 0"
                                   : "CREATE TABLE Tally (Hits INTEGER); INSERT INTO Tally VALUES (0)");
    }

    int MainPort() const { return Engine().Server().GetMainPort(); }

    // Adds one to the hits, through `port` at `address`, or at `host`.
    void AddOne(int port, bool tls = true, const std::string& address = "127.0.0.1", const std::string& host = {}) {
        // Session and database live only for this call, so the client has gone by the time a test
        // asks for Recorder::Recorded().
        TDOVUDUSession session("Counter", TDOVUDUSession::Naming::Automatic);
        server_->Address(session);
        session.RemotePort = port;
        session.RemoteTLS = tls;
        session.RemoteAddress = QString::fromStdString(address);
        session.RemoteHost = QString::fromStdString(host);
        TDOVUDUDatabase database(session, "Counter", {});
        database.RemoteDatabase = TestServer::kDatabase;
        database.Open();
        database.Execute("UPDATE Tally SET Hits = Hits + 1");
    }

    int Counted() const {
        TestUser reader(folder_.Path(), &*server_, Link::Remote);
        TDOVUDUTable tally(reader.database, "Tally");
        tally.Open();
        return tally.Get(Hits);
    }

    // Sends it all on a new connection, and waits for the server to hang up.
    void PlayAgain(ConstByteSpan recorded) const {
        const Socket line = Socket::Connect({.address = "127.0.0.1", .port = MainPort()});
        line.Send(recorded, kWait);
        Bytes buffer(65536);
        // The replies are dropped. Only the exception ends the loop, so a count read afterwards
        // shows what the replay did.
        try {
            for (;;)
                line.Receive(buffer, kWait);
        } catch (const EDOVUDUSocketException&) {
        }
    }

    TempFolder folder_;
    std::optional<TestServer> server_;
};

// Each case counts one hit through a recorder and then sends the recorded bytes again. Over TLS
// the count stays at 1, even if the server would take plain connections; without TLS the same
// bytes run the UPDATE a second time, which gives 2.
TEST_F(Tls, ARecordedSessionPlayedAgainRunsNothingUnlessBothEndsAllowPlainConnections) {
    struct Case {
        bool tls;
        bool serverAllowsPlain;
        int countAfterPlaying;
    };
    for (const auto& [tls, serverAllowsPlain, countAfterPlaying] :
         {Case{true, false, 1}, Case{true, true, 1}, Case{false, true, 2}}) {
        SCOPED_TRACE(testing::Message() << "tls " << tls << ", plain allowed " << serverAllowsPlain);
        Serve(serverAllowsPlain);
        Recorder recorder(MainPort());
        AddOne(recorder.Port(), tls);
        const Bytes recorded = recorder.Recorded();
        // Shows that the recorded session did its work, so a count of 1 after the replay means
        // that the replay changed nothing.
        ASSERT_EQ(Counted(), 1);
        PlayAgain(recorded);
        EXPECT_EQ(Counted(), countAfterPlaying);
        server_.reset();
    }
}

TEST_F(Tls, AClientWithoutTlsOrThatCannotTrustTheServerIsRefused) {
    Serve();
    EXPECT_EQ(EngineErrorOf([&] { AddOne(MainPort(), false); }), DOVUDU_REMOTEENCRYPTREQ);

    AddOne(MainPort(), true, "", "localhost");
    // The certificate does not name this address.
    Recorder elsewhere(MainPort(), "127.0.0.2");
    EXPECT_EQ(EngineErrorOf([&] { AddOne(elsewhere.Port(), true, "127.0.0.2"); }), DOVUDU_REMOTECONNECT);
    // The client did reach the recorder and send something, so it was not refused merely because
    // nobody listens at that address.
    EXPECT_FALSE(elsewhere.Recorded().empty());
    EXPECT_EQ(Counted(), 1);

    TDOVUDUSession stranger("Stranger");
    server_->Address(stranger);
    stranger.RemoteTLSTrustFile = "";  // the system's store, which does not know the test certificate
    EXPECT_EQ(EngineErrorOf([&] { stranger.Open(); }), DOVUDU_REMOTECONNECT);
}

// Whoever sets a workstation up is told what is wrong with the server's certificate or the trust file; a server that is
// not there is only a server that cannot be reached, as before.
TEST_F(Tls, ACertificateFaultSaysWhatItIs) {
    const TempFolder made;
    const LoopbackCertificate otherName =
        MakeCertificate(made, {.name = "other", .subjectAltNames = "DNS:server.example"});
    const LoopbackCertificate expired = MakeCertificate(made, {.name = "expired", .expired = true});
    const LoopbackCertificate unknown = MakeCertificate(made, {.name = "unknown"});
    // Where the fault lies in the certificate itself, the client trusts exactly the one served, so
    // missing trust cannot be the reason. The other two cases serve the usual test certificate and
    // vary the trust file instead.
    const struct {
        const LoopbackCertificate& served;
        std::string trusted;
        std::string reason;
    } cases[] = {
        {otherName, otherName.certificateFile, "IP address mismatch"},
        {TestCertificate(), unknown.certificateFile, "self-signed certificate"},
        {expired, expired.certificateFile, "certificate has expired"},
        {TestCertificate(), made.File("missing.crt"),
         "No such file or directory, on API 'trusted certificates '" + made.File("missing.crt")},
    };
    const std::string refused = "A connection to the database server at '127.0.0.1' cannot be established";
    for (const auto& [served, trusted, reason] : cases) {
        SCOPED_TRACE(reason);
        server_.emplace(folder_.Path(), false, served);
        TDOVUDUSession session("Setup");
        server_->Address(session);
        session.RemoteTLSTrustFile = QString::fromStdString(trusted);
        EXPECT_THAT([&] { session.Open(); },
                    testing::ThrowsMessage<EDOVUDUEngineError>(testing::AllOf(
                        testing::HasSubstr("# 11280 " + refused + ": TLS error: "), testing::HasSubstr(reason))));
        server_.reset();
    }

    Serve();
    TDOVUDUSession session("Setup");
    server_->Address(session);
    // The listener is a temporary that is gone at the end of the statement, which leaves a port
    // number where nobody listens.
    session.RemotePort = Socket::Listen({.address = "127.0.0.1"}).LocalPort();
    // EndsWith, unlike the HasSubstr above, also rules out a TLS reason after the message.
    EXPECT_THAT([&] { session.Open(); },
                testing::ThrowsMessage<EDOVUDUEngineError>(testing::EndsWith("# 11280 " + refused)));
}

TEST_F(Tls, AServerNeedsACertificateUnlessItAllowsPlainConnections) {
    Engine().EngineType = etServer;
    Engine().ServerMainAddress = "127.0.0.1";
    Engine().ServerAdminAddress = "127.0.0.1";
    Engine().ServerMainPort = 0;
    Engine().ServerAdminPort = 0;
    Engine().ServerConfigFileName = QString::fromStdString(folder_.File("server.scf"));
    Engine().ServerTLSCertificateFile = "";
    Engine().ServerTLSKeyFile = "";
    Engine().ServerAllowPlainConnections = false;
    EXPECT_THROW(Engine().SetActive(true), EDOVUDUSocketException);
    EXPECT_FALSE(Engine().Active());

    Engine().ServerAllowPlainConnections = true;
    Engine().SetActive(true);
    EXPECT_TRUE(Engine().Active());
    // The tests of a process share the engine, so it is stopped and made a client again.
    Engine().SetActive(false);
    Engine().EngineType = etClient;
}

}  // namespace
}  // namespace dovudu
