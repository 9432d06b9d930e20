/*
 * Drives the logon, password and rights dialogs as a user would and then checks what they left in
 * the company. Holds does the checking with a Login of its own on `company`, apart from the
 * running program's session, so it sees what was really stored. The supervisor's password is kept
 * in the installation's ini file, so a test that logs on as Supervisor sets it there first.
 */
#include "kovra/common/dialogs/logon_dialogs.h"
#include "platform/core/paths.h"
#include "platform/core/secrets.h"
#include "program_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;
using testing::ElementsAre;

class Security : public ProgramTest {
protected:
    void SetSupervisorPassword(const QString& password) {
        IniFile(JoinPath(installation.HomeFolder(), "KovraInstallation.ini"))
            .WriteString("Passwords", "Supervisor", StoredPassword(password));
    }

    Robot& OpenSetup() { return user.Menu("System/Security/Security Setup"); }

    // False can mean a refused logon as well as a missing right, so an expected false proves most
    // where the same name and password have been accepted before.
    bool Holds(const QString& name, const QString& password, const Right& right) {
        Login login(company);
        return login.Logon(name, password) == LogonResult::Accepted && login.TestAccess(right);
    }
};

TEST_F(Security, TheLogonStaysUntilItSucceedsOrIsGivenUp) {
    const int clerk = AddUserWithout(company, "Clerk", {});
    // Written straight to the table as plain text, the password must still be accepted, and the
    // successful logon must replace it with a hash.
    company.Find(Users, {clerk}).Update({{Users.User_Password, "Plain"}});

    // Return in the name box only moves on to the password. The second Return submits, and the
    // refusal puts the focus back on the name.
    EXPECT_EQ(Start().Keys("Nobody").Press(Qt::Key_Return).Screenshot("logon").Focused(), "ePassword");
    EXPECT_EQ(user.Press(Qt::Key_Return).Dismiss("Invalid username or password").Focused(), "eUserName");
    LogOn("Supervisor").Dismiss("Invalid username or password");
    LogOn("Clerk", "wrong").Dismiss("Invalid username or password.");
    // Neither the name nor the password is case-sensitive here: "clerk" and "PLAIN" match the
    // stored "Clerk" and "Plain".
    EXPECT_EQ(LogOn("clerk", "PLAIN").Text("spUser"), "User : Clerk");
    EXPECT_TRUE(IsPasswordHash(company.Lookup(Users.User_Password, {clerk})));

    company.Find(Users, {clerk}).Update({{Users.User_Enabled, false}});
    Start();
    // A wrong password leaves the dialog open for another try, but a disabled account ends the
    // program even though the password is right.
    LogOn("Clerk", "plain").Dismiss("User account has been disabled.");
    EXPECT_TRUE(ended);
}

TEST_F(Security, CancelGrantsNothingEvenWithTheSupervisorsPasswordTyped) {
    SetSupervisorPassword("master");
    // Without the logout the administrator's rights would still be in force, and the check after
    // Cancel would prove nothing.
    StartAndLogOn().Menu("System/Security/Logout").Menu("System/Security/Logon");
    user.Type("eUserName", "supervisor").Type("ePassword", "master").Click("Cancel");
    EXPECT_FALSE(OpenCompany().TestAccess(Rights.Orders));

    user.Menu("System/Security/Logon");
    EXPECT_EQ(LogOn("supervisor", "master").Text("spUser"), "User : Supervisor");
    EXPECT_TRUE(OpenCompany().TestAccess(Rights.Orders));
}

TEST_F(Security, APasswordIsChangedAndAskedForAgain) {
    // The administrator starts with an empty password, so "guess" is wrong and the empty text
    // below is right. The mismatch of "tiles" and "Tiles" is there from the start but is reported
    // only once the current password is accepted. That comparison respects case, unlike the logon.
    StartAndLogOn().Menu("System/Security/Change Password").Fill("Current Password", "guess");
    user.Fill("New Password", "tiles").Type("Verify Password", "Tiles").Screenshot("change-password").Click("OK");
    user.Dismiss("Current password is invalid.").Fill("Current Password", "").Click("OK");
    user.Dismiss("Passwords do not match.").Fill("Verify Password", "tiles").Click("OK");
    EXPECT_TRUE(Holds("Manager", "tiles", Rights.Orders));

    bool confirmed = false;
    // Do comes back while the dialog is still open, so `confirmed` is assigned only when the
    // dialog closes. It must outlive the dialog, since it is captured by reference.
    user.Do([&] { confirmed = ConfirmPassword(OpenCompany().User()); }).Type("ePassword", "no").Click("OK");
    EXPECT_TRUE(user.Screenshot("confirm-password").Visible("lErrorMsg"));
    EXPECT_FALSE(user.Type("ePassword", "tiles").Visible("lErrorMsg"));
    user.Click("OK");
    EXPECT_TRUE(confirmed);
}

