// The update window. A web update fetches the version file, and when it names a newer build the installer and its
// signature, into the company's update folder; a local update takes what is there. Either starts the installer only
// once its signature has been checked, and then ends the program so that the installer can replace its files.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "kovra/common/kovra_window.h"
#include "kovra/common/options.h"
#include "kovra/schema/tables.h"
#include "kovra/shell/update/update.h"
#include "kovra/shell/update/update_source.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

constexpr int kBeforeEnding = 2000;  // milliseconds for the installer to get going

constexpr char kCurrent[] = "Your version of Kovra Zandor is current.";
constexpr char kNotStarted[] = "There was an error starting the Kovra Zandor update.";
// Builds write beside each other only within limits: an older one makes nothing safe on the disk that a newer one
// relies on, so after a loss of power the commits of both may be gone.
constexpr char kEveryWorkstation[] =
    "Close Kovra Zandor on every other workstation of the company now, and update each of them before any starts "
    "Kovra Zandor again.\n\nA workstation that works on with the older build beside this one can lose what either of "
    "them saves, should the power fail.";

// Writes the checked installer where only this user can reach it, and starts that copy. Empty, or why not.
QString StartCopy(const CheckedInstaller& installer, const QString& name, const QString& folder) {
    // The X's are replaced to make a new folder of its own for each start.
    QTemporaryDir place(JoinPath(QDir::tempPath(), "kovra-update-XXXXXX"));
    if (!place.isValid())
        return place.errorString();
    place.setAutoRemove(false);  // the installer runs on after the program
    QFile copy(place.filePath(name));
    // A short write, as on a full disk, counts as a failure too, so a truncated installer is never
    // started.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(installer.content) != installer.content.size())
        return copy.errorString();
    // Closing writes out what is still buffered, and a file still open for writing may not be
    // allowed to run.
    copy.close();
    copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess starter;
    starter.setProgram(copy.fileName());
    // The copy runs from the temporary folder but has the update folder as its current directory.
    starter.setWorkingDirectory(folder);
    if (!starter.startDetached())
        return starter.errorString();
    return {};
}

// Two routes end in Start. The web one runs through callbacks: WebUpdate, VersionArrived,
// FetchSignature, InstallerArrived. The local one goes there straight from LocalUpdate. Which one
// the window offers is settled by an option when it opens and does not change afterwards.
class KovraUpdate : public KovraWindow {
public:
    KovraUpdate(Office& office, const UpdateSetup& setup)
        : KovraWindow(office, Windows::KovraUpdate.name, "Kovra Zandor Update"),
          setup_(setup),
          source_(UpdateSource::Of(Installation::Current())),
          webUpdate_(Options::WebUpdate.Get()),
          currentBuild_(BuildOf(setup.runningVersion)),
          targetDir_(UpdateFolder(company_)) {
        lCurrentVersion.SetText(setup.runningVersion);
        lSCurrentVersion.SetText(setup.runningVersion);
        lInstruct.setWordWrap(true);
        lSInstruct.setWordWrap(true);
        pages.Add(Page(lAvailableVersion, lCurrentVersion, lInstruct, &pb));
        pages.Add(Page(lSAvailableVersion, lSCurrentVersion, lSInstruct, nullptr));
        spUpdate.setFrameShape(QFrame::StyledPanel);
        Stack{
            Across{pages, Stack{bWebUpdate, bLocalUpdate, Stretch, &bOK}},
            &spUpdate,
        }
            .AttachTo(this);
        SetPreferredSize(368, 264);

        // Both pages are always built, but only one is shown, with the button that belongs to it.
        pages.setCurrentIndex(webUpdate_ ? 0 : 1);
        bWebUpdate.setVisible(webUpdate_);
        bLocalUpdate.setVisible(!webUpdate_);
        if (webUpdate_)
            SetCaption("Kovra Zandor Web Update");
        SetFirstFocus(webUpdate_ ? bWebUpdate : bLocalUpdate);
    }

private:
    LayoutItem Page(Label& available, Label& current, Label& instructions, ProgressBar* progress) {
        Stack page{Form{{"Available Version : ", &available}, {"Current Version : ", &current}},
                   Group{"Instructions", Stack{&instructions, Stretch}}};
        if (progress)
            page.Add(progress);
        return page;
    }

    // The label on the page being shown, so that steps shared by both routes write where the user
    // can see it.
    Label& Instructions() { return webUpdate_ ? lInstruct : lSInstruct; }
    void Instruct(const QString& text) { Instructions().SetText(text); }

