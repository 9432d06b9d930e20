/*
 * Checks what a remote user may do on a running server. Bob works through his own session, while
 * the server object changes users, rights and configuration beside him. The outcomes are mostly
 * compared as engine error codes, with 0 for a call that went through. Bob starts without any
 * right to the database, so tests that need its tables grant one first. Opening the database or a
 * table logs his session in when it is not yet open.
 */
#include <filesystem>

#include "server_test.h"

namespace dovudu {
namespace {

using enum DatabaseRight;

class Access : public ServerTest {
protected:
    Access() {
        // The user is added as "Bob" and logs in as "bob": names match without regard to case.
        server.AddUser({.name = "Bob", .password = "builder"});
        shop.Server().Address(bob);
        bob.RemoteUser = "bob";
        bob.RemotePassword = "builder";
        database.RemoteDatabase = TestServer::kDatabase;
    }

    int ErrorOfSql(const QString& sql) {
        return EngineErrorOf([&] { database.Execute(sql); });
    }

    // Stands before database, which is built on it and has to be destroyed first.
    TDOVUDUSession bob{"Bob"};
    TDOVUDUDatabase database{bob, "Shop"};
};

TEST_F(Access, ALoginGetsThreeTries) {
    bob.RemotePassword = "wrong";
    EXPECT_EQ(EngineErrorOf([&] { bob.Open(); }), DOVUDU_REMOTEINVLOGIN);
    EXPECT_FALSE(bob.Active());

    // Three wrong passwords come before the right one, so the first Open runs out of tries and the
    // second gets as far as "builder". The third finds the list empty, proceed stays false and
    // Open ends in Abort instead of an error code.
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
    // The order matters: the first three cases must keep Bob out, and only the last lets him in.
    // The shop's own session already uses up the single connection of the second case, and in the
    // last an authorized address wins over a block on "*".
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
    // Has to be put back before the port changes, or the wrong encryption password would still be
    // what fails.
    bob.RemoteEncryptionPassword = DefaultEncryptionPassword();
    bob.RemotePort = server.GetAdminPort();
    EXPECT_EQ(EngineErrorOf([&] { bob.Open(); }), DOVUDU_REMOTENOTADMIN);
}

TEST_F(Access, AReaderChangesNothing) {
    EXPECT_EQ(EngineErrorOf([&] { database.Open(); }), DOVUDU_REMOTENOTAUTH);
    EXPECT_TRUE(bob.RemoteServer().GetDatabaseNames().empty());
    // Counts at once for the session that is already logged in.
    server.AddDatabaseUser(TestServer::kDatabase, "Bob", RightsOf({Read}));
    TDOVUDUTable table(database, "Tally");
    table.Open();
    TDOVUDUQuery live(database, "SELECT * FROM Tally");
    live.SetRequestLive(true);
    live.Open();
    TDOVUDUTable closed(database, "Tally");
    // The table and the live query are open by now, so a refusal comes from the change itself and
    // not from opening.
    const std::function<void()> changes[] = {
        [&] { table.Edit(); },
        [&] { table.Delete(); },
        [&] { table.AppendRecord({1}); },
        [&] { live.Delete(); },
        [&] { table.CopyTable("", "Copy"); },
        [&] { live.SaveToTable("Shop", "Copy"); },
        [&] { closed.DeleteTable(); },
        [&] { closed.RepairTable(); },
        [&] { database.Backup("a.bak", "", 0, {"Tally"}); },
        [&] { database.Execute("DELETE FROM Tally"); },
        [&] { database.Execute("SELECT * INTO Copy FROM Tally"); },
        [&] { database.Execute("DROP TABLE Tally"); },
    };
    // The pointer difference prints the index of the failing entry, such as 3 for live.Delete().
    for (const auto& change : changes)
        EXPECT_EQ(EngineErrorOf(change), DOVUDU_REMOTENOTAUTH) << &change - changes;
    // A copy into memory only reads from the shared database, so the read right is enough.
    EXPECT_EQ(ErrorOfSql("SELECT * INTO \"\\Memory\\Mine\" FROM Tally"), 0);

    server.DeleteUser("Bob");
    EXPECT_EQ(EngineErrorOf([&] { table.Refresh(); }), DOVUDU_REMOTENOTAUTH);
    // A new user of the same name must not inherit the rights of the deleted one, so the database
    // still lists one user.
    server.AddUser({.name = "Bob", .password = "other"});
    EXPECT_EQ(server.GetDatabaseUserNames(TestServer::kDatabase).size(), 1);
}

TEST_F(Access, NoNameLeavesItsFolder) {
    const testing_support::TempFolder outside;
    const QString elsewhere = QString::fromStdString(outside.Path());
    // With all rights granted, a refusal below can only be due to the name.
    server.AddDatabaseUser(TestServer::kDatabase, "Bob", kAllDatabaseRights);
    TDOVUDUTable table(database, "Tally");
    table.ExportTable(elsewhere + "/a.txt");
    EXPECT_TRUE(std::filesystem::exists(shop.Folder().File("a.txt")));
    // This name differs only in case from the table's own data file, which an export must not
    // overwrite.
    EXPECT_EQ(EngineErrorOf([&] { table.ExportTable("Tally.DAT"); }), DOVUDU_OSEACCES);
    EXPECT_EQ(EngineErrorOf([&] { table.CopyTable(elsewhere, "Copy"); }), DOVUDU_REMOTENODB);
    database.Backup(elsewhere + "/a.bak", "", 0, {"Tally"});
    // Whether these two statements fail is left open; what counts is that the outside folder is
    // still empty at the end.
    ErrorOfSql("EXPORT TABLE Tally TO '" + elsewhere + "/b.txt'");
    ErrorOfSql("EXPORT TABLE Tally TO \"" + elsewhere + "/c.txt\"");
    EXPECT_NE(ErrorOfSql("CREATE TABLE \"" + elsewhere + "/T\" (A INTEGER)"), 0);
    EXPECT_NE(ErrorOfSql("SELECT * INTO \"" + elsewhere + "/T\" FROM Tally"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));

    TDOVUDUTable byPath(database, QString::fromStdString(shop.Folder().File("Tally")));
    EXPECT_EQ(EngineErrorOf([&] { byPath.Open(); }), DOVUDU_REMOTENODB);
}

TEST_F(Access, AUserChangesOnlyHisOwnPassword) {
    bob.Open();
    EXPECT_EQ(EngineErrorOf([&] { bob.RemoteServer().ModifyUserPassword(TestServer::kUser, "mine"); }),
              DOVUDU_REMOTENOTADMIN);
    bob.RemoteServer().ModifyUserPassword("Bob", "fresh");
    bob.Close();
    // Changing a user without giving a password keeps the old one, as the login with "fresh"
    // shows. GetUser hands the password back empty.
    server.ModifyUser({.name = "Bob", .description = "Keeps his password"});
    bob.RemotePassword = "fresh";
    bob.Open();
    EXPECT_EQ(server.GetUser("Bob").password, "");
}

}  // namespace
}  // namespace dovudu
