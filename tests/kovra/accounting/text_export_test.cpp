/*
 * Takes the accounts export from the definition of a query to the bytes of the text file it leaves
 * behind. A shared fixture seeds invoices around the last quarter of 2023 together with the export
 * settings, and the tests add definitions either through the query builder or straight into the
 * table. Windows are worked through a chained robot, so each step relies on the window or message
 * that the step before left open. Runs are started from the window or by a direct call, and the
 * files are then read back from a temporary folder. The preset date ranges, the exchange file and
 * the wizard that hands out account codes are covered as well.
 */
#include <QFileInfo>
#include <QMenu>

#include "accounting_fixture.h"
#include "kovra/accounting/files/export_files.h"
#include "kovra/common/accounts/date_presets.h"
#include "kovra/schema/account_tables.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/list_tables.h"
#include "tests/support/files/temp_folder.h"

namespace kovra {
namespace {

using namespace testing_support;

class TextExport : public AccountingTest {
protected:
    // The settings fix the format that the expected files are written in: "#9" comes out as a tab
    // between fields, "D" puts text in double quotes, and "YMD" with "-" gives dates such as
    // 2023-10-01. A test that needs another format changes just the settings concerned.
    TextExport() {
        company.ChangeSettings(SystemAcctExport, {{SystemAcctExport.FieldDelimeter, QString("#9")},
                                                  {SystemAcctExport.TextQualifier, QString("D")},
                                                  {SystemAcctExport.DateFormat, QString("YMD")},
                                                  {SystemAcctExport.DateDelimeter, QString("-")},
                                                  {SystemAcctExport.FileLocation, QString::fromStdString(files.Path())},
                                                  {SystemAcctExport.FileExtension, QString("txt")},
                                                  {SystemAcctExport.AddDateTimeToFileName, true}});
        const int acme = AddCustomer(company, "Acme Floors");
        // The dates stand on and just outside both ends of the quarter: 30 September and 1 January
        // must be left out, 1 October and 31 December must be kept. Invoice 9002 also carries
        // quotes inside its reference and is the one fully paid, so escaping and both logical
        // values show up in a single run.
        for (const auto& [no, date, reference, total] :
             {std::tuple{9001, Date(2023, 9, 30), "Before", 10.0},
              std::tuple{9002, Date(2023, 10, 1), "Said \"hi\"", 123.5},
              std::tuple{9003, Date(2023, 12, 31), "Last", 7.0}, std::tuple{9004, Date(2024, 1, 1), "After", 1.0}})
            company.Insert(Tran, {{Tran.TranNo, no},
                                  {Tran.TranType, QString(TranKind::Invoice)},
                                  {Tran.DebCredId, acme},
                                  {Tran.FinalisedDate, date},
                                  {Tran.Reference, QString(reference)},
                                  {Tran.TranTotal, total},
                                  {Tran.FullyPaid, no == 9002}});
    }

    // Inserts the row directly and so bypasses the name check of the save window, which lets a
    // test store a name the window would refuse. The order number is the row count plus one, which
    // follows on correctly as long as the existing rows are numbered from 1 without gaps.
    void Define(const QString& name, const QString& sql) {
        company.Insert(AcctExport, {{AcctExport.Name, name},
                                    {AcctExport.Description, name + " for the accountant"},
                                    {AcctExport.SQL, sql},
                                    {AcctExport.OrderNo, company.All(AcctExport).Count() + 1}});
    }

    // The stamp is part of the expected file name, so this finds a file only while
    // AddDateTimeToFileName is on and the run takes place at the fixture's fixed time.
    std::string Written(const QString& name) {
        return ReadFile(files.File(("2024-03-15_10-00-00 " + name + ".txt").toStdString()));
    }

