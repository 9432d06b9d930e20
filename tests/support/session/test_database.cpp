/*
 * Lets tests reach the same tables directly or through a server inside the test's own process. The
 * server part switches the shared engine to server mode, and back to client mode when it goes; the
 * user part opens a session with one database over the chosen link. The database part joins the
 * two over one temporary folder.
 */
#include "tests/support/session/test_database.h"

namespace testing_support {

using dovudu::Engine;

std::string LinkName(const ::testing::TestParamInfo<Link>& info) {
    return info.param == Link::Local ? "Local" : info.param == Link::Remote ? "Remote" : "Sealed";
}

TestServer::TestServer(const std::string& folder, bool allowPlain, const LoopbackCertificate& certificate) {
    Engine().SetActive(false);
    Engine().EngineType = dovudu::etServer;
    Engine().ServerMainAddress = "127.0.0.1";
    Engine().ServerAdminAddress = "127.0.0.1";
    // Port 0 has the system pick a free port, so Address has to ask the running server which one
    // it got.
    Engine().ServerMainPort = 0;
    Engine().ServerAdminPort = 0;
    Engine().ServerConfigFileName = QString::fromStdString(ConfigFile());
    Engine().ServerTLSCertificateFile = QString::fromStdString(certificate.certificateFile);
    Engine().ServerTLSKeyFile = QString::fromStdString(certificate.keyFile);
    Engine().ServerAllowPlainConnections = allowPlain;
    Engine().SetActive(true);
    Engine().Server().AddUser({.name = kUser, .password = kPassword, .administrator = true});
    Engine().Server().AddDatabase({.name = kDatabase, .path = folder});
    Engine().Server().AddDatabaseUser(kDatabase, kUser, dovudu::kAllDatabaseRights);
}

TestServer::~TestServer() {
    Engine().SetActive(false);
    Engine().EngineType = dovudu::etClient;
}

void TestServer::Address(dovudu::TDOVUDUSession& session, Link link) const {
    session.SessionType = dovudu::stRemote;
    session.RemotePort = Engine().Server().GetMainPort();
    session.RemoteUser = kUser;
    session.RemotePassword = kPassword;
    session.RemoteTLSTrustFile = QString::fromStdString(TestCertificate().certificateFile);
    session.RemoteEncryption = link == Link::Sealed;
    session.RemoteCompression = link == Link::Sealed ? 6 : 0;
}

TestUser::TestUser(const std::string& folder, const TestServer* server, Link link)
    : session("Test", dovudu::TDOVUDUSession::Naming::Automatic),
      database(session, "Test", QString::fromStdString(folder)) {
    if (server)
        server->Address(session, link);
    session.LockRetryCount = 0;
    database.RemoteDatabase = TestServer::kDatabase;
    database.Open();
}

// The members are made in the order in which the header declares them, so the folder and the
// server exist before the user connects. They go in reverse: the session before the server, and
// the folder after both.
TestDatabase::TestDatabase(Link link)
    : link_(link),
      server_(link == Link::Local ? nullptr : std::make_unique<TestServer>(folder_.Path())),
      user_(folder_.Path(), server_.get(), link) {}

}  // namespace testing_support