    // Every end of the web route passes through here to take the wait cursor away. On the local
    // route there is none, and the reset does nothing.
    void Idle() {
        busy_.reset();
        pb.Reset();
    }

    void WebUpdate() {
        if (!Question("Check internet for updates to Kovra Zandor ?"))
            return;
        if (!source_.IsSet()) {
            Instruct("No update server has been set for this installation.");
            return;
        }
        // Set only after the early returns, which therefore have nothing to undo. The cursor stays
        // through all three downloads.
        busy_.emplace();
        Instruct("Checking for a newer version on the internet now.");
        const QUrl address = source_.AddressOf(kVersionFile);
        spUpdate.SetText(address.toString());
        dlVersion.Start(address, JoinPath(targetDir_, kVersionFile),
                        {.progress = [this](qint64 received, qint64 total) { ShowBytes(received, total); },
                         .done = Guarded([this] { VersionArrived(); }),
                         .failed =
                             [this](const QString& error) {
                                 Failed(error, "There was an error checking the internet for VQ updates.");
                             }});
    }

    void VersionArrived() {
        pb.Reset();
        version_ = ReadVersionFile(targetDir_);
        lAvailableVersion.SetText(version_.Text());
        // An equal build counts as current: running 1240 against a published 1240 stops here, and
        // 1239 goes on to download.
        if (currentBuild_ >= version_.build)
            return Current();
        // CheckInstaller is called only for its wording here. It refuses such a name before it
        // opens any file.
        if (!IsPlainFileName(version_.name))  // nothing is written outside the update folder
            return Refuse(CheckInstaller(targetDir_, version_.name, source_.publicKey).refusal);
        Instruct("A newer version is available for download. Downloading now.");
        const QUrl address = source_.AddressOf(version_.name);
        spUpdate.SetText(address.toString());
        // Timed from here, so that the estimate leaves out the fetching of the version file.
        since_.start();
        dlUpdate.Start(address, JoinPath(targetDir_, version_.name),
                       {.progress = [this](qint64 received, qint64 total) { ShowInstallerBytes(received, total); },
                        .done = [this] { FetchSignature(); },
                        .failed =
                            [this](const QString& error) {
                                Failed(error, "There was an error receiving the VQ update from the internet.");
                            }});
    }

    // A signature that cannot be fetched leaves the installer unsigned, which the check then refuses.
    void FetchSignature() {
        const QString signature = JoinPath(targetDir_, version_.name + ".sig");
        // Otherwise a failed fetch could leave the signature of an earlier installer beside the
        // new one.
        QFile::remove(signature);
        dlUpdate.Start(source_.AddressOf(version_.name + ".sig"), signature,
                       {.done = Guarded([this] { InstallerArrived(); }),
                        .failed = [this](const QString&) { Guard([this] { InstallerArrived(); }); }});
    }

    // The date is stored before the check, so it records that an installer was downloaded, not
    // that it was started.
    void InstallerArrived() {
        Idle();
        company_.ChangeSettings(System, {{System.LastWebUpdate, Today()}});
        Start();
    }

    void LocalUpdate() {
        if (!Question("Check system for updates to Kovra Zandor ?"))
            return;
        version_ = ReadVersionFile(targetDir_);
        // A missing version file reads as all zeros, which is told apart from a version that is
        // merely not newer.
        if (version_.IsEmpty())
            return Instruct("There is no update available for comparison.");
        lSAvailableVersion.SetText(version_.Text());
        if (currentBuild_ < version_.build)
            Start();
        else
            Current();
    }

    // Starts the installer once it has passed the check. Whatever fails is said in the window, which stays open.
    void Start() {
        // The content is held in memory from here on. The message below may stay open for long,
        // and what changes in the shared folder meanwhile does not affect what is started.
        const CheckedInstaller installer = CheckInstaller(targetDir_, version_.name, source_.publicKey);
        if (!installer.refusal.isEmpty())
            return Refuse(installer.refusal);
        Information(kEveryWorkstation);
        if (const QString error = StartCopy(installer, version_.name, targetDir_); !error.isEmpty())
            return Refuse("The installer " + version_.name + " could not be started: " + error);
        Instruct(
            "The update has started. Kovra Zandor closes now, so that it can be brought up to date. Update every "
            "other workstation before any starts Kovra Zandor again.");
        // The window stays open for two more seconds, in which a second click must not start
        // another installer.
        bWebUpdate.setEnabled(false);
        bLocalUpdate.setEnabled(false);
        // Tied to this window, so the timer does not fire into it once it has been destroyed.
        QTimer::singleShot(kBeforeEnding, this, [this] {
            Close();
            if (setup_.endProgram)
                setup_.endProgram();
        });
    }