    // Exists before the constructor's body runs, which puts its path into the settings as the file
    // location.
    TempFolder files;
};

// The two parameters are spelled in different case on purpose of the check: both have to be filled
// from the date range. Both comparisons include their bound, so invoices dated on the first and
// the last day belong to the result.
constexpr char kSales[] =
    "SELECT TranNo, Reference, FinalisedDate, TranTotal, FullyPaid FROM Tran\n"
    "WHERE FinalisedDate >= :DATE1 AND FinalisedDate <= :date2 ORDER BY TranNo";

TEST_F(TextExport, DefinitionsAreWrittenInTheBuilderAndRunForLastQuarter) {
    Run("fAcctExport");
    EXPECT_EQ(user.Title(), "Kovra Zandor Accounts Export");
    user.Click("mNewExport");
    EXPECT_EQ(user.Title(), "Query Builder - New Accounts Export Query");
    user.Click("tbSQL").Type("memoSQL", kSales).Click("tbSave");
    EXPECT_EQ(user.Title(), "Save Accounts Export Query");
    // Each refusal leaves the save window open with its contents, so the next line goes on typing
    // in the same window. The description entered beside the refused name is not typed again, yet
    // the list later shows "Sales|Invoices".
    user.Type("eName", "").Click("OK").Dismiss("Please enter an account export name.");
    user.Type("eName", "../Sales").Type("eDescription", "Invoices").Click("OK");
    user.Dismiss("An account export name becomes the name of its file, so it cannot hold \"/\", \"\\\" or \"..\".");
    EXPECT_EQ(user.Focused(), "eName");
    user.Type("eName", "Sales").Screenshot("account-export-name").Click("OK").Click("tbClose");

    // No debtor has this name, so the query is valid but returns no rows, which leads to the
    // notice checked at the end of the test.
    user.Click("mNewExport").Click("tbSQL").Type("memoSQL", "SELECT Company FROM Debtors WHERE Company = 'Nobody'");
    user.Click("tbSave").Type("eName", "Customers").Type("eDescription", "Nobody").Click("OK").Click("tbClose");
    EXPECT_EQ(user.Rows("gReports"), (QStringList{"Sales|Invoices", "Customers|Nobody"}));
    user.Screenshot("accounts-export");
    // Save As proposes a name of its own for the copy. Cancelling must leave the two definitions
    // as they were.
    user.DoubleClickRow("gReports", "Customers").Click("tbSaveAs");
    EXPECT_EQ(user.Title(), "Save Accounts Export Query As...");
    EXPECT_EQ(user.Text("eName"), "Customers (Copy)");
    user.Click("Cancel").Click("tbClose");

    user.Click("mRunExport");
    EXPECT_EQ(user.Title(), "Accounts Export Run");
    EXPECT_EQ(user.Focused(), "eStartDate");
    user.Click("bRun").Dismiss("Please enter a date range.");
    // The presets hang in a menu under the button's first action, so their texts are read from
    // there, in menu order.
    QStringList presets;
    for (const QAction* preset : user.Find<QWidget>("bDates").actions().front()->menu()->actions())
        presets << preset->text();
    EXPECT_EQ(presets, (QStringList{"Last Month", "Last Quarter", "Last Financial Year"}));
    // Seen from March 2024 the quarter still running does not count, so the range is October to
    // December 2023. The fields show day first, whatever date format the export settings hold.
    user.Command("Last Quarter");
    EXPECT_EQ(user.Text("eStartDate"), "01/10/2023");
    EXPECT_EQ(user.Text("eEndDate"), "31/12/2023");
    user.Screenshot("accounts-export-run").Click("bRun").Answer("Start accounts export run?", Yes);
    user.Dismiss("Export Completed.").Click("Close");

    // Only text is put in quotes, and a quote inside it is doubled: Said "hi" becomes "Said
    // ""hi""". Amounts carry a dollar sign and no trailing zeros, so 123.5 is written as $123.5
    // and 7.0 as $7. Every line, the last included, ends in a carriage return and line feed.
    EXPECT_EQ(Written("Sales"),
              "TranNo\tReference\tFinalisedDate\tTranTotal\tFullyPaid\r\n"
              "9002\t\"Said \"\"hi\"\"\"\t2023-10-01\t$123.5\tTrue\r\n"
              "9003\t\"Last\"\t2023-12-31\t$7\tFalse\r\n");
    // An empty result still gets its file: the title line, two blank lines and an indented notice.
    EXPECT_EQ(Written("Customers"), "Company\r\n\r\n\r\n          NO DATA TO EXPORT\r\n");
    user.Click("Close");
}

TEST_F(TextExport, AFailedDefinitionIsNamedAndEndsTheRun) {
    Define("Sales", kSales);
    Define("Wipe", "DELETE FROM Debtors");
    Define("After", "SELECT Company FROM Debtors");
    // Counted before the run, so that the comparison afterwards shows that the DELETE was refused
    // and not carried out.
    const int customers = company.All(Debtors).Count();
    const std::optional<ExportFailure> failure = RunExports(company, Date(2023, 10, 1), Date(2023, 12, 31));
    // The lines below read through the optional, so the test has to end here if no failure was
    // reported.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->name, "Wipe");
    EXPECT_EQ(failure->reason, "Only a SELECT statement can be run as an accounts export.");
    EXPECT_EQ(company.All(Debtors).Count(), customers);
    // "After" follows "Wipe" in order number. That its file is absent shows that the run stopped
    // at the failure instead of skipping the bad definition.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(files.File("2024-03-15_10-00-00 After.txt"))));

    // An imported name that would lead out of the folder.
    company.All(AcctExport).DeleteAll();
    // The row goes in without passing the save window, so the run has to refuse the name by
    // itself.
    Define("../Escape", "SELECT Company FROM Debtors");
    EXPECT_EQ(RunExports(company, Date(2023, 10, 1), Date(2023, 12, 31))->name, "../Escape");

    // A folder that is not there: the window says so, and not that the export completed.
    company.All(AcctExport).DeleteAll();
    Define("Sales", kSales);
    // Nothing creates a folder called "none" inside the temporary one, so the file cannot be
    // opened there.
    company.ChangeSettings(SystemAcctExport,
                           {{SystemAcctExport.FileLocation, QString::fromStdString(files.File("none"))}});
    Run("fAcctExport").Click("mRunExport").Command("Last Month").Click("bRun");
    user.Answer("Start accounts export run?", Yes);
    // Only the beginning is compared, because the rest goes on to name a file in a temporary
    // folder.
    EXPECT_TRUE(
        user.Message().startsWith("The accounts export \"Sales\" failed, and the exports after it were not run: "
                                  "The file "))
        << user.Message().toStdString();
    user.Dismiss(user.Message());
    // The run window is still open from the failed attempt. The changed setting takes effect at
    // the next click, so the location is looked up for each run and not kept from when the window
    // opened.
    company.ChangeSettings(SystemAcctExport, {{SystemAcctExport.FileLocation, QString()}});
    user.Click("bRun").Answer("Start accounts export run?", Yes);
    user.Dismiss("The accounts export has no file location: enter one in the options first.");
    user.Click("Close").Click("Close");
}

TEST_F(TextExport, TheFormatFollowsTheSettings) {
    Define("Sales", "SELECT Reference, FinalisedDate, FullyPaid FROM Tran WHERE TranNo = 9002");
    struct Case {
        // Changes are applied on top of what the earlier cases set, so the order of the cases
        // matters.
        Changes settings;
        const char* line;
        const char* name;
    };
    // The first case quotes with single quotes, so the double quotes in the text stay undoubled.
    // The second names no date delimiter and keeps the "/" of the first, giving 10/01/2023 for 1
    // October. The third changes the date format alone: an unknown format leaves the date empty,
    // while ";", the missing qualifier and "Y" carry over, which gives Said "hi";;Y.
    const Case cases[] = {
        {{{SystemAcctExport.FieldDelimeter, QString(",")},
          {SystemAcctExport.DateFormat, QString("DMY")},
          {SystemAcctExport.DateDelimeter, QString("/")},
          {SystemAcctExport.TextQualifier, QString("S")}},
         "'Said \"hi\"',01/10/2023,True",
         "Sales.txt"},
        {{{SystemAcctExport.FieldDelimeter, QString(";")},
          {SystemAcctExport.DateFormat, QString("MDY")},
          {SystemAcctExport.TextQualifier, QString("N")},
          {SystemAcctExport.LogicalValueTrue, QString("Y")}},
         "Said \"hi\";10/01/2023;Y",
         "Sales.txt"},
        {{{SystemAcctExport.DateFormat, QString("XYZ")}}, "Said \"hi\";;Y", "Sales.txt"},
    };
    // Without a stamp each case writes the same Sales.txt, and without titles the file holds one
    // line. A run therefore has to replace the earlier file, not add to it.
    company.ChangeSettings(SystemAcctExport,
                           {{SystemAcctExport.AddDateTimeToFileName, false}, {SystemAcctExport.ColumnTitles, false}});
    for (const Case& c : cases) {
        company.ChangeSettings(SystemAcctExport, c.settings);
        // The query has no date parameters, so the range passed here does not affect which row is
        // written.
        ASSERT_FALSE(RunExports(company, Date(2023, 10, 1), Date(2023, 12, 31)));
        EXPECT_EQ(ReadFile(files.File(c.name)), std::string(c.line) + "\r\n");
    }
}

TEST_F(TextExport, ThePresetRangesAreTheLastWholePeriods) {
    struct Case {
        Date today;
        std::pair<Date, Date> month, quarter, year;
    };
    // The financial year runs from 1 July to 30 June. 10 January has to step back into the
    // previous year, and 31 March has to end February on the 29th, since the day number cannot be
    // carried over. On 1 July the periods that ended the day before already count as the last
    // ones, while on 15 May the year to June 2024 is unfinished and the one before it is given.
    const Case cases[] = {
        {Date(2024, 1, 10),
         {Date(2023, 12, 1), Date(2023, 12, 31)},
         {Date(2023, 10, 1), Date(2023, 12, 31)},
         {Date(2022, 7, 1), Date(2023, 6, 30)}},
        {Date(2024, 3, 31),
         {Date(2024, 2, 1), Date(2024, 2, 29)},
         {Date(2023, 10, 1), Date(2023, 12, 31)},
         {Date(2022, 7, 1), Date(2023, 6, 30)}},
        {Date(2024, 5, 15),
         {Date(2024, 4, 1), Date(2024, 4, 30)},
         {Date(2024, 1, 1), Date(2024, 3, 31)},
         {Date(2022, 7, 1), Date(2023, 6, 30)}},
        {Date(2024, 7, 1),
         {Date(2024, 6, 1), Date(2024, 6, 30)},
         {Date(2024, 4, 1), Date(2024, 6, 30)},
         {Date(2023, 7, 1), Date(2024, 6, 30)}},
        {Date(2024, 11, 30),
         {Date(2024, 10, 1), Date(2024, 10, 31)},
         {Date(2024, 7, 1), Date(2024, 9, 30)},
         {Date(2023, 7, 1), Date(2024, 6, 30)}},
    };
    for (const Case& c : cases) {
        // Names the day under test in a failure message, as all cases share the same three checks.
        SCOPED_TRACE(c.today.ToQDate().toString().toStdString());
        EXPECT_EQ(DatePreset("Last Month", c.today), c.month);
        EXPECT_EQ(DatePreset("Last Quarter", c.today), c.quarter);
        EXPECT_EQ(DatePreset("Last Financial Year", c.today), c.year);
    }
}

TEST_F(TextExport, DefinitionsMoveAndTravelThroughTheExchangeFile) {
    Define("First", "SELECT Company FROM Debtors");
    Define("Second", "SELECT TranNo FROM Tran");
    Run("fAcctExport");
    // The first definition is selected when the window opens, so it cannot go up. Moving it down
    // exchanges the two rows, the selection stays with the moved definition, and as the last row
    // it can go no further.
    EXPECT_FALSE(user.Enabled("mUp"));
    user.Click("mDown");
    EXPECT_EQ(user.Rows("gReports"),
              (QStringList{"Second|Second for the accountant", "First|First for the accountant"}));
    EXPECT_EQ(user.Cell("gReports", "Name"), "First");
    EXPECT_FALSE(user.Enabled("mDown"));
    EXPECT_EQ(company.Find(AcctExport.iOrderNo, {2}).Get(AcctExport.Name), "First");

    const QString exchange = QString::fromStdString(files.File("scripts.dat"));
    // Export writes the selected definition, "First". Importing the same file adds it again as a
    // third row with the next order number, so a name already in the list is no obstacle and
    // nothing is overwritten.
    user.Click("mExport").AnswerPath(exchange);
    user.Click("mImport").AnswerPath(exchange);
    ASSERT_EQ(user.Rows("gReports").size(), 3);
    const Records imported = company.Find(AcctExport.iOrderNo, {3});
    EXPECT_EQ(imported.Get(AcctExport.Name), "First");
    EXPECT_EQ(imported.Get(AcctExport.SQL), "SELECT Company FROM Debtors");

    WriteFile(files.File("other.dat"), "not a table");
    user.Click("mImport").AnswerPath(QString::fromStdString(files.File("other.dat")));
    user.Dismiss("This is not a Kovra Zandor Import/Export data file.");

    user.ClickRow("gReports", "Second").Click("mDelete").Answer("Delete accounts export \"Second\" ?", Yes);
    EXPECT_EQ(user.Rows("gReports").size(), 2);
    user.Click("Close");
}

TEST_F(TextExport, TheWizardGivesStockItemsAnAccountCode) {
    const int sales = AddListCode(company, CodeKind::AccountCode, "4000 Sales");
    const int other = AddListCode(company, CodeKind::AccountCode, "4100 Other");
    const int wall = AddListCode(company, CodeKind::ItemType, "Wall Tile");
    // The three items differ in one respect each: this one has the type "Floor Tile" and no code,
    // the next has another type, and the last already has a code.
    const int floor = AddItem(company, {.description = "Floor"});
    const int wallItem = AddItem(company, {.description = "Wall", .more = {{Stock.TypeCodeId, wall}}});
    const int coded = AddItem(company, {.description = "Coded", .more = {{Stock.AcctCodeId, other}}});

    Run("fAcctCodesWizard").Click("bStart").Dismiss("Please choose an account code.");
    user.Fill("eTypeCode", "Floor Tile")
        .Fill("eAcctCode", "4000 Sales")
        .Choose("rgUpdate", "Stock Items With Blank Account Codes");
    user.Click("bStart").Answer(
        "Update blank account codes for product types \"Floor Tile\" to account code \"4000 Sales\"?", Yes);
    // Both conditions have to hold, the type and the blank code, so only one item is changed. An
    // item without an account code holds 0.
    user.Dismiss("1 stock items were given the account code.");
    EXPECT_EQ(company.Lookup(Stock.AcctCodeId, {floor}), sales);
    EXPECT_EQ(company.Lookup(Stock.AcctCodeId, {wallItem}), 0);
    EXPECT_EQ(company.Lookup(Stock.AcctCodeId, {coded}), other);

    // Answering No must change nothing, and the next run then goes over all items. It reports 2
    // and not 3, because the floor item already carries the chosen code and is not counted again.
    user.Type("eTypeCode", "").Fill("eStockCode", "Tiles").Choose("rgUpdate", "All Stock Items");
    user.Click("bStart").Answer("Update all account codes for stock code \"Tiles\" to account code \"4000 Sales\"?",
                                No);
    user.Type("eStockCode", "").Click("bStart");
    user.Answer("Update all account codes for all stock items to account code \"4000 Sales\"?", Yes);
    user.Dismiss("2 stock items were given the account code.");
    EXPECT_EQ(company.Lookup(Stock.AcctCodeId, {coded}), sales);
    user.Screenshot("account-codes-wizard").Click("Close");
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

using namespace testing_support;

TEST_F(TextExport, ARunIsStartedFromTheKeyboard) {
    Define("Sales", kSales);
    // Alt+R opens the run window from the list and, further down, starts the run inside it. The
    // dates can be typed at once because the start date has the focus on opening.
    Run("fAcctExport").Press(Qt::ALT | Qt::Key_R);
    EXPECT_EQ(user.Title(), "Accounts Export Run");
    user.Keys("01/10/2023").Press(Qt::Key_Tab).Keys("31/12/2023");
    // Collected from the end date onwards, so the list gives the tab order of the buttons after
    // the two date fields.
    QStringList order;
    for (int i = 0; i < 3; ++i)
        order << user.Press(Qt::Key_Tab).Focused();
    EXPECT_EQ(order, (QStringList{"bDates", "bRun", "bClose"}));
    user.Press(Qt::ALT | Qt::Key_R).Answer("Start accounts export run?", Yes).Dismiss("Export Completed.");
    EXPECT_EQ(Written("Sales").substr(0, 6), "TranNo");
    // Escape closes just the run window, and the list behind it is active again.
    user.Press(Qt::Key_Escape);
    EXPECT_EQ(user.Title(), "Kovra Zandor Accounts Export");
    user.Click("bClose");
}

}  // namespace
}  // namespace kovra
