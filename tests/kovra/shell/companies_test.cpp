/*
 * Creates, opens, switches and closes companies through the menus, then checks which company, user
 * and menus the program is left with and what the list of companies in the home folder says. Each
 * test starts the program and logs on to the fixture's company; `user` then works the windows, and
 * `installation` gives the home folder and the list. OpenCompany() is whatever the program has
 * open at that moment, which is no longer the fixture's `company` once another has been opened.
 * Existing companies with users are entered through a further logon, so LogOn has to come before
 * the checks that follow.
 */
#include <QDir>
#include <QFileInfo>
#include <filesystem>

#include "kovra/procs/setup/aliases.h"
#include "kovra/procs/setup/create_company.h"
#include "kovra/schema/company_list_table.h"
#include "platform/core/ini_file.h"
#include "platform/core/paths.h"
#include "program_fixture.h"
#include "tests/support/files/temp_folder.h"

namespace testing_support {
namespace {

using namespace kovra;
using testing::ElementsAre;

constexpr char kNoCompany[] = "The folder does not appear to contain Kovra Zandor data files.";

class Companies : public ProgramTest {
protected:
    // Gives a path only and makes nothing on disk: a test that needs the folder, or the parent of
    // a folder to be renamed, creates it first.
    QString InHome(const QString& name) const { return JoinPath(installation.HomeFolder(), name); }

