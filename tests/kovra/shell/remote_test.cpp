/*
 * Runs the program against a company that a separate sql-driver process serves over loopback.
 * Serve starts that process on a port picked once per test, ChooseRemote enters the connection in
 * the program's own dialog, and the next start of the program uses it. Serve must therefore come
 * before the start that is meant to be remote, while ChooseRemote itself needs no server. The
 * fixture's `company` reads the same books without going through the program, so the tests can
 * compare what the user did with what was stored.
 */
#include <QProcess>
#include <QTcpServer>

#include "engine/components/session.h"
#include "platform/core/paths.h"
#include "program_fixture.h"
#include "tests/support/files/locations.h"
#include "tests/support/files/loopback_certificate.h"
#include "tests/support/office/document_entry.h"

namespace testing_support {
namespace {

using namespace kovra;

constexpr char kServerUser[] = "Counter";
constexpr char kServerPassword[] = "open-sesame";

// Listening without a port number makes the system pick a free one. The probe closes when it goes
// out of scope, which leaves the port for the server to take.
QString FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return QString::number(probe.serverPort());
}

// The program trusts the server's certificate through the system's store, which the variable stands for here.
class RemoteCompany : public ProgramTest {
protected:
    RemoteCompany() { qputenv("SSL_CERT_FILE", TestCertificate().certificateFile.c_str()); }
    ~RemoteCompany() override {
        // The window goes first, while the server can still answer it. Closing the server's input
        // then ends the process; in a test that never called Serve both server calls do nothing.
        user.Do([this] { window.reset(); });
        server_.closeWriteChannel();
        server_.waitForFinished();
        qunsetenv("SSL_CERT_FILE");
    }

    void Serve() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KOVRA_SERVER_PASSWORD", kServerPassword);
        server_.setProcessEnvironment(environment);
        server_.start(ProgramPath("sql-driver").c_str(),
                      {companyFolder, "--serve", port_, "--user", kServerUser, "--certificate",
                       QString::fromStdString(TestCertificate().certificateFile), "--key",
                       QString::fromStdString(TestCertificate().keyFile)});
        server_.waitForReadyRead();
        // A failed ASSERT leaves only this function, so callers wrap Serve and Restart in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_EQ(server_.readLine().trimmed(), "#ok 0");
    }

    // As its administrator stops it and starts it again.
    void Restart() {
        server_.closeWriteChannel();
        // The old process must be gone before Serve runs, because the new one listens on the same
        // port, the one the program has stored.
        ASSERT_TRUE(server_.waitForFinished());
        Serve();
    }

    void ChooseRemote() {
        StartAndLogOn().Do([this] { window->Menus().Item("mRemoteSettings").trigger(); });
        user.Choose("rgConnection", "Remote").Fill("Remote Port", port_).Fill("eUserName", kServerUser);
        user.Fill("ePassword", kServerPassword).Click("OK");
    }

    // Asks the open session and not the stored setting. The two differ when the server cannot be
    // reached and the program falls back to the local company.
    bool IsRemote() { return OpenCompany().Session().SessionType() == dovudu::stRemote; }

private:
    const QString port_ = FreePort();
    QProcess server_;
};

TEST_F(RemoteCompany, AnOrderIsFinalisedThroughAServerInAnotherProcess) {
    const int slate = AddItem(company, {"Slate 300"});
    const int acme = AddCustomer(company, "Acme");
    ASSERT_NO_FATAL_FAILURE(Serve());
    ChooseRemote();
    EXPECT_FALSE(ReadWholeFile(JoinPath(installation.HomeFolder(), "KovraConnection.ini")).contains(kServerPassword));

    ASSERT_EQ(StartAndLogOn().Text("spUser"), "User : Manager");
    ASSERT_TRUE(IsRemote());
    user.Menu("Lists/Manufacturers").Click("bNew").Fill("Description", "Zenith").Click("OK");
    EXPECT_THAT(user.Cells("gList", "Description"), testing::ElementsAre("Terra Ceramics", "Zenith"));
    user.Click("Close");

    user.Do([this] { window->Menus().Item("mOrders").trigger(); }).Fill("eDebtorId", "Acme");
    EnterLine(user, "Slate 300", "12");
    // The line holds its 12 before the order is finalised. Afterwards 660 is owed, 55 for each of
    // the 12, and 88 remain in stock, 12 short of 100.
    EXPECT_EQ(company.Lookup(Shades.OnHold, {slate, "A1"}), 12);
    user.Click("bFinalise").Answer("Finalise this order to an invoice ?", platform::Reply::Yes);

    EXPECT_EQ(company.Lookup(DebtorFin.Out00, {acme}), 660);
    EXPECT_EQ(company.Lookup(Shades.InStock, {slate, "A1"}), 88);
    EXPECT_TRUE(BooksAreInOrder());
}

// The next thing that the user does after the restart says so in Kovra's words, and the one after that works.
TEST_F(RemoteCompany, AfterItsServerIsRestartedTheUserIsToldAndGoesOn) {
    ASSERT_NO_FATAL_FAILURE(Serve());
    ChooseRemote();
    ASSERT_EQ(StartAndLogOn().Text("spUser"), "User : Manager");
    ASSERT_TRUE(IsRemote());
    ASSERT_NO_FATAL_FAILURE(Restart());

    user.Do([this] { window->Menus().Item("mManCodes").trigger(); });
    EXPECT_THAT(user.Message().toStdString(), testing::StartsWith("The Kovra server was restarted"));
    user.Dismiss(user.Message());
    // The list may or may not have opened behind the message. Closing it if it did lets the next
    // step begin at the main window either way.
    if (user.Title() == "Manufacturers List")
        user.Click("Close");
    user.Menu("Lists/Manufacturers").Click("bNew").Fill("Description", "Zenith").Click("OK");
    EXPECT_THAT(user.Cells("gList", "Description"), testing::ElementsAre("Terra Ceramics", "Zenith"));
    user.Click("Close");
}

TEST_F(RemoteCompany, WithoutItsServerTheProgramWorksLocallyAndLocalMakesThatLast) {
    ChooseRemote();
    Start().Dismiss("There was a problem connecting to the remote database server.");
    LogOn();
    EXPECT_FALSE(IsRemote());

    // The argument is given to one start only, yet the start after it, without arguments, no
    // longer tries the server either.
    EXPECT_EQ(Start({"local"}).Message(), "");
    user.Click("Cancel");
    EXPECT_EQ(Start().Message(), "");
    user.Click("Cancel");
}

}  // namespace
}  // namespace testing_support
