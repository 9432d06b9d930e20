/*
 * Works the custom report wizard as a user would: by keys, toolbar, menu commands, file dialogs
 * and mouse. Folders and reports are rows of one table, so AddRow prepares either kind directly
 * and NamesIn reads back what a folder holds after the window has acted. The tests cover building
 * a query, copying and deleting, export and import, and moving reports between folders. Two rules
 * run through them: the Standard folder is treated differently from the user's own, and a query
 * has to be a SELECT to be run.
 */
#include <QTest>

#include "devtools/sample/masters.h"
#include "engine/components/table.h"
#include "kovra/common/query/query_builder.h"
#include "kovra/reports/custom/report_wizard.h"
#include "kovra/schema/list_tables.h"
#include "platform/forms/controls/list_box.h"
#include "platform/forms/grid/grid.h"
#include "reports_fixture.h"
#include "tests/support/files/temp_folder.h"

namespace kovra {
namespace {

using namespace testing_support;

// The base fixture supplies the company and the user; this one adds the query and report windows
// and a single customer, whose survival is checked later.
class ReportWizard : public ReportTest {
protected:
    ReportWizard() {
        RegisterQueryWindows(registry);
        RegisterCustomReportWindows(registry);
        AddCustomer(company, "Acme Floors");
    }

    // A folder is a row with parent 0 and item type 0; a report has item type 1 and the RepID of
    // its folder as parent. The returned RepID is what later calls pass as parent. Nothing but its
    // name sets the Standard folder apart from the others made here.
    int AddRow(const QString& name, int parent, int itemType, const QString& sql = {}) {
        return company
            .Insert(FReports, {{FReports.Name, name},
                               {FReports.ParentID, parent},
                               {FReports.ItemType, itemType},
                               {FReports.SQL, sql},
                               {FReports.Description, name + " list"}})
            .Get(FReports.RepID);
    }

    // Reads the table itself rather than the grid, so it shows what was stored whichever folder is
    // chosen in the window. Names that occur twice are returned twice.
    QStringList NamesIn(int folder) {
        QStringList names;
        for (const Records& row : company.Range(FReports.iParent, {folder}))
            names << row.Get(FReports.Name);
        return names;
    }