TEST_F(Security, UsersGetRightsDirectlyAndThroughGroups) {
    StartAndLogOn();
    OpenSetup().Click("sbAddGroup").Fill("Group Name", "Counter").Choose("lbComplete", Rights.Orders.name);
    // Cancel does not take the group back: Counter and its Orders right are relied on below.
    user.Click("sbAddOne").Screenshot("group").Click("Cancel");

    user.Click("sbAddUser").Click("OK").Dismiss("Name field is Required.");
    user.Fill("eName", "MANAGER").Click("OK").Dismiss("There is already a user with this name.");
    // Another stores Ann and keeps the dialog open for the next user, so one visit creates both
    // Ann and Bo.
    user.Fill("eName", "Ann")
        .Screenshot("user")
        .Click("Another")
        .Fill("eName", "Bo")
        .Fill("ePassword", "pw")
        .Click("OK");
    // The second click on the same group must add nothing, which is why "(Counter)" is expected
    // just once. The brackets mark a group among the single rights.
    user.Choose("lbGroups", "Counter").Click("sbAddAccess").Click("sbAddAccess");
    user.Choose("pcLists", "Constants").Choose("lbConstants", Rights.TaxCodes.name).Click("sbAddAccess");
    EXPECT_THAT(user.Screenshot("security").Items("lbUsrAccess"), ElementsAre("(Counter)", Rights.TaxCodes.name));
    EXPECT_FALSE(user.Visible("sbAccAdd"));

    user.Click("sbEditUser").Check("cbAdmin").Click("OK");  // an empty password box keeps the password
    // Orders reaches Bo through Counter and TaxCodes directly. Being an administrator brings no
    // further rights by itself, as the refused Estimates shows.
    EXPECT_TRUE(Holds("Bo", "pw", Rights.Orders) && Holds("Bo", "pw", Rights.TaxCodes));
    EXPECT_FALSE(Holds("Bo", "pw", Rights.Estimates) || Holds("Ann", "", Rights.Orders));

    // Deleting the group also removes it from its members, so Bo loses Orders here and keeps
    // TaxCodes until it is deleted by itself.
    user.Choose("pcLists", "Groups").Choose("lbGroups", "Counter").Click("sbDelGroup");
    EXPECT_THAT(user.Answer("Confirm deletion of Counter", Yes).Items("lbUsrAccess"),
                ElementsAre(Rights.TaxCodes.name));
    user.Choose("lbUsrAccess", Rights.TaxCodes.name).Click("sbDelAccess");
    EXPECT_FALSE(Holds("Bo", "pw", Rights.Orders) || Holds("Bo", "pw", Rights.TaxCodes));

    user.Click("sbDelUser").Answer("Confirm deletion of Bo", Yes);
    EXPECT_THAT(user.Items("dblkUserName"), ElementsAre("Ann", "Manager"));
}

TEST_F(Security, OnlyTheSupervisorChangesTheRightsThemselves) {
    SetSupervisorPassword("master");
    AddUserWithout(company, "Clerk", {});
    StartAndLogOn("Clerk");
    // The menu command opens nothing for Clerk, so the main window stays in front.
    EXPECT_EQ(OpenSetup().FrontWindow(), window.get());

    user.Menu("System/Security/Logon");
    LogOn("Supervisor", "master");
    OpenSetup().Choose("pcLists", "Constants").Click("sbAccAdd").Type("eValue", Rights.Orders.name).Click("OK");
    user.Dismiss("Duplicate Access Constant, Add Failed.").Choose("lbConstants", Rights.Orders.name).Click("sbAccEdit");
    // The constant is renamed before it is deleted. Both Clerk and Manager, the administrator,
    // then lose the right to Orders, because nothing is left that grants it.
    user.Type("eValue", "Selling").Click("OK").Choose("lbConstants", "Selling").Click("sbAccDel");
    user.Answer("Confirm deletion of Selling", Yes);
    EXPECT_FALSE(Holds("Clerk", "", Rights.Orders) || Holds("Manager", "", Rights.Orders));
}

}  // namespace
}  // namespace testing_support
