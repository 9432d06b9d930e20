#pragma once

#include <QMainWindow>
#include <QToolBar>

#include "kovra/common/dialogs/window_prompts.h"
#include "kovra/procs/setup/installation.h"
#include "kovra/shell/main_window/main_menu.h"
#include "kovra/shell/main_window/portal_monitor.h"
#include "kovra/shell/main_window/status_bar.h"
#include "kovra/shell/main_window/toolbar_customizer.h"
#include "kovra/shell/update/update.h"
#include "platform/forms/window/window_host.h"

namespace kovra {

// The program's main window, which holds the open company and every feature's windows. No window outlives the logon
// under which it was opened, and no logon outlives its company.
class MainWindow : public Window {
public:
    // `alias` is where the folder of the company in use is kept.
    MainWindow(const Installation& installation, const QString& alias);
    ~MainWindow() override;

    // Opens the company of the alias, or else one that the user chooses. False when the user declines to.
    bool OpenFirstCompany();
    // These are false when nobody has logged on.
    bool Logon();
    bool LogonAsCreator();

    Office* CurrentOffice() const { return office_.get(); }  // null while no company is open
    const MainMenu& Menus() const { return menu_; }

private:
    void AddCommands();
    void ArrangeToolbar();
    void FormShow();
    void FormAfterShow();
    void ShowState();

    void Logout();
    void ConfigureSecurity();
    void CheckArchiving() const;
    std::optional<Connection> PortalConnection() const;

    // main_window_companies.cpp
    std::unique_ptr<Company> Connect(const QString& folder);
    void Adopt(std::unique_ptr<Company> company);
    void OpenCompany();
    void NewCompany();
    void OpenExistingCompany(const ListedCompany& listed);
    void CreateNewCompany(const ListedCompany& listed);
    void CloseCompany();
    void CheckArchiveFolder() const;
    void RenewOffice();

    const Installation installation_;
    const QString alias_;
    std::optional<RemoteServer> server_;
    WindowPrompts prompts_;
    WindowRegistry registry_;
    std::unique_ptr<Company> company_;
    std::unique_ptr<Office> office_;

    // After the office, so that the windows go before it.
    QMainWindow frame_;
    QToolBar toolbar_{"Main Toolbar"};
    StatusBar status_;
    PortalMonitor portal_{status_.spWebOrders, *this, [this] { return PortalConnection(); }};
    UpdateNotice update_{status_.spNewUpdate};
    WindowHost host_;
    MainMenu menu_{*frame_.menuBar(), toolbar_, host_};
    ToolbarCustomizer customizer_{toolbar_, menu_};
};

}  // namespace kovra