    TempFolder files;
};

TEST_F(ReportWizard, ItsButtonsAreWorkedByTheirLettersAndTabStaysInItsPanes) {
    Run("fOrvRepWiz");
    EXPECT_EQ(user.SharedAccelerators(), "");
    user.Press(Qt::ALT | Qt::Key_F).Keys("Sales\n");
    EXPECT_EQ(user.Items("lbFolders"), QStringList{"Sales"});
    // Four presses are more than the two panes, so the focus has to come round again instead of
    // moving on to the buttons.
    for (int tabs = 0; tabs < 4; ++tabs)
        EXPECT_THAT(user.Press(Qt::Key_Tab).Focused(), testing::AnyOf("lbFolders", "gReports"));
    user.Press(Qt::Key_Return);
    EXPECT_EQ(user.Title(), "Kovra Zandor Report Wizard");

    user.Press(Qt::ALT | Qt::Key_W).Keys("Debtors\n");
    // Alt+F depends on the window: in the wizard it asks for a folder name, while in the window
    // that builds the query it is followed by s to save or c to close. The tab moves from the name
    // to the description, and the line break confirms both.
    user.Press(Qt::ALT | Qt::Key_F).Keys("s").Keys("Customers\tAll customers\n");
    user.Press(Qt::ALT | Qt::Key_F).Keys("c");
    ASSERT_EQ(user.Title(), "Kovra Zandor Report Wizard");
    EXPECT_EQ(user.Rows("gReports").size(), 1);
    user.Press(Qt::ALT | Qt::Key_C);
    EXPECT_NE(user.Title(), "Kovra Zandor Report Wizard");
}

TEST_F(ReportWizard, TheFirstFolderAndReportAreMadeFromTheToolbar) {
    Run("fOrvRepWiz");
    EXPECT_EQ(user.Title(), "Kovra Zandor Report Wizard");
    EXPECT_TRUE(user.Visible("mNewFolder"));
    EXPECT_TRUE(user.Visible("mNewReport"));
    // With no report to work on, the design button is hidden; the buttons that create something
    // are shown.
    EXPECT_FALSE(user.Visible("mDesign"));
    user.Click("mNewFolder").Type("eValue", "Sales").Click("OK");
    EXPECT_EQ(user.Items("lbFolders"), QStringList{"Sales"});

    user.Click("mNewReport").Choose("eTable", "Debtors").Click("bAddTable");
    user.Choose("eColumnField", "Debtors.Company").Click("bAddColumn").Click("tbSave");
    user.Type("eName", "Customers").Type("eDescription", "All customers").Click("OK").Click("tbClose");
    EXPECT_EQ(user.Title(), "Kovra Zandor Report Wizard");
    ASSERT_EQ(user.Rows("gReports").size(), 1);
    // The row has other cells in front, so just its end is compared.
    EXPECT_TRUE(user.Rows("gReports")[0].endsWith("|Customers|All customers"));
    EXPECT_TRUE(user.Enabled("mDelete"));
    user.Screenshot("report-wizard").Click("mClose");
}

TEST_F(ReportWizard, TheStandardFolderKeepsItsReportsToTheirOwnForms) {
    const int standard = AddRow("Standard", 0, 0);
    AddRow("Price List", standard, 1);
    const int mine = AddRow("Mine", 0, 0);
    AddRow("Sales", mine, 1, "SELECT Company FROM Debtors");
    Run("fOrvRepWiz").Choose("lbFolders", "Standard");
    // Anything that would change, run or copy a standard report is disabled, while deleting and
    // exporting stay possible.
    for (const char* disabled : {"mRenameFolder", "mDeleteFolder", "mNewReport", "mEditReport", "mDesign",
                                 "mPreviewReport", "mPrintReport", "mProperties", "mCopy"})
        EXPECT_FALSE(user.Enabled(disabled)) << disabled;
    for (const char* enabled : {"mDelete", "mExportReport", "mNewFolder", "mImportReport"})
        EXPECT_TRUE(user.Enabled(enabled)) << enabled;

    user.Choose("lbFolders", "Mine").Command("Copy Report").Answer("Copy Report : Sales ?", platform::Reply::Yes);
    // Copying a copy puts the prefix in front once more, so the name becomes "Copy Of Copy Of
    // Sales". The row is clicked first because the command acts on the current report.
    user.ClickRow("gReports", "Copy Of Sales").Command("Copy Report");
    user.Answer("Copy Report : Copy Of Sales ?", platform::Reply::Yes);
    EXPECT_EQ(NamesIn(mine), (QStringList{"Copy Of Copy Of Sales", "Copy Of Sales", "Sales"}));
    user.ClickRow("gReports", "Sales").Command("Delete Report");
    user.Answer("Delete report \"Sales\" ?", platform::Reply::Yes);
    EXPECT_EQ(NamesIn(mine), (QStringList{"Copy Of Copy Of Sales", "Copy Of Sales"}));
    user.Click("mClose");
}

TEST_F(ReportWizard, ReportsTravelThroughTheExchangeFile) {
    const int standard = AddRow("Standard", 0, 0);
    AddRow("Price List", standard, 1);
    const int mine = AddRow("Mine", 0, 0);
    AddRow("Sales", mine, 1, "SELECT Company FROM Debtors");
    const QString userFile = QString::fromStdString(files.File("user.dat"));
    // This path has no extension. The import below finds the file under the same name with ".dat",
    // so the export adds it.
    const QString standardFile = QString::fromStdString(files.File("standard"));

    Run("fOrvRepWiz").Choose("lbFolders", "Mine").Click("mExportReport").AnswerPath(userFile);
    user.Click("mExportReport").AnswerPath(userFile);
    user.Choose("lbFolders", "Standard").Click("mExportReport").AnswerPath(standardFile);
    // The exchange file is an ordinary table, opened here by folder and name, and its description
    // tells what it is for.
    dovudu::TDOVUDUTable exchange(QString::fromStdString(files.Path()), "user");
    EXPECT_EQ(exchange.Description(), "Import/Export Custom Reports");

    // Standard is still the chosen folder, so a user's report has nowhere to go: the import is
    // refused as a whole and the folder keeps its one report.
    user.Click("mImportReport").AnswerPath(userFile);
    user.Dismiss("There are non-standard reports to import. You must choose a custom folder to import to.");
    EXPECT_EQ(NamesIn(standard), QStringList{"Price List"});

    user.Click("mNewFolder").Type("eValue", "Other").Click("OK").Choose("lbFolders", "Other");
    user.Click("mImportReport").AnswerPath(userFile);
    // Other is chosen now, yet the standard report goes back to Standard. It is added beside the
    // existing one, hence two rows named "Price List".
    user.Click("mImportReport").AnswerPath(standardFile + ".dat");
    EXPECT_EQ(user.Rows("gReports").size(), 2);
    EXPECT_EQ(NamesIn(standard), (QStringList{"Price List", "Price List"}));

    WriteFile(files.File("other.dat"), "not a table");
    user.Click("mImportReport").AnswerPath(QString::fromStdString(files.File("other.dat")));
    // The wording of this error is left open; it has to be there, and is then dismissed by
    // whatever text it has.
    EXPECT_FALSE(user.Message().isEmpty());
    user.Dismiss(user.Message()).Click("mClose");
}

TEST_F(ReportWizard, OnlyASelectRunsForTheDesigner) {
    const int mine = AddRow("Mine", 0, 0);
    AddRow("Wipe", mine, 1, "DELETE FROM Debtors");
    AddRow("Names", mine, 1, "SELECT Company FROM Debtors");
    Run("fOrvRepWiz").ClickRow("gReports", "Wipe").Command("Design Report");
    user.Dismiss("Only a SELECT statement can be run as a report's query.");
    // The one customer of the fixture is still there, so the DELETE was refused before it ran. The
    // query can still be opened for editing, but its preview is refused as well.
    EXPECT_EQ(company.All(Debtors).Count(), 1);
    user.Command("Modify Query");
    EXPECT_EQ(user.Title(), "Query Builder - Wipe");
    user.Click("tbPreview").Dismiss("Only a SELECT statement can be run from the query builder.");
    user.Click("tbClose").ClickRow("gReports", "Names").Command("Design Report");
    EXPECT_NE(user.Title(), "Kovra Zandor Report Wizard");
    user.Screenshot("custom-design").CloseBox();
    EXPECT_EQ(user.Title(), "Kovra Zandor Report Wizard");
    user.ClickRow("gReports", "Wipe").Command("Report Properties");
    // A report can have a query without a design of its own, as this one does. Typing another name
    // here renames the report.
    EXPECT_EQ(user.Text("lQuery"), "Yes");
    EXPECT_EQ(user.Text("lDesign"), "No");
    user.Type("eName", "Kept").Click("OK");
    EXPECT_EQ(NamesIn(mine), (QStringList{"Kept", "Names"}));
    user.Click("mClose");
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

TEST_F(ReportWizard, AReportDroppedOnAFolderMovesThereButNotIntoStandard) {
    const int mine = AddRow("Mine", 0, 0);
    const int other = AddRow("Other", 0, 0);
    AddRow("Standard", 0, 0);
    AddRow("Sales", mine, 1, "SELECT Company FROM Debtors");
    Run("fOrvRepWiz").Choose("lbFolders", "Mine");
    auto& grid = user.Find<platform::Grid>("gReports");
    auto& folders = user.Find<platform::ListBox>("lbFolders");
    // Drags the first report onto the folder at the given line. A line past the last folder aims
    // at the empty space near the bottom of the list. The mouse events all go to the grid, where
    // the button was pressed, so the target is converted from the list's coordinates to the
    // grid's.
    const auto drop = [&](int line) {
        const QPoint from = grid.CellRect(0, *grid.VisibleColumns()[1]).center();
        const QPoint onto = line < folders.count() ? folders.visualItemRect(folders.item(line)).center()
                                                   : QPoint(10, folders.viewport()->height() - 2);
        const QPoint target = grid.viewport()->mapFromGlobal(folders.viewport()->mapToGlobal(onto));
        user.Do([&] {
            QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, from);
            QTest::mouseMove(grid.viewport(), target);
            QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, target);
        });
    };
    drop(2);
    user.Dismiss("User defined reports cannot be moved to the \"Standard\" folder.");
    EXPECT_EQ(NamesIn(mine), QStringList{"Sales"});
    user.Choose("lbFolders", "Mine");
    drop(1);
    EXPECT_EQ(NamesIn(other), QStringList{"Sales"});
    // After a successful move the window shows the folder that received the report.
    EXPECT_EQ(user.Text("lbFolders"), "Other");
    user.Choose("lbFolders", "Other");
    drop(5);
    EXPECT_EQ(NamesIn(other), QStringList{"Sales"});
    user.Click("mClose");
}

}  // namespace
}  // namespace kovra