    // The exact reason goes into the window, where it stays readable, and the message box gives
    // the general one. Idle comes first, so the wait cursor is gone before the box opens.
    void Refuse(const QString& why) {
        Idle();
        spUpdate.SetText({});
        Instruct(why);
        Information(kNotStarted);
    }

    void Current() {
        Idle();
        spUpdate.SetText({});
        Instruct(kCurrent);
        Information(kCurrent);
    }

    // Here the window shows the download's own error, and the box says which step failed.
    void Failed(const QString& error, const QString& message) {
        Idle();
        spUpdate.SetText({});
        Instruct(error);
        Information(message);
    }

    void ShowBytes(qint64 received, qint64 total) {
        // Counted in kilobytes to fit an int: 2,048,000 bytes give a range of 0 to 2001. An
        // unknown total counts as 1 byte, and the added 1 keeps the maximum above 0.
        pb.setRange(0, static_cast<int>(std::max<qint64>(total, 1) / 1024 + 1));
        pb.setValue(static_cast<int>(received / 1024));
    }

    void ShowInstallerBytes(qint64 received, qint64 total) {
        ShowBytes(received, total);
        // Without a known size there is nothing to estimate, so the earlier instruction stays.
        if (total <= 0)
            return;
        const double minutes = static_cast<double>(since_.elapsed()) / 60000;
        // Assumes the average speed so far: 10 of 40 MB in 2 minutes leaves 2 * 30 / 10 = 6
        // minutes. Before the first byte it gives 0 rather than divide by zero.
        const double remaining = received > 0 ? minutes * static_cast<double>(total - received) / received : 0;
        Instruct(QString("%1 of %2 Kb processed\nElapsed: %3 min, Remaining: %4 min")
                     .arg(FormatNumber(received / 1024.0, 2), FormatNumber(total / 1024.0, 2), FormatNumber(minutes, 2),
                          FormatNumber(remaining, 2)));
    }

    // The settings are read once when the window opens, so a change to them counts from the next
    // opening.
    const UpdateSetup setup_;
    const UpdateSource source_;
    const bool webUpdate_;
    const int currentBuild_;
    const QString targetDir_;
    PublishedVersion version_;
    // Holds the wait cursor from the start of a web update until Idle.
    std::optional<WaitCursor> busy_;
    QElapsedTimer since_;

    Pages pages{"pcUpdate"};
    Label lAvailableVersion{"lAvailableVersion"};
    Label lCurrentVersion{"lCurrentVersion"};
    Label lInstruct{"lInstruct",
                    "Click on the update button to check if any updated files are available for download."};
    ProgressBar pb{"pb"};
    Label lSAvailableVersion{"lSAvailableVersion"};
    Label lSCurrentVersion{"lSCurrentVersion"};
    Label lSInstruct{"lSInstruct", "Click on the update button to check if an update is available."};
    Label spUpdate{"spUpdate"};
    Button bWebUpdate{"bWebUpdate", "&Update", [this] { WebUpdate(); }};
    Button bLocalUpdate{"bLocalUpdate", "&Update", [this] { LocalUpdate(); }};
    Button bOK{"bOK", "&Close", [this] { Close(); }};
    // Declared after the labels and the bar, and so destroyed before them, since their callbacks
    // write to those controls.
    platform::Download dlVersion;
    // Fetches the installer and then, from its own completion, the signature.
    platform::Download dlUpdate;
};

}  // namespace

// The setup is copied into the registered function, because the window is opened long after this
// returns. Each opening builds a new window, which lives until its modal run ends.
void RegisterUpdateWindow(WindowRegistry& registry, UpdateSetup setup) {
    if (!setup.endProgram) {
        // As Exit does: the main window's closing ends the program.
        setup.endProgram = [] {
            // The main window is found by its object name, so this text must match the name it is
            // given there.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->objectName() == "afVQMain")
                    top->close();
            }
        };
    }
    registry.Add(Windows::KovraUpdate, [setup](Office& office, const Nothing&) -> std::optional<Nothing> {
        KovraUpdate(office, setup).ShowModal();
        return Nothing{};
    });
}

}  // namespace kovra
