/*
 * Drives the archive wizard and the archive tools through a simulated user, then reads the tables
 * themselves to see what was moved or marked. The tests share a setup that gives the company an
 * archive folder beside its own. The two kinds of window meet in the customers' Archive flag: a
 * tool sets it from an "unused since" date and the user's ticks, and a wizard run moves a flagged
 * customer out of the company into a second database in the archive folder.
 */
#include <QDir>

#include "kovra/shell/upkeep/upkeep.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;

class ArchiveWindows : public OfficeTest {
protected:
    // `archiveFolder` is already filled when this body runs, because member initialisers come
    // first, although the member is declared further down. The folder is made before the setting
    // names it.
    ArchiveWindows() {
        RegisterArchiveWindows(registry);
        QDir().mkpath(archiveFolder);
        company.ChangeSettings(System, {{System.ArchiveDataPath, archiveFolder}});
    }

    // `filePath` joins without tidying, so a company in /x/co gives /x/co/../Archive, a sibling of
    // the company folder and not a folder inside it.
    const QString archiveFolder = QDir(companyFolder).filePath("../Archive");
};

TEST_F(ArchiveWindows, TheWizardWalksItsPagesAndArchivesWhatIsMarked) {
    const int old = AddCustomer(company, "Old Customer", {{Debtors.Archive, true}});
    Run("fArchive");
    EXPECT_FALSE(user.Enabled("bBack"));
    EXPECT_FALSE(user.Enabled("cbShades")) << "shades are not tracked";
    // Five clicks lead from the first page to the one that asks for the date, and the sixth, after
    // the date is typed, to the last page. There bNext has nowhere to go and is disabled.
    for (int page = 1; page < 6; ++page)
        user.Click("bNext");
    user.Screenshot("archive-transactions").Type("eDate", "31/12/2023").Click("bNext");
    EXPECT_FALSE(user.Enabled("bNext"));
    EXPECT_FALSE(user.Enabled("bCancel"));
    EXPECT_EQ(user.Text("lCurrent"), "Click \"Archive\" To Start...");
    user.Click("bArchive").Answer("Start Kovra Zandor data archive ?", Yes);
    EXPECT_EQ(user.Text("lCurrent"), "Operation Completed");
    EXPECT_EQ(user.Text("lOverall"), "Overall  (Completed)");
    EXPECT_FALSE(company.Exists(Debtors, {old}));
    // The archive is a database of its own, opened with the password of the company's tables. The
    // customer must be gone from one and present in the other, so a run that merely copied or
    // merely deleted would fail.
    Database archive({archiveFolder, company.TablePassword()});
    EXPECT_TRUE(archive.Exists(Debtors, {old}));
    user.Screenshot("archive-done");
}

// The run copies the company through tables that this workstation keeps open: a change that another one made since
// the last run reaches the archive.
TEST_F(ArchiveWindows, ASecondRunCopiesWhatAnotherWorkstationChangedSinceTheFirst) {
    const int owes = AddCustomer(company, "Owes");
    // Runs the wizard from start to end and returns the customer's name as the archive now holds
    // it. The box is closed so that the next call starts a fresh wizard, and the archive is opened
    // anew for each reading.
    const auto archiveRun = [&] {
        Run("fArchive");
        for (int page = 0; page < 6; ++page)
            user.Click("bNext");
        user.Click("bArchive").Answer("Start Kovra Zandor data archive ?", Yes);
        EXPECT_EQ(user.Text("lCurrent"), "Operation Completed");
        user.CloseBox();
        return Database({archiveFolder, company.TablePassword()}).Lookup(Debtors.Company, {owes});
    };
    EXPECT_EQ(archiveRun(), "Owes");
    OtherWorkstation()->Find(Debtors, {owes}).Update({{Debtors.Company, "Owes Ltd"}});
    EXPECT_EQ(archiveRun(), "Owes Ltd");
}

TEST_F(ArchiveWindows, UntrackedShadesGoWithTheirItemsAndTrackedOnesByTheirOwnTick) {
    // Three clicks reach the page with cbStock, the fourth the page with the shades. With stock
    // unticked the shades are unticked too and their quantities cannot be entered.
    Run("fArchive").Click("bNext").Click("bNext").Click("bNext").Check("cbStock", false).Click("bNext");
    EXPECT_FALSE(user.Checked("cbShades") || user.Enabled("eQtyPieces"));
    user.Click("bBack").Check("cbStock").Click("bNext");
    EXPECT_TRUE(user.Checked("cbShades") && user.Enabled("eQtyPieces") && user.Enabled("eQtyMetres"));
    // Ticked but disabled: while shades are not tracked, the tick follows cbStock and the user
    // cannot set it apart.
    EXPECT_FALSE(user.Enabled("cbShades"));
    user.CloseBox();

    // With tracking on, the box is the user's own to tick and starts unticked.
    company.ChangeSettings(System, {{System.cbTrackShades, true}});
    Run("fArchive");
    EXPECT_TRUE(user.Enabled("cbShades"));
    EXPECT_FALSE(user.Checked("cbShades"));
}

