#pragma once

#include "kovra/common/dialogs/window_prompts.h"
#include "kovra/common/office.h"
#include "kovra/common/window_keys.h"
#include "platform/forms/window/window_host.h"
#include "tests/support/company/company_fixture.h"
#include "tests/support/robot/robot.h"

namespace testing_support {

// Made before the company, which is given it.
struct MessageBoxes {
    kovra::WindowPrompts messageBoxes;
};

// The small company of CompanyTest with an empty main window over it, and a user in front of that. Rules reach the
// user through message boxes. A feature's fixture adds its windows:
//
//     class OrderTest : public OfficeTest {
//     protected:
//         OrderTest() { RegisterSalesWindows(registry); }
//     };
//
//     Run("fOrder").Fill("eDebtorId", "Acme").Click("bFinalise");
//
// A window of another feature is stood in for by a function: registry.Add(Windows::CustomerSearch, [](...) { ... }).
class OfficeTest : private MessageBoxes, public CompanyTest {
protected:
    OfficeTest();
    ~OfficeTest() override;

    // Opens a window of either kind as its menu item does.
    Robot& Run(const QString& name);

    template <typename Args>
    Robot& Open(kovra::ChildKey<Args> key, const std::type_identity_t<Args>& args = {}) {
        return user.Do([this, key, args] { office.Open(key, args); });
    }

    // Opens a dialog. What it gives is in `result` once the user has closed it.
    template <typename Args, typename Result>
    Robot& Ask(kovra::DialogKey<Args, Result> key, const std::type_identity_t<Args>& args,
               std::optional<Result>& result) {
        return user.Do([this, key, args, &result] { result = office.Ask(key, args); });
    }
    template <typename Args, typename Result>
    Robot& Ask(kovra::DialogKey<Args, Result> key, const std::type_identity_t<Args>& args = {}) {
        return user.Do([this, key, args] { office.Ask(key, args); });
    }

    // Logs on a new user who holds every right but these.
    void LogOnWithout(std::initializer_list<kovra::Right> withheld);

private:
    // Held apart so that the user, and then the windows, can go before the office.
    std::unique_ptr<platform::WindowHost> host_ = std::make_unique<platform::WindowHost>();
    std::unique_ptr<QWidget> mainWindow_ = std::make_unique<QWidget>();
    std::unique_ptr<Robot> user_ = std::make_unique<Robot>();
    int clerks_ = 0;

protected:
    kovra::WindowRegistry registry;
    platform::WindowHost& host = *host_;
    kovra::Office office{company, host, registry};
    Robot& user = *user_;
};

// Adds an enabled user without a password who holds every right but these, and gives the id.
int AddUserWithout(kovra::Company& company, const QString& name, std::initializer_list<kovra::Right> withheld);

}  // namespace testing_support
