// The program update, fetched from a web server of the test's own on loopback.

#include "kovra/shell/update/update.h"

#include <sodium.h>

#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>

#include "kovra/common/options.h"
#include "kovra/shell/update/update_source.h"
#include "platform/core/ini_file.h"
#include "platform/core/paths.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;
using testing::AllOf;
using testing::HasSubstr;

// Serves its files at "/downloads/<name>" by HTTP/1.1, one request to a connection; anything else is 404.
class DownloadServer {
public:
    DownloadServer() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so all of them are taken. Each
            // socket deletes itself once it is disconnected.
            while (QTcpSocket* client = server_.nextPendingConnection()) {
                QObject::connect(client, &QTcpSocket::readyRead, [this, client] { Answer(*client); });
                QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            }
        });
    }

    QString Address() const { return QString("http://127.0.0.1:%1").arg(server_.serverPort()); }

    // Looked up afresh at every request, so a test can change or remove a file between two checks.
    std::map<QString, QByteArray> files;
    // Every requested path in order of arrival, including those answered with 404.
    QStringList asked;

private:
    void Answer(QTcpSocket& client) {
        const QByteArray request = client.readAll();
        // The path is the second word of the request line: "GET /downloads/kovra.inf HTTP/1.1"
        // gives "/downloads/kovra.inf". Its part from the second slash on, "kovra.inf", is the key
        // into `files`.
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        asked << path;
        const auto found = files.find(path.section('/', 2));
        const bool known = path.startsWith("/downloads/") && found != files.end();
        const QByteArray body = known ? found->second : QByteArray("missing");
        client.write((known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") + QByteArray("Content-Length: ") +
                     QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the written reply has been sent.
        client.disconnectFromHost();
    }

    QTcpServer server_;
};

// Each object makes a new random pair, so a temporary KeyPair signs as a stranger whose key the
// installation does not know.
struct KeyPair {
    KeyPair() {
        // Zero means the library was initialised now and one that it already had been; only a
        // negative result is a failure.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }
    QByteArray Sign(const QByteArray& content) const {
        QByteArray signature(crypto_sign_BYTES, '\0');
        // The signature stands apart from the content, as it is served in a file of its own. Its
        // length is not asked for because the buffer already has the fixed size.
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(content.data()), content.size(),
                             reinterpret_cast<const unsigned char*>(secretKey.data()));
        return signature;
    }

    // The buffers get their full size here, before the constructor's body has the library write
    // the keys into them.
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');
};

// The last number is the build, 100. The tests publish 101 for a newer program and 100 for a
// current one.
constexpr char kRunning[] = "5.0.0.100";
constexpr char kNotStarted[] = "There was an error starting the Kovra Zandor update.";

// The copies of the installers that are started land in a folder of the test's own.
struct PrivateTemp {
    // The folder is created before the variable changes, so it lies in the usual temporary place
    // and not within itself.
    PrivateTemp() : before(qgetenv("TMPDIR")) { qputenv("TMPDIR", QByteArray::fromStdString(folder.Path())); }
    // An earlier value that was empty is treated as unset. The variable is restored before the
    // folder is deleted.
    ~PrivateTemp() { before.isEmpty() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", before); }
    TempFolder folder;
    QByteArray before;
};

// PrivateTemp is the first base, so the variable is already redirected when the office fixture is
// set up and is restored only after that is torn down.
class ProgramUpdate : private PrivateTemp, public OfficeTest {
protected:
    ProgramUpdate() {
        // Ending the program only counts here, so a test can carry on after an update and check
        // how often it happened.
        RegisterUpdateWindow(registry, {.runningVersion = kRunning, .endProgram = [this] { ++ended; }});
        Options::WebUpdate.Set(true);
        SetUp("Server", web.Address());
        // The key that signatures are checked against comes from the installation's settings, so
        // `maker` is the one signer this installation accepts.
        SetUp("PublicKey", maker.publicKey.toBase64());
        Publish("[update]\nmajor=5\nminor=1\nrelease=0\nbuild=101\nname=setup.sh\n");
    }

    void SetUp(const QString& key, const QString& value) {
        IniFile(JoinPath(installation.HomeFolder(), "KovraInstallation.ini")).WriteString("Update", key, value);
    }
    void Publish(const QByteArray& versionFile) { web.files["kovra.inf"] = versionFile; }
    // The signature is passed in, so a test can publish one that does not fit the installer.
    void PublishInstaller(const QByteArray& signature) {
        web.files["setup.sh"] = kInstaller;
        web.files["setup.sh.sig"] = signature;
    }

    QString Folder() const { return JoinPath(company.Folder(), "Update"); }
    // The installer writes its mark into its working folder. Finding it here shows both that it
    // ran and that it was started in the company's update folder.
    bool Ran() const { return QFile::exists(JoinPath(Folder(), "ran")); }

    // Returns once the question is answered, while the download may still be under way. Told waits
    // for the message that ends it.
    Robot& Update() {
        return Ask(Windows::KovraUpdate)
            .Click("bWebUpdate")
            .Answer("Check internet for updates to Kovra Zandor ?", Yes);
    }
    Robot& Told(const QString& message) {
        return user.WaitUntil([&] { return !user.Message().isEmpty(); }).Dismiss(message);
    }

    // Leaves a mark in the folder it is started in.
    const QByteArray kInstaller = "#!/bin/sh\necho ran > ran\n";
    DownloadServer web;
    KeyPair maker;
    int ended = 0;
};

TEST_F(ProgramUpdate, ASignedNewerBuildIsFetchedStartedAndEndsTheProgram) {
    PublishInstaller(maker.Sign(kInstaller));
    Ask(Windows::KovraUpdate).Screenshot("kovra_update");
    EXPECT_EQ(user.Title(), "Kovra Zandor Web Update");
    EXPECT_EQ(user.Focused(), "bWebUpdate");
    EXPECT_FALSE(user.Visible("bLocalUpdate"));
    EXPECT_EQ(user.Text("lCurrentVersion"), kRunning);
    user.Click("bWebUpdate").Answer("Check internet for updates to Kovra Zandor ?", No);
    // Saying no must keep the program from contacting the server at all.
    EXPECT_TRUE(web.asked.isEmpty());

    // Before the new build starts, every other workstation is to close, and to be updated before any starts again.
    user.Click("bWebUpdate").Answer("Check internet for updates to Kovra Zandor ?", Yes);
    user.WaitUntil([&] { return !user.Message().isEmpty(); });
    EXPECT_THAT(user.Message().toStdString(),
                AllOf(HasSubstr("Close Kovra Zandor on every other workstation"),
                      HasSubstr("update each of them before any starts Kovra Zandor again"),
                      HasSubstr("can lose what either of them saves")));
    // The installer waits until the user has dismissed the warning about the other workstations.
    EXPECT_FALSE(Ran());
    user.Dismiss(user.Message());
    user.WaitUntil([&] { return ended == 1; });
    EXPECT_TRUE(Ran());
    EXPECT_EQ(company.Setting(System.LastWebUpdate), Today());
    // The version file comes first, as it names the installer; the signature is fetched after the
    // installer it belongs to.
    EXPECT_EQ(web.asked, QStringList({"/downloads/kovra.inf", "/downloads/setup.sh", "/downloads/setup.sh.sig"}));

    // Another workstation of the company starts what this one fetched.
    QFile::remove(JoinPath(Folder(), "ran"));
    Options::WebUpdate.Set(false);
    Ask(Windows::KovraUpdate);
    EXPECT_EQ(user.Title(), "Kovra Zandor Update");
    user.Click("bLocalUpdate").Answer("Check system for updates to Kovra Zandor ?", Yes);
    user.WaitUntil([&] { return !user.Message().isEmpty(); });
    EXPECT_THAT(user.Message().toStdString(), HasSubstr("Close Kovra Zandor on every other workstation"));
    user.Dismiss(user.Message());
    // The count carries on from the first update, so 2 means one more end. The mark was removed
    // above, so it must come from this second run.
    user.WaitUntil([&] { return ended == 2 && Ran(); });
}

TEST_F(ProgramUpdate, AnInstallerWithoutAValidSignatureIsNeverStarted) {
    // Each case publishes something that must be refused, with a part of the reason shown. In
    // "changed after signing" the maker signed only the first line of the script that is served,
    // so even the right key does not help.
    const struct {
        const char* name;
        std::function<void()> publish;
        const char* why;
        bool signedWell = false;  // so the other workstations are spoken of first
    } cases[] = {
        {"unsigned", [&] { web.files["setup.sh"] = kInstaller; }, "is not signed"},
        {"signed by another", [&] { PublishInstaller(KeyPair().Sign(kInstaller)); }, "is not valid"},
        {"changed after signing", [&] { PublishInstaller(maker.Sign("#!/bin/sh\n")); }, "is not valid"},
        {"not a program",
         [&] {
             web.files["setup.sh"] = "just text";
             web.files["setup.sh.sig"] = maker.Sign("just text");
         },
         "could not be started", true},
        {"outside the folder", [&] { Publish("[update]\nbuild=101\nname=../setup.sh\n"); }, "is not a plain file name"},
    };
    for (const auto& [name, publish, why, signedWell] : cases) {
        SCOPED_TRACE(name);
        // Clears what the previous case served, so that no case passes or fails because of old
        // files. The version file is not restored, so the case that replaces it stands last.
        web.files.erase("setup.sh");
        web.files.erase("setup.sh.sig");
        publish();
        Update();
        // A correct signature lets the update get as far as the warning about the other
        // workstations, and it fails only when the text is to be run. The other cases stop before
        // that warning.
        if (signedWell) {
            user.WaitUntil([&] { return !user.Message().isEmpty(); });
            EXPECT_THAT(user.Message().toStdString(), HasSubstr("Close Kovra Zandor on every other workstation"));
            user.Dismiss(user.Message());
        }
        Told(kNotStarted);
        EXPECT_THAT(user.Text("lInstruct").toStdString(), HasSubstr(why));
        EXPECT_EQ(user.Title(), "Kovra Zandor Web Update") << "the window stays open";
        user.CloseBox();
    }
    EXPECT_FALSE(Ran());
    // This is where "../setup.sh" would lead from the update folder.
    EXPECT_FALSE(QFile::exists(JoinPath(company.Folder(), "setup.sh")));
    EXPECT_EQ(ended, 0);
}

TEST_F(ProgramUpdate, TheBuildAloneDecidesAndFailuresAreTold) {
    // Major 9 is above the running 5, but build 100 equals the running build, so there is nothing
    // to update. The missing minor and release are shown as zeros.
    Publish("[update]\nmajor=9\nbuild=100\n");
    Update();
    Told("Your version of Kovra Zandor is current.");
    EXPECT_EQ(user.Text("lAvailableVersion"), "9.0.0.100");

    web.files.erase("kovra.inf");
    user.Click("bWebUpdate").Answer("Check internet for updates to Kovra Zandor ?", Yes);
    Told("There was an error checking the internet for VQ updates.");
    EXPECT_FALSE(user.Text("lInstruct").isEmpty());

    // Without a name in the version file a default installer name is used. The check therefore
    // succeeds and the download fails, which has a message of its own.
    Publish("[update]\nbuild=101\n");  // its installer, kovraupdate.exe, is not there
    user.Click("bWebUpdate").Answer("Check internet for updates to Kovra Zandor ?", Yes);
    Told("There was an error receiving the VQ update from the internet.");
    EXPECT_TRUE(web.asked.contains("/downloads/kovraupdate.exe"));

    SetUp("Server", "");
    user.Click("bOK");
    EXPECT_NE(user.Title(), "Kovra Zandor Web Update");
    Update();
    // With no server set the reason appears in the window without any wait for a message.
    EXPECT_EQ(user.Text("lInstruct"), "No update server has been set for this installation.");
}

TEST_F(ProgramUpdate, ALocalUpdateNeedsAVersionFileInTheFolder) {
    Options::WebUpdate.Set(false);
    // Even the folder may be missing; that counts as having no update rather than as an error.
    QDir(Folder()).removeRecursively();
    Ask(Windows::KovraUpdate).Click("bLocalUpdate").Answer("Check system for updates to Kovra Zandor ?", Yes);
    EXPECT_EQ(user.Text("lSInstruct"), "There is no update available for comparison.");
    EXPECT_NE(user.Press(Qt::Key_Escape).Title(), "Kovra Zandor Update");
}

TEST_F(ProgramUpdate, TheStatusBarTellsOfANewerBuildOnlyWithAServer) {
    // The notice writes to the pane and the pane sits in the bar, so they are declared in this
    // order and destroyed in the reverse one.
    QStatusBar bar;
    StatusPane pane("spNewUpdate", bar);
    pane.SetText("Checking...");
    UpdateNotice notice(pane, kRunning);
    notice.Start(company, installation);
    // The answer arrives later through the event loop, so the text has to be waited for. The same
    // notice is then started again for each further situation.
    user.WaitUntil([&] { return pane.text() == "A new update is available"; });
    EXPECT_THAT(pane.toolTip().toStdString(), HasSubstr("\"Kovra Zandor Update\""));

    Publish("[update]\nbuild=100\n");
    notice.Start(company, installation);
    user.WaitUntil([&] { return pane.text() == "Your version is up to date"; });

    web.files.erase("kovra.inf");
    notice.Start(company, installation);
    user.WaitUntil([&] { return !user.Message().isEmpty(); });
    EXPECT_TRUE(user.Message().endsWith(" (EC:V)")) << user.Message().toStdString();
    user.Dismiss(user.Message());

    SetUp("Server", "");
    // Forgets the three checks above, so that any entry would come from the last start. That start
    // clears the pane at once, without waiting for an answer.
    web.asked.clear();
    notice.Start(company, installation);
    EXPECT_EQ(pane.text(), "");
    EXPECT_TRUE(web.asked.isEmpty());
}

TEST(UpdateSource, BuildsAndNames) {
    EXPECT_EQ(BuildOf("5.0.3.1234"), 1234);
    // A version without a fourth part counts as build 0, which is newer than no build.
    EXPECT_EQ(BuildOf("5"), 0);
    for (const char* name : {"setup.sh", "kovraupdate.exe"})
        EXPECT_TRUE(IsPlainFileName(name)) << name;
    // Backslashes and drive colons are refused on every platform, although a Unix file name may
    // contain them.
    for (const char* name : {"", "..", "a/b", "..\\b", "c:b", "/etc/x"})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
}

}  // namespace
}  // namespace testing_support
