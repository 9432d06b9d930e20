/*
 * Follows the program from launch to the main window: the first run on an empty computer, joining
 * an existing home folder, naming a company on the command line, and the price reminder. FirstRun
 * begins without any company, while the ProgramTest cases begin with the fixture's. These run the
 * start-up code inside the test, where `ended` tells a start that was given up from one that
 * reached the main window. The last test launches the real executable as separate processes.
 */
#include <QDir>
#include <QProcess>

#include "kovra/procs/setup/aliases.h"
#include "kovra/procs/setup/create_company.h"
#include "kovra/shell/startup/single_instance.h"
#include "platform/core/paths.h"
#include "program_fixture.h"
#include "tests/support/files/locations.h"

namespace testing_support {
namespace {

using namespace kovra;

// The order of the bases matters: the private home and the fixed clock exist before Program does
// and are removed only after its window is gone.
class FirstRun : public testing::Test, private NewWorkstation, public Program {
protected:
    Robot& Describe(const QString& name) {
        return user.Fill("Company Name", name).Fill("Administrator Password", "sesame").Fill("eVerify", "sesame");
    }
};

TEST_F(FirstRun, ANewcomerReachesTheMainWindowAndCanSaveTheOptions) {
    Start().Click("OK").Dismiss("You must enter a company name.");
    user.Fill("Company Name", "Tile Barn").Click("OK").Dismiss("An administrator password must be entered.");
    Describe("Tile Barn").Choose("eMonth", "February").Screenshot("first-run").Click("OK");

    EXPECT_EQ(user.Title(), "Kovra Zandor 5.0  [ Company : Tile Barn ]");
    EXPECT_EQ(user.Text("spUser"), "User : Manager");
    // February was chosen while the clock stands in March, so 2 can only come from the dialog.
    EXPECT_EQ(OpenCompany().Setting(System.CredCurrMonth), 2);
    EXPECT_EQ(OpenCompany().Setting(SysNexts.NextSLRef), 1);
    user.Menu("System/Options").Fill("eHandlingFee", "2.5").Click("OK");
    EXPECT_EQ(user.Message(), "");
    EXPECT_EQ(OpenCompany().Setting(System.HandlingFee), 2.5);
    // The file is put into lower case first, so the password would be found in whatever case it
    // had been written.
    EXPECT_FALSE(ReadWholeFile(JoinPath(DataFolder(), "KovraInstallation.ini")).toLower().contains("sesame"));

    Start();
    LogOn().Dismiss("Invalid username or password.");
    LogOn("manager", "SESAME");
    EXPECT_TRUE(Offers("mManCodes"));
}

TEST_F(FirstRun, CancelOrAFailureLeavesNothingBehind) {
    Start();
    Describe("../Elsewhere")
        .Click("OK")
        .Dismiss("A company name must be fit to name a folder. It cannot contain / or \\.");

    // The list of companies has no room for this path, which shows only after all the tables have been made.
    user.Fill("Home Folder", JoinPath(DataFolder(), QString(240, 'x')));
    Describe("Tile Barn").Click("OK").Dismiss("The path of the company's folder is too long.").Click("Cancel");

    EXPECT_TRUE(ended);
    // The data folder itself must be gone, along with the long path and the tables made beneath
    // it.
    EXPECT_FALSE(QDir(DataFolder()).exists());
    EXPECT_EQ(DOVuduAlias(kHomeAlias) + DOVuduAlias(kCompanyAlias), "");
}

TEST_F(ProgramTest, ASecondWorkstationJoinsAHomeFolder) {
    // Gives this workstation an empty home of its own, so the program asks how to begin although
    // the fixture's installation already exists.
    const PrivateHome second;
    Start().Choose("rgKind", "Use an existing home folder").Click("OK");
    user.Dismiss("This folder is not a Kovra Zandor home folder, or you may not read it.");
    user.Fill("Home Folder", installation.HomeFolder()).Click("OK");
    LogOn();
    EXPECT_EQ(OpenCompany().Folder(), companyFolder);
}

TEST_F(ProgramTest, AnAliasOnTheCommandLineNamesTheCompanyAndALostOneIsAskedFor) {
    const QString shop = JoinPath(installation.HomeFolder(), "Shop");
    CreateCompany(installation.ConnectionTo(shop), {"Shop"});
    SetAlias("Other", shop);
    EXPECT_EQ(Start({"-alias=Other"}).Title(), "Logon : Shop");
    user.Click("Cancel");

    // The alias now points to a folder that is gone. Choosing the live company must open it and
    // also point the alias there, as the last line checks.
    QDir(shop).removeRecursively();
    Start({"/ALIAS=Other"}).Dismiss("The folder does not appear to contain Kovra Zandor data files.").Click("bLive");
    EXPECT_EQ(user.Title(), "Logon : Test Company");
    EXPECT_EQ(DOVuduAlias("Other"), companyFolder);
}

TEST_F(ProgramTest, InclusivePricesAreRemindedOfForTenDays) {
    company.ChangeSettings(System, {{System.SystemIsIncGST, true}});
    // The 25th is ten days after the 15th and still brings the reminder; the 26th goes straight on
    // to the main window.
    for (const auto& [day, reminded] : {std::pair(15, true), {25, true}, {26, false}}) {
        const FixedClock later({Date(2024, 3, day), Time(9, 0)});
        ASSERT_EQ(StartAndLogOn().Title() == "Information Splash Screen", reminded) << day;
        if (reminded)
            user.Screenshot("reminder").Click("Close");
    }
}

// Of the program's front window, once it answers; empty if it never does.
QString TitleOfRunningProgram(QProcess& program) {
    // Each round waits up to 100 ms for the program to exit, so 600 rounds allow about a minute. A
    // program that exits ends the loop at once.
    for (int attempt = 0; attempt < 600 && !program.waitForFinished(100); ++attempt) {
        if (const QString title = ActivatePrevInstance().value_or(QString()); !title.isEmpty())
            return title;
    }
    return {};
}

TEST(RealProgram, ReachesTheLogonAndASecondStartEndsAtOnce) {
    // Declared before the processes, the installation is there when they start and is removed only
    // after both are gone.
    const TestInstallation installation;
    const QString path = ProgramPath("Kovra").c_str();
    QProcess first;
    first.start(path, {"-platform", "offscreen"});
    EXPECT_EQ(TitleOfRunningProgram(first), "Logon : Test Company") << first.readAllStandardError().toStdString();

    QProcess second;
    second.start(path, {"-platform", "offscreen"});
    EXPECT_TRUE(second.waitForFinished());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The first program is waiting at its logon and would not end by itself.
    first.kill();
    first.waitForFinished();
}

}  // namespace
}  // namespace testing_support