TEST_F(ArchiveWindows, AWizardThatCannotArchiveSaysWhy) {
    // Archiving into the company's own folder is refused, but only once the run is started: the
    // pages before it can still be walked with this setting.
    company.ChangeSettings(System, {{System.ArchiveDataPath, companyFolder}});
    Run("fArchive");
    for (int page = 0; page < 6; ++page)
        user.Click("bNext");
    user.Click("bArchive")
        .Answer("Start Kovra Zandor data archive ?", Yes)
        .Dismiss(
            "The archive data path is the folder of this company. Please choose another folder.\nThe archive "
            "stopped here; nothing of the company is lost.");
    EXPECT_EQ(user.Text("lCurrent"), "Operation Failed");
    // A failed run leaves the button enabled, so the user can start again.
    EXPECT_TRUE(user.Enabled("bArchive"));
}

TEST_F(ArchiveWindows, EachToolAsksForADateBeforeItProposes) {
    // Only the first entry names `std::pair`; the braced ones after it take their type from it.
    for (const auto& [tool, question] : {
             std::pair{"fCustArchiveTool", "customers"},
             {"fSuppArchiveTool", "suppliers"},
             {"fClientArchiveTool", "clients"},
             {"fStockArchiveTool", "stock items"},
         }) {
        SCOPED_TRACE(tool);
        Run(tool).Screenshot(tool);
        EXPECT_EQ(user.Focused(), "eUnusedSince");
        user.Click("bStart").Dismiss("Please enter an 'Unused Since' date.");
        EXPECT_FALSE(user.Enabled("bApply"));
        user.Type("eUnusedSince", "01/01/2024").Click("bStart");
        EXPECT_TRUE(user.Enabled("bApply"));
        // Answering No ends the round without marking, so the tools can be tried one after another
        // on the same company.
        user.Click("bApply").Answer(
            QString("Are you sure you want to mark all checked %1 for archiving?").arg(question), No);
        user.CloseBox();
    }
}

TEST_F(ArchiveWindows, ApplyMarksWhatStaysTickedAndClearsNoFlag) {
    const int idle = AddCustomer(company, "Idle");
    const int busy = AddCustomer(company, "Busy");
    const int unticked = AddCustomer(company, "Unticked");
    const int marked = AddCustomer(company, "Marked", {{Debtors.Archive, true}});
    // The order is what sets Busy apart from Idle: it makes the customer used, so the tool leaves
    // the row unticked.
    AddOrder(company, busy, {TextLine("Laying", 100)});

    Run("fCustArchiveTool").Type("eUnusedSince", "01/03/2024").Click("bStart");
    for (const auto& [name, proposed] : {std::pair{"Idle", "[x]"}, {"Busy", "[ ]"}, {"Marked", "[x]"}}) {
        user.ClickRow("gList", name);
        EXPECT_EQ(user.Cell("gList", "Archive"), proposed) << name;
    }
    // This customer has no orders, like Idle, so its row starts ticked, and the space key turns
    // that proposal off. Apply must respect the user's change and leave the flag unset.
    user.ClickRow("gList", "Unticked").GoToCell("gList", "Archive").Press(Qt::Key_Space);
    EXPECT_EQ(user.Cell("gList", "Archive"), "[ ]");
    user.Screenshot("customer-archive-tool");
    user.Click("bApply").Answer("Are you sure you want to mark all checked customers for archiving?", Yes);
    EXPECT_TRUE(company.Lookup(Debtors.Archive, {idle}));
    EXPECT_FALSE(company.Lookup(Debtors.Archive, {busy}));
    EXPECT_FALSE(company.Lookup(Debtors.Archive, {unticked}));
    EXPECT_TRUE(company.Lookup(Debtors.Archive, {marked}));
}

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {

TEST_F(ArchiveWindows, TheStockToolTotalsTheShadesOfEachItem) {
    // Slate's shades add up to 80 + 20.5 = 100.50. An item without shades must still be listed,
    // with a total of 0.00.
    AddItem(company, {.description = "Slate", .shades = {{"A1", 80}, {"B2", 20.5}}});
    AddItem(company, {.description = "Bare", .shades = {}});
    Run("fStockArchiveTool");
    for (const auto& [item, total] : {std::pair{"Slate", "100.50"}, {"Bare", "0.00"}}) {
        user.ClickRow("gList", item);
        EXPECT_EQ(user.Cell("gList", "Total Stock"), total) << item;
    }
}

}  // namespace
}  // namespace testing_support
