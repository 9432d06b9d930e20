/*
 * Joins the parts of the main window: it registers the feature windows, arranges the toolbar,
 * gives the menu items their commands and sees to logging on and out. A change of company or user
 * goes through RenewOffice, which makes a new office and calls ShowState to bring the caption,
 * status bar, menus and background up to date. The stored toolbar is read at construction and
 * written after closing. The handlers for showing the window use the company without a test, so
 * one must be open before the window is first shown.
 */
#include "kovra/shell/main_window/main_window.h"

#include <QVBoxLayout>

#include "kovra/common/appearance.h"
#include "kovra/common/dialogs/logon_dialogs.h"
#include "kovra/common/options.h"
#include "kovra/common/user_options.h"
#include "kovra/common/window_keys.h"
#include "kovra/procs/setup/version.h"
#include "kovra/schema/tables.h"
#include "kovra/shell/all_windows.h"
#include "kovra/shell/companies/connection_settings.h"
#include "kovra/shell/main_window/companions.h"
#include "kovra/shell/main_window/toolbar_items.h"
#include "kovra/shell/security/security_setup.h"
#include "kovra/shell/startup/notices.h"
#include "platform/core/registry.h"
#include "platform/forms/look/theme.h"

namespace kovra {
namespace {

constexpr char kLayoutValue[] = "Layout";
constexpr char kItemsValue[] = "Items";  // the toolbar's, as the user arranged them

RegistryKey ToolbarsKey() {
    return RegistryKey(R"(\Software\Kovra\Toolbars\)");
}

}  // namespace

MainWindow::MainWindow(const Installation& installation, const QString& alias)
    : Window("afVQMain", {}), installation_(installation), alias_(alias), server_(ReadRemoteSettings(installation)) {
    RegisterAllWindows(registry_);
    registry_.AddCommand("fRemoteSettings", [this](Office&) { EditRemoteSettings(installation_); });
    // Registered like a window, so that the check can be run by its key. It returns at once, while
    // the count goes on in a thread of its own.
    registry_.Add(Windows::PortalOrderCheck, [this](Office&, const Nothing&) -> std::optional<Nothing> {
        portal_.CheckNow();
        return Nothing{};
    });

    frame_.setWindowFlags(Qt::Widget);
    frame_.setCentralWidget(&host_);
    frame_.setStatusBar(&status_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(&frame_);
    setMinimumSize(760, 430);
    SetPreferredSize(1280, 791);
    KeepStateIn(UserSettings(), objectName());
    ArrangeToolbar();
    AddCommands();
    // Has to follow AddCommands, because the menus enable a plain item only if its command is
    // already there. No company is open yet, so the window starts as logged off.
    ShowState();

    BeforeShow += [this] { FormShow(); };
    AfterShow += [this] { FormAfterShow(); };
    BeforeClose += [this] {
        host_.CloseAll();
        // The feature windows are closed before the backup starts. Guard keeps an error, such as a
        // missing backup program, from leaving this handler.
        if (Options::Backup.Get())
            Guard(StartBackupProgram);
    };
}

MainWindow::~MainWindow() = default;

void MainWindow::ArrangeToolbar() {
    // Qt finds a toolbar in a saved layout by its object name, so changing this name would lose
    // the position that users have stored.
    toolbar_.setObjectName("MainToolbar");
    toolbar_.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_.setIconSize({22, 22});
    toolbar_.setFloatable(false);
    frame_.addToolBar(&toolbar_);

    // The layout is captured here, before the user's own is restored below. Taken any later, it
    // would make the reset return to the user's arrangement and not to the designed one.
    status_.pmClock.Add("pmResetAllToolbars", "Reset All Toolbars", [this, designed = frame_.saveState()] {
        if (!Question("Reset all toolbars ?"))
            return;
        customizer_.SetItems(DesignedToolbar());
        frame_.restoreState(designed);
    });
    // The names are stored as one string with commas between them, so an item's name must not
    // contain a comma.
    if (const QString items = ToolbarsKey().ReadString(kItemsValue); !items.isEmpty())
        customizer_.SetItems(items.split(','));
    // With an empty value restoreState changes nothing, and the designed layout stays.
    frame_.restoreState(QByteArray::fromBase64(ToolbarsKey().ReadString(kLayoutValue).toLatin1()));
    AfterClose += Guarded([this] {
        // The state is binary, and Base64 lets it be kept as a string.
        ToolbarsKey().WriteString(kLayoutValue, frame_.saveState().toBase64());
        ToolbarsKey().WriteString(kItemsValue, customizer_.Items().join(','));
    });
}

void MainWindow::AddCommands() {
    menu_.On("mNewCompany", [this] { NewCompany(); });
    menu_.On("mOpenCompany", [this] { OpenCompany(); });
    menu_.On("mCloseCompany", [this] { CloseCompany(); });
    menu_.On("mExit", [this] { Close(); });

    menu_.On("mBackup", StartBackupProgram);
    menu_.On("mSecuritySetup", [this] { ConfigureSecurity(); });
    menu_.On("mChangePassword", [this] { ChangePassword(company_->User()); });
    menu_.On("mLogon", [this] { Logon(); });
    menu_.On("mLogout", [this] { Logout(); });
    menu_.On("mArchiveData", [this] { CheckArchiving(); });

    menu_.On("mContents", OpenHelpFile);
    menu_.On("mIndex", OpenHelpFile);
    menu_.On("mRemoteSupportVnc", StartRemoteSupport);
    menu_.On("mORVWebSite", [this] { OpenWebSite(installation_); });
    menu_.On("mReadMe", OpenReadMe);
    menu_.On("mAbout", ShowAbout);
}

void MainWindow::FormShow() {
    UserSettings().WriteInteger("StaffSettings", "POFinalisedBy", 0);
    SetDefaultSaveFolder(*company_);
    CheckArchiveFolder();
}

void MainWindow::FormAfterShow() {
    RemindOfInclusivePrices(*company_);
    if (Options::CheckUpdate.Get())
        update_.Start(*company_, installation_);
    else
        update_.Skip();
    portal_.Start();
}

// The portal's orders are counted on a connection of their own.
std::optional<Connection> MainWindow::PortalConnection() const {
    // The monitor asks again before each count, so it follows a change of company, and without a
    // company it skips the count.
    if (!company_)
        return std::nullopt;
    return Connection{company_->Folder(), company_->TablePassword(), server_};
}

// Copes with three states: no company, a company with nobody logged on, and a user logged on. The
// office exists as soon as a company is open, so in the second state the menus have an office and
// the access test decides what is shown.
void MainWindow::ShowState() {
    SetCaption(
        QString("%1 %2  [ Company : %3 ]").arg(kProgramTitle, kProgramVersion, company_ ? company_->Name() : "None"));
    const bool loggedOn = company_ && company_->User().LoggedOn();
    status_.ShowUser(loggedOn ? "User : " + company_->User().UserName() : "Logged Off");
    menu_.PrepareMenuForUser(office_.get());
    if (company_)
        SetBackgroundStyle(*company_, host_);
    else
        host_.SetBackground(CurrentScheme().body);
}

// The windows close before the user is asked, so they stay closed even if the logon is declined.
// In that case the office is kept as it was.
bool MainWindow::Logon() {
    host_.CloseAll();
    // Without the qualifier the name would find this member and not the function that shows the
    // dialog.
    if (!kovra::Logon(company_->User(), "Logon : " + company_->Name()))
        return false;
    RenewOffice();
    return true;
}

// The office is renewed whatever the answer. No windows are closed here; the caller that creates a
// company has already had Adopt close them.
bool MainWindow::LogonAsCreator() {
    const bool accepted = company_->User().LogonAsCreator(installation_.AdministratorPassword());
    RenewOffice();
    return accepted;
}

void MainWindow::Logout() {
    host_.CloseAll();
    // Comes after CloseAll, so that whatever the windows do on closing is still done under the old
    // logon.
    company_->User().Logout();
    RenewOffice();
}

void MainWindow::ConfigureSecurity() {
    Configure(*company_);
    // The user is the same, so the office stays, but the rights may have changed and the menus
    // must follow them.
    ShowState();
}

// Serves as a menu command. Choose opens an entry's window only after its command has returned, so
// a throw here would keep that window closed.
void MainWindow::CheckArchiving() const {
    if (company_->Setting(System.ArchiveDataPath).isEmpty())
        throw UserError("The archive data path has not been set in the system options.");
    if (company_->Setting(System.DatabaseType) != "LIVE")
        throw UserError("You are already in the archive area. Archiving cannot be done here.");
}

}  // namespace kovra
