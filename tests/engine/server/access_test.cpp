#include <filesystem>

#include "server_test.h"

namespace dovudu {
namespace {

using enum DatabaseRight;

class Access : public ServerTest {
protected:
    Access() {
        server.AddUser({.name = "Bob", .password = "builder"});
        shop.Server().Address(bob);
        bob.RemoteUser = "bob";
        bob.RemotePassword = "builder";
        database.RemoteDatabase = TestServer::kDatabase;
    }

    int ErrorOfSql(const QString& sql) {
        return EngineErrorOf([&] { database.Execute(sql); });
    }

    TDOVUDUSession bob{"Bob"};
    TDOVUDUDatabase database{bob, "Shop"};
};

TEST_F(Access, ALoginGetsThreeTries) {
    bob.RemotePassword = "wrong";
    EXPECT_EQ(EngineErrorOf([&] { bob.Open(); }), DOVUDU_REMOTEINVLOGIN);
    EXPECT_FALSE(bob.Active());

    QStringList typed{"no", "nope", "almost", "builder"};
    bob.OnRemoteLogin += [&](QString&, QString& password, bool& proceed) {
        proceed = !typed.isEmpty();
        password = typed.value(0);
        typed = typed.mid(1);
    };
    EXPECT_EQ(EngineErrorOf([&] { bob.Open(); }), DOVUDU_REMOTEINVLOGIN);
    bob.Open();
    bob.Close();
    EXPECT_THROW(bob.Open(), platform::Abort);
}

TEST_F(Access, TheConfigurationKeepsClientsOut) {
    const std::pair<ServerConfig, int> cases[] = {
        {{.denyLogins = true}, DOVUDU_REMOTENOLOGIN},
        {{.maxConnections = 1}, DOVUDU_REMOTEMAXCONNECT},
        {{.blockedAddresses = {"127.*"}}, DOVUDU_REMOTEADDRESSBLOCK},
        {{.authorizedAddresses = {"127.0.0.1"}, .blockedAddresses = {"*"}}, 0},
    };
    for (const auto& [config, error] : cases) {
        server.ModifyConfig(config);
        EXPECT_EQ(EngineErrorOf([&] { bob.Open(); }), error);
    }
    bob.Close();
    bob.RemoteEncryptionPassword = "another";
    EXPECT_EQ(EngineErrorOf([&] { bob.Open(); }), DOVUDU_REMOTEINVLOGIN);
    bob.RemoteEncryptionPassword = DefaultEncryptionPassword();
    bob.RemotePort = server.GetAdminPort();
    EXPECT_EQ(EngineErrorOf([&] { bob.Open(); }), DOVUDU_REMOTENOTADMIN);
}

TEST_F(Access, AUserChangesOnlyHisOwnPassword) {
    bob.Open();
    EXPECT_EQ(EngineErrorOf([&] { bob.RemoteServer().ModifyUserPassword(TestServer::kUser, "mine"); }),
              DOVUDU_REMOTENOTADMIN);
    bob.RemoteServer().ModifyUserPassword("Bob", "fresh");
    bob.Close();
    server.ModifyUser({.name = "Bob", .description = "Keeps his password"});
    bob.RemotePassword = "fresh";
    bob.Open();
    EXPECT_EQ(server.GetUser("Bob").password, "");
}

}  // namespace
}  // namespace dovudu