    // The name becomes a folder beneath the home folder, so "Shop" stands for InHome("Shop").
    // Whatever the program says after OK is left showing, for the caller to dismiss or answer.
    Robot& AskForNew(const QString& name) {
        return user.Menu("File/New Company").AnswerPath(installation.HomeFolder()).Type("eName", name).Click("OK");
    }
};

TEST_F(Companies, ANewOneIsMadeListedAndOpened) {
    // The list of manufacturers is left open on purpose of the later title check: the main window
    // must be in front once the new company is open.
    StartAndLogOn().Menu("Lists/Manufacturers");
    AskForNew("..").Dismiss("A company name must be fit to name a folder. It cannot contain / or \\.");
    // The refusal leaves the dialog open, so the second name is typed into the same field without
    // going through the menu again.
    user.Type("eName", "Shop").Click("OK").Dismiss("The new company data files have been successfully created.");

    EXPECT_EQ(user.Title(), "Kovra Zandor 5.0  [ Company : Shop ]");
    EXPECT_TRUE(Offers("mManCodes"));
    EXPECT_EQ(DOVuduAlias(kCompanyAlias), InHome("Shop"));
    EXPECT_THAT(user.Menu("File/Open Company").Screenshot("open-company").Items("lbCompanies"),
                ElementsAre("Shop", "Test Company"));
}

TEST_F(Companies, AFailedCreationLeavesTheUserAndTheCompanyAsTheyWere) {
    AddUserWithout(company, "Clerk", {Rights.TaxCodes});
    // A single name of 240 characters can still be made as a folder, being under the usual limit
    // of 255, but together with the home folder before it and the company's name after it the path
    // becomes too long for a company.
    const QString deep = InHome(QString(240, 'x'));
    EnsureFolder(deep);
    StartAndLogOn("Clerk").Menu("File/New Company").AnswerPath(deep).Type("eName", "Shop").Click("OK");
    user.Dismiss("There was an error creating the new company data files.");
    user.Dismiss("The path of the company's folder is too long.");

    // The failed attempt must leave nothing behind in the chosen folder, and the first company
    // must still be open under the same user, with no new logon.
    EXPECT_TRUE(QDir(deep).isEmpty());
    EXPECT_EQ(OpenCompany().Folder(), companyFolder);
    EXPECT_EQ(OpenCompany().User().UserName(), "Clerk");
}

TEST_F(Companies, AnExistingFolderIsOpenedOnlyIfItHoldsACompany) {
    const QString question = "This folder already exists. Would you like to try opening an existing company ?";
    EnsureFolder(InHome("Shop"));
    StartAndLogOn();
    // The folder exists but is empty, so the answer Yes leads to a refusal. Once a company has
    // been made in it, the same answers open it.
    AskForNew("Shop").Answer(question, Yes).Dismiss(kNoCompany);

    CreateCompany(installation.ConnectionTo(InHome("Shop")), {"Shop"});
    AskForNew("Shop").Answer(question, Yes);
    LogOn().Dismiss("The existing company data files have been successfully opened.");
    // The fixture's company and Shop: opening an existing folder also puts it in the list, without
    // a second row for it.
    EXPECT_EQ(installation.Companies().size(), 2u);
}

TEST_F(Companies, NeitherTheUserNorAWindowIsCarriedIntoAnother) {
    CreateCompany(installation.ConnectionTo(InHome("Shop")), {"Shop"});
    StartAndLogOn().Menu("Lists/Manufacturers").Menu("File/Open Company");
    user.Click("Browse").AnswerPath(installation.HomeFolder()).Dismiss(kNoCompany);
    user.Click("Browse").AnswerPath(InHome("Shop"));
    // The refused folder left the dialog open for a second Browse. Accepting a folder with a
    // company goes straight to that company's logon.
    EXPECT_EQ(user.Title(), "Logon : Shop");

    // Cancelling the logon does not return to the former company. Shop stays open with nobody
    // logged on, so rights held a moment ago in the other company count for nothing and the menus
    // that need them disappear.
    user.Click("Cancel");
    EXPECT_EQ(user.Title(), "Kovra Zandor 5.0  [ Company : Shop ]");
    EXPECT_FALSE(OpenCompany().TestAccess(Rights.Manufacturers));
    EXPECT_FALSE(Offers("mManCodes"));
}

// A copy of a company made by an earlier version lacks the tables that came later. It is not opened, and the user is
// told, naming them, that KovraDB makes them, as the restore of such a copy says.
TEST_F(Companies, ACompanyOfAnEarlierLayoutIsRefusedNamingTheTablesThatKovraDbMakes) {
    const QString earlier = InHome("Earlier");
    CreateCompany(installation.ConnectionTo(earlier), {"Earlier"});
    // Removing the files of two tables stands for a layout that never had them. The name filters
    // of QDir ignore case by default, so they match however the files are spelled, and the
    // wildcard takes every file of each table.
    for (const QString& file : QDir(earlier).entryList({"pmsprojects.*", "cog.*"}, QDir::Files))
        ASSERT_TRUE(QFile::remove(JoinPath(earlier, file)));

    StartAndLogOn().Menu("File/Open Company").Click("Browse").AnswerPath(earlier);
    EXPECT_EQ(user.Message().toStdString(),
              ("The company in " + earlier +
               " cannot be opened yet.\nIt comes from an earlier version, without the tables Cog and pmsProjects that "
               "this version has. Before Kovra Zandor opens it, run KovraDB, choose the folder " +
               earlier +
               " under More Options, By Folder, and click \"Update Database Structure\": it makes the tables that the "
               "company lacks.")
                  .toStdString());
    user.Screenshot("earlier-layout-refused").Dismiss(user.Message());
    // The check comes before the switch, so a refusal leaves the company that was open as it was.
    EXPECT_EQ(user.Title(), "Kovra Zandor 5.0  [ Company : Test Company ]");
}

// A company moved keeping its name is opened by Browse, or by New Company in its folder, and its row of the list
// follows it to its new folder, where the backup program looks for it. A row whose folder still holds a company stays
// with it.
TEST_F(Companies, TheRowOfACompanyMovedKeepingItsNameFollowsItWhenItIsOpened) {
    const QString old = InHome("co/Bayview Floors"), moved = InHome("new/Bayview Floors"),
                  copy = InHome("copy/Bayview Floors");
    for (const char* parent : {"co", "new", "copy"})
        EnsureFolder(InHome(parent));
    CreateCompany(installation.ConnectionTo(old), {"Bayview Floors"});
    installation.AddCompany({"Bayview Floors", old});
    // The rename happens behind the program's back: the row in the list still names `old`, where
    // there is no longer a company.
    ASSERT_TRUE(QDir().rename(old, moved));
    // Gives each row as "name: folder", in the order of the list. ElementsAre then proves the
    // folder, the order and that no second row of the same name was added.
    const auto listed = [&] {
        std::vector<std::string> rows;
        for (const ListedCompany& company : installation.Companies())
            rows.push_back((company.name + ": " + company.folder).toStdString());
        return rows;
    };

    StartAndLogOn().Menu("File/Open Company").Click("Browse").AnswerPath(moved);
    LogOn();
    EXPECT_EQ(user.Title(), "Kovra Zandor 5.0  [ Company : Bayview Floors ]");
    EXPECT_EQ(OpenCompany().Folder(), moved);
    EXPECT_THAT(listed(), ElementsAre(("Bayview Floors: " + moved).toStdString(),
                                      ("Test Company: " + companyFolder).toStdString()));

    // Now two folders hold a company of this name. The listed one still does, so opening the copy
    // must not draw the row away from it.
    std::filesystem::copy(moved.toStdString(), copy.toStdString(), std::filesystem::copy_options::recursive);
    user.Menu("File/Open Company").Click("Browse").AnswerPath(copy);
    LogOn();
    EXPECT_EQ(OpenCompany().Folder(), copy);
    EXPECT_THAT(listed(), ElementsAre(("Bayview Floors: " + moved).toStdString(),
                                      ("Test Company: " + companyFolder).toStdString()));

    // Opened as an existing folder by New Company, the same.
    const QString again = InHome("again/Bayview Floors");
    EnsureFolder(InHome("again"));
    // The listed folder is emptied of its company again, this time while the copy is the one open,
    // so the row is free to follow to `again`.
    ASSERT_TRUE(QDir().rename(moved, again));
    user.Menu("File/New Company").AnswerPath(InHome("again")).Type("eName", "Bayview Floors").Click("OK");
    user.Answer("This folder already exists. Would you like to try opening an existing company ?", Yes);
    LogOn().Dismiss("The existing company data files have been successfully opened.");
    EXPECT_EQ(OpenCompany().Folder(), again);
    EXPECT_THAT(listed(), ElementsAre(("Bayview Floors: " + again).toStdString(),
                                      ("Test Company: " + companyFolder).toStdString()));
}

// A listed folder that cannot be read just then, as on a share that cannot be reached, may still hold the company.
// Browse opens a local folder of the same name, and the row stays with the listed folder.
TEST_F(Companies, TheRowOfACompanyWhoseFolderCannotBeReadStaysWithIt) {
    const QString local = InHome("local/Bayview Floors"), loop = InHome("loop/Bayview Floors");
    EnsureFolder(InHome("local"));
    EnsureFolder(InHome("loop"));
    CreateCompany(installation.ConnectionTo(local), {"Bayview Floors"});
    // A link that points to itself makes each look into the folder fail with an error other than
    // "not found". The other folder fails differently: even its parent is absent, whereas in the
    // test above the parent `co` stayed behind.
    std::filesystem::create_symlink(loop.toStdString(), loop.toStdString());
    installation.AddCompany({"Bayview Floors", InHome("share not reached/Bayview Floors")});
    StartAndLogOn();
    for (const QString& folder : {InHome("share not reached/Bayview Floors"), loop}) {
        SCOPED_TRACE(folder.toStdString());
        // Writes the row's folder straight into the list's table, so that each turn starts from
        // the folder under test whatever the turn before left there.
        Database({installation.HomeFolder()})
            .Find(CompanyPath, {QString("Bayview Floors")})
            .Update({{CompanyPath.CompanyPath, folder}});
        user.Menu("File/Open Company").Click("Browse").AnswerPath(local);
        LogOn();
        EXPECT_EQ(OpenCompany().Folder(), local);
        const std::vector<ListedCompany> companies = installation.Companies();
        ASSERT_EQ(companies.size(), 2u);
        EXPECT_EQ(companies[0].name, "Bayview Floors");
        EXPECT_EQ(companies[0].folder, folder);
    }
}

TEST_F(Companies, WhatAnArchiveHidesComesBackWithTheLiveCompany) {
    const Connection archive = installation.ConnectionTo(InHome("Old"));
    CreateCompany(archive, {"Old"});
    // An archive is marked twice: by DatabaseType inside its own settings, and by the third value
    // of its row in the list.
    Database(archive).ChangeSettings(System, {{System.DatabaseType, "ARCH"}});
    installation.AddCompany({"Test Company - Archive", archive.folder, "ARCHIVE"});

    StartAndLogOn().Menu("File/Open Company").Click("Archive Data");
    LogOn();
    // With "or" under EXPECT_FALSE, one item still on offer fails the check; the "and" at the end
    // of the test likewise needs all three to be back.
    EXPECT_FALSE(Offers("mManCodes") || Offers("mNewCompany") || window->Menus().Item("mStockImport").isVisible());

    user.Menu("File/Close Company").Answer("Close the current company ?", Yes);
    EXPECT_EQ(user.Title(), "Kovra Zandor 5.0  [ Company : None ]");
    EXPECT_FALSE(Offers("mOptions"));

    user.Menu("File/Open Company").Click("Live Data");
    LogOn();
    EXPECT_TRUE(Offers("mManCodes") && Offers("mNewCompany") && window->Menus().Item("mStockImport").isVisible());
}

// The options refuse, at OK, every archive folder that the archive run refuses, before anything is written anywhere:
// in the other company's folder, in the list of companies or in this company's settings.
TEST_F(Companies, TheOptionsTakeNoOtherCompanysFolderForTheArchive) {
    CreateCompany(installation.ConnectionTo(InHome("Shop")), {"Shop"});
    installation.AddCompany({"Shop", InHome("Shop")});
    CreateCompany(installation.ConnectionTo(InHome("Unlisted")), {"Unlisted"});
    // The record in KovraArchive.ini and the words of the refusal both hold the canonical path, so
    // the expected text is built from it rather than from InHome.
    const QString shop = QFileInfo(InHome("Shop")).canonicalFilePath();
    EnsureFolder(InHome("Shop Archive"));
    WriteFile(JoinPath(InHome("Shop Archive"), "KovraArchive.ini").toStdString(),
              "[Archive]\nCompany=" + shop.toStdString() + "\n");
    StartAndLogOn();
    for (const auto& [folder, refusal] : {
             std::pair{InHome("Shop"), QString(" is the folder of the company Shop.")},
             {InHome("Unlisted"), QString(" holds a company that is not an archive of this company.")},
             {InHome("Shop Archive"), " holds the archive of another company, in the folder " + shop + "."},
             {installation.HomeFolder(), QString(" is a home folder, which holds the list of companies.")},
         }) {
        SCOPED_TRACE(folder.toStdString());
        // Taken before the options are opened, so that the comparison after the refusal shows a
        // file added, removed or changed in the refused folder.
        const auto files = FileHashes(folder.toStdString());
        const auto listed = installation.Companies();
        user.Menu("System/Options").Choose("lbPages", "Archive Options").Focus("eArchiveDataPath");
        user.Press(Qt::Key_F3).AnswerPath(folder).Click("OK");
        user.Dismiss("The archive data path " + folder + refusal + " Please choose another folder.");
        EXPECT_EQ(user.Focused(), "eArchiveDataPath");
        user.Click("Cancel");

        EXPECT_EQ(FileHashes(folder.toStdString()), files);
        EXPECT_EQ(installation.Companies().size(), listed.size());
        EXPECT_EQ(OpenCompany().Setting(System.ArchiveDataPath), "");
        user.Menu("File/Open Company").Choose("lbCompanies", "Test Company");
        EXPECT_EQ(user.Text("lArchive"), "");
        EXPECT_FALSE(user.Enabled("bArchive"));
        // Leaves no dialog open, since the next folder starts again from the main menu.
        user.Click("Cancel");
    }
}

// An archive whose company is gone from the folder that its record names (the company was moved, or restored into a new
// folder) is offered at OK, naming that folder; taken over, it is this company's from then on.
TEST_F(Companies, TheOptionsOfferTheArchiveOfACompanyThatIsGone) {
    const QString archive = InHome("Old Archive");
    const QString record = JoinPath(archive, "KovraArchive.ini");
    EnsureFolder(archive);
    WriteFile(record.toStdString(), "[Archive]\nCompany=" + InHome("Gone").toStdString() + "\n");
    StartAndLogOn().Menu("System/Options").Choose("lbPages", "Archive Options").Focus("eArchiveDataPath");
    user.Press(Qt::Key_F3).AnswerPath(archive).Click("OK");
    user.Answer("The archive data path " + archive + " holds the archive of the company in the folder " +
                    InHome("Gone") + ", which no longer holds a company. Does this company take the archive over ?",
                Yes);
    // Taking over writes in two places: the setting of this company, and the record in the
    // archive, which now names this company's canonical folder in place of the one that is gone.
    EXPECT_EQ(OpenCompany().Setting(System.ArchiveDataPath), archive);
    EXPECT_EQ(platform::IniFile(record).ReadString("Archive", "Company"), QFileInfo(companyFolder).canonicalFilePath());
}

TEST_F(Companies, TheDetailsAreCheckedAndHoldTheProgramOpenUntilOkOrCancel) {
    StartAndLogOn().Menu("System/Company Details").Fill("Address", "1 Kiln Road").Click("OK");
    EXPECT_EQ(user.Dismiss("A suburb/town must be entered.").Focused(), "eTown");
    // Neither the close box nor File/Exit gets past the dialog while the details are incomplete;
    // its title is still in front.
    EXPECT_EQ(user.CloseBox().Menu("File/Exit").Title(), "Company Details");

    user.Fill("eTown", "Clayton").Fill("ePCode", "3168").Fill("ePhone", "555 0100").Click("OK");
    EXPECT_EQ(company.Setting(Regist.Town), "Clayton");
    // One row before and after: saving the details changes the existing row and does not add
    // another.
    EXPECT_EQ(company.All(Regist).Count(), 1);
}

}  // namespace
}  // namespace testing_support
