#pragma once

#include "kovra/shell/startup/startup.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {

// The whole program, from its start-up on, and a user in front of it.
class Program {
public:
    ~Program() { user_.reset(); }

    // Returns at the first dialog.
    Robot& Start(const QStringList& arguments = {}) {
        ended = false;
        return user.Do([this, arguments] {
            window.reset();
            platform::Guard([&] { window = kovra::StartKovra(arguments); });
            ended = !window;
        });
    }

    // In the logon dialog.
    Robot& LogOn(const QString& name = kovra::kAdministratorName, const QString& password = {}) {
        return user.Type("eUserName", name).Type("ePassword", password).Click("Login");
    }

    // Whether the user can get at a menu item, given by its name.
    bool Offers(const QString& item) const {
        const QAction* action = &window->Menus().Item(item);
        const auto* menu = qobject_cast<QMenu*>(action->associatedObjects().front());
        return action->isVisible() && action->isEnabled() && (!menu || Offers(menu->menuAction()->objectName()));
    }

    kovra::Company& OpenCompany() const { return window->CurrentOffice()->Books(); }
    QString Caption() const { return window->windowTitle(); }

    std::unique_ptr<kovra::MainWindow> window;
    bool ended = false;  // without reaching the main window

private:
    std::unique_ptr<Robot> user_ = std::make_unique<Robot>();

public:
    Robot& user = *user_;
};

// A computer on which Kovra has never run.
struct NewWorkstation {
    const UnflushedFiles files;
    const PrivateHome home;
    const platform::FixedClock clock{{platform::Date(2024, 3, 15), platform::Time(10, 0)}};
};

// The program on the small company of CompanyTest, where `company` is another workstation.
class ProgramTest : public CompanyTest, public Program {
protected:
    Robot& StartAndLogOn(const QString& name = kovra::kAdministratorName) { return Start(), LogOn(name); }
};

}  // namespace testing_support
