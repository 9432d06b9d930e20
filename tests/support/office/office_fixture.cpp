/*
 * Builds the screen that office tests work on: the window host fills a bare main window, which is
 * shown through the robot. Run passes through the robot too, and LogOnWithout changes which user
 * the company sees.
 */
#include "tests/support/office/office_fixture.h"

#include <QVBoxLayout>

namespace testing_support {

using namespace kovra;

namespace {

// What is left of a 1366 x 768 screen under a title bar, menus and a toolbar, and over a status bar.
constexpr QSize kClientArea{1366, 640};

}  // namespace

OfficeTest::OfficeTest() : CompanyTest(&messageBoxes) {
    auto* layout = new QVBoxLayout(mainWindow_.get());
    layout->setContentsMargins({});
    layout->addWidget(&host);
    mainWindow_->resize(kClientArea);
    user.Do([this] { mainWindow_->show(); });
}

OfficeTest::~OfficeTest() {
    // Left to the members' own order, both would outlive the office, which is declared after them.
    // The host must also go before the main window: the layout made it a child, and a parent
    // deletes its remaining children, which would destroy the host twice.
    user_.reset();
    host_.reset();
}

Robot& OfficeTest::Run(const QString& name) {
    return user.Do([this, name] { office.Run(name); });
}

void OfficeTest::LogOnWithout(std::initializer_list<Right> withheld) {
    // The counter gives each call in a test a new name: "Clerk 1", then "Clerk 2".
    const QString name = "Clerk " + QString::number(++clerks_);
    AddUserWithout(company, name, withheld);
    ASSERT_EQ(company.User().Logon(name, ""), LogonResult::Accepted);
}

int AddUserWithout(Company& company, const QString& name, std::initializer_list<Right> withheld) {
    Transaction transaction(company);
    const int id = company.Insert(Users, {{Users.User_Name, name}, {Users.User_Enabled, true}}).Get(Users.User_ID);
    for (const Right& right : AllRights()) {
        if (std::ranges::count(withheld, right.id, &Right::id) == 0)
            company.Insert(UserAcc,
                           {{UserAcc.User_ID, id}, {UserAcc.Access_ID, right.id}, {UserAcc.Type, UserAcc.kRight}});
    }
    transaction.Commit();
    return id;
}

}  // namespace testing_support
