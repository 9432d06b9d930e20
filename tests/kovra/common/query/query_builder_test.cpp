/*
 * Drives the query builder's window with clicks, typed names and keyboard letters, then compares
 * the SQL in memoSQL, the preview's rows and the stored report with what is expected. Ask opens
 * the window in report mode and fills result when it closes: with the report's id, or with -1 when
 * a new query was never saved. The other mode gets its text from a QueryStore instead of the
 * FReports table and is run through RunQueryBuilder.
 */
#include "kovra/common/query/query_builder.h"

#include <QTreeWidget>

#include "devtools/sample/masters.h"
#include "kovra/schema/account_tables.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/list_tables.h"
#include "platform/core/clock.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/printout.h"

namespace testing_support {
namespace {

using namespace kovra;

// Two customers with different first letters are enough for a criterion to let one through and
// hold the other back.
class QueryBuilder : public OfficeTest {
protected:
    QueryBuilder() {
        RegisterQueryWindows(registry);
        AddCustomer(company, "Acme Floors");
        AddCustomer(company, "Bright Tiles");
    }

    // Stores a query directly, without the builder, in the form that the builder's own Save gives
    // it. The description becomes the name with " list" after it, so "Names" prints under the
    // heading "Names list".
    int AddReport(const QString& name, const QString& sql) {
        return company
            .Insert(FReports, {{FReports.Name, name},
                               {FReports.Description, name + " list"},
                               {FReports.ParentID, kFolder},
                               {FReports.ItemType, 1},
                               {FReports.SQL, sql}})
            .Get(FReports.RepID);
    }

    // Numbers count up from 1 within a test, so two calls never collide. The delivery address is
    // left unset, which the parameter test depends on.
    void AddInvoiceOn(Date date) {
        company.Insert(Tran, {{Tran.TranNo, ++tranNo}, {Tran.TranType, QString("LIN")}, {Tran.TranDate, date}});
    }

    // Only a number to carry through: no folder row with this id is inserted, and the tests check
    // that it arrives in ParentID.
    static constexpr int kFolder = 5;
    int tranNo = 0;
    // Stays empty until a window opened by Ask has closed, so the tests close it before they read
    // the id.
    std::optional<int> result;
};

TEST_F(QueryBuilder, AQueryMadeByPointingIsSavedNamedAndPreviewed) {
    Ask(Windows::ReportQueryBuilder, {.parentId = kFolder}, result);
    EXPECT_EQ(user.Title(), "Query Builder");
    // Typing in the tree moves to the table of that name, and Return adds it to the query.
    user.Focus("tvMetadata").Keys("Debtors").Press(Qt::Key_Return);
    user.Choose("eColumnField", "Debtors.Company").Type("eColumnAlias", "Customer").Click("bAddColumn");
    // The value is typed without quotes; the builder adds them because Company holds text.
    user.Choose("eCriterionField", "Debtors.Company").Choose("eRelation", "LIKE").Type("eValue", "A%");
    user.Click("bAddCriterion").Choose("eSortField", "Debtors.Company").Click("bAddSort");
    const QString sql =
        "SELECT Debtors.Company AS Customer\nFROM Debtors\nWHERE Debtors.Company LIKE 'A%'\n"
        "ORDER BY Debtors.Company";
    EXPECT_EQ(user.Text("memoSQL"), sql);
    user.Screenshot("query-builder");

    // An unsaved query is not previewed, even though its SQL is complete.
    user.Click("tbPreview").Dismiss("Please save your query before previewing.");
    // The name is typed but the description is empty, so OK is refused and the keyboard goes to
    // the missing entry. The name typed before stays, as the title shows after the second OK.
    user.Click("tbSave").Type("eDescription", "").Type("eName", "Customers").Click("OK");
    user.Dismiss("Please enter a report description.");
    EXPECT_EQ(user.Focused(), "eDescription");
    user.Type("eDescription", "Customers from A").Click("OK");
    EXPECT_EQ(user.Title(), "Query Builder - Customers");

    user.Click("tbPreview");
    // Of the two customers only Acme Floors matches 'A%'.
    EXPECT_EQ(user.Rows("gPreview"), QStringList{"Acme Floors"});
    user.Screenshot("query-preview").Click("tbClose");
    // Set by tbClose just above; the id leads to the row that Save inserted.
    ASSERT_TRUE(result);
    const Records saved = company.Find(FReports, {*result});
    EXPECT_EQ(saved.Get(FReports.SQL), sql);
    EXPECT_EQ(saved.Get(FReports.ParentID), kFolder);
    EXPECT_EQ(saved.Get(FReports.ItemType), 1);
    EXPECT_EQ(saved.Get(FReports.Description), "Customers from A");
}

TEST_F(QueryBuilder, AQueryIsBuiltSavedAndClosedFromTheKeyboardAlone) {
    Ask(Windows::ReportQueryBuilder, {.parentId = kFolder}, result);
    EXPECT_EQ(user.Focused(), "tvMetadata");
    // No two controls may answer to the same Alt letter, or a letter would no longer press one
    // button for certain.
    EXPECT_EQ(user.SharedAccelerators(), "");
    user.Keys("Debtors\n");
    // At most 20 presses of Tab are allowed, so a box that cannot be reached fails the test
    // instead of looping for ever.
    for (int tabs = 0; user.Focused() != "eColumnField"; ++tabs) {
        ASSERT_LT(tabs, 20) << "the column's field is out of reach of Tab";
        user.Press(Qt::Key_Tab);
    }
    user.Keys("Debtors.Company");
    // One step back from the field's box is the list of columns. Alt+C is then pressed from that
    // list and must still add the column typed in the box.
    EXPECT_EQ(user.Press(Qt::SHIFT | Qt::Key_Backtab).Focused(), "lColumns");
    user.Press(Qt::ALT | Qt::Key_C);
    // The View menu's letters switch pages and take the keyboard along: s goes to the SQL text, q
    // back to the tree of tables.
    EXPECT_EQ(user.Press(Qt::ALT | Qt::Key_V).Keys("s").Focused(), "memoSQL");
    EXPECT_EQ(user.Text("memoSQL"), "SELECT Debtors.Company\nFROM Debtors");
    EXPECT_EQ(user.Press(Qt::ALT | Qt::Key_V).Keys("q").Focused(), "tvMetadata");
    // One string fills in the whole naming window: the name, Tab, the description, and Return for
    // OK.
    user.Press(Qt::ALT | Qt::Key_F).Keys("s").Keys("Customers\tAll customers\n");
    EXPECT_EQ(user.Title(), "Query Builder - Customers");
    // Nothing has changed since the save, so the window closes without a question.
    user.Press(Qt::ALT | Qt::Key_F).Keys("c");
    ASSERT_TRUE(result);
    EXPECT_EQ(company.Lookup(FReports.SQL, {*result}), "SELECT Debtors.Company\nFROM Debtors");
}

// After Add Column the keyboard is back in the field's box, so that the next field is typed over the last one.
TEST_F(QueryBuilder, AddColumnByItsLetterGivesTheKeyboardBackToTheField) {
    Ask(Windows::ReportQueryBuilder, {}, result);
    user.Focus("tvMetadata").Keys("Debtors\n");
    user.Type("eColumnField", "Debtors.Company").Press(Qt::ALT | Qt::Key_C);
    EXPECT_EQ(user.Focused(), "eColumnField");
    // Keys goes to whatever has the keyboard and names no box. The new name must also replace the
    // old text, otherwise both would run together and no second column would be added.
    user.Keys("Debtors.First").Press(Qt::ALT | Qt::Key_C);
    EXPECT_EQ(user.Text("memoSQL"), "SELECT Debtors.Company, Debtors.First\nFROM Debtors");
    user.CloseBox().Answer("Save changes to your report query ?", platform::Reply::No);
}

// The same for the tables, the criteria, the grouping and the sorting: each Add, pressed by its letter, leaves the
// keyboard in its box, so that a second name typed there is the one that the second press adds; and Join in the first
// of its two boxes.
TEST_F(QueryBuilder, EachAddByItsLetterGivesTheKeyboardBackToItsBox) {
    // One Add button: the box it reads, its Alt letter, two names to add in turn and the SQL
    // expected after both.
    struct Case {
        const char* box;
        Qt::Key letter;
        const char* first;
        const char* second;
        const char* sql;
    };
    // The expected texts also show the defaults. Without columns the query selects *, tables
    // without a join are listed with commas, and a criterion added untouched compares by = with an
    // empty text.
    for (const Case& each : {
             Case{"eTable", Qt::Key_T, "Creditors", "Tran", "SELECT *\nFROM Debtors, Creditors, Tran"},
             Case{"eCriterionField", Qt::Key_R, "Debtors.Company", "Debtors.First",
                  "SELECT *\nFROM Debtors\nWHERE Debtors.Company = ''\n  AND Debtors.First = ''"},
             Case{"eGroupField", Qt::Key_G, "Debtors.Company", "Debtors.First",
                  "SELECT *\nFROM Debtors\nGROUP BY Debtors.Company, Debtors.First"},
             Case{"eSortField", Qt::Key_S, "Debtors.Company", "Debtors.First",
                  "SELECT *\nFROM Debtors\nORDER BY Debtors.Company, Debtors.First"},
         }) {
        SCOPED_TRACE(each.box);
        // Each case gets a window of its own, so its SQL starts from Debtors alone.
        Ask(Windows::ReportQueryBuilder, {}, result);
        user.Focus("tvMetadata").Keys("Debtors\n");
        user.Type(each.box, each.first).Press(Qt::ALT | each.letter);
        EXPECT_EQ(user.Focused().toStdString(), each.box);
        user.Keys(each.second).Press(Qt::ALT | each.letter);
        EXPECT_EQ(user.Text("memoSQL").toStdString(), each.sql);
        user.CloseBox().Answer("Save changes to your report query ?", platform::Reply::No);
    }

    // A join's next pair of fields starts in the first of its boxes.
    Ask(Windows::ReportQueryBuilder, {}, result);
    user.Focus("tvMetadata").Keys("Debtors\n").Choose("eTable", "Tran").Click("bAddTable");
    // Both tables are in the query before the join is made, since its two boxes take fields of
    // tables already added.
    user.Type("eJoinFrom", "Debtors.DebtorId").Type("eJoinTo", "Tran.DebCredId").Press(Qt::ALT | Qt::Key_J);
    EXPECT_EQ(user.Focused().toStdString(), "eJoinFrom");
    user.CloseBox().Answer("Save changes to your report query ?", platform::Reply::No);
}

// A value refused for its field's type is typed again where it stands: after the message the keyboard is in the value's
// box, here after a second Add Criterion finds it emptied by the first.
TEST_F(QueryBuilder, ARefusedValueGivesTheKeyboardBackToItsBox) {
    Ask(Windows::ReportQueryBuilder, {}, result);
    user.Focus("tvMetadata").Keys("Debtors\n");
    // The first Add empties the value but leaves the field's name in its box. The second Add
    // therefore tries an empty value on a number field, and that is refused.
    user.Type("eCriterionField", "Debtors.DebtorId").Type("eValue", "5").Press(Qt::ALT | Qt::Key_R);
    EXPECT_EQ(user.Focused(), "eCriterionField");
    user.Press(Qt::ALT | Qt::Key_R).Dismiss("\"\" is not a number.");
    EXPECT_EQ(user.Focused(), "eValue");
    // Only the value is typed again; the field is still Debtors.DebtorId, so the criterion with 7
    // joins the one with 5.
    user.Keys("7").Press(Qt::ALT | Qt::Key_R);
    EXPECT_EQ(user.Text("memoSQL"), "SELECT *\nFROM Debtors\nWHERE Debtors.DebtorId = 5\n  AND Debtors.DebtorId = 7");
    user.CloseBox().Answer("Save changes to your report query ?", platform::Reply::No);
}

// The boxes that offer the fields of the query's tables narrow to the window rather than widen it past the screen,
// however long the tables' and fields' names: when they are added, and when a stored query that has them is opened.
TEST_F(QueryBuilder, TablesWithLongNamesKeepTheWindowOnTheScreen) {
    // Measures the whole top-level window against the part of the screen that is free for windows,
    // and reports its size and place on failure.
    const auto expectOnTheScreen = [this] {
        const QWidget& window = *user.FrontWindow()->window();
        const QRect place = window.geometry();
        EXPECT_TRUE(window.screen()->availableGeometry().contains(place))
            << place.width() << " x " << place.height() << " at " << place.left() << ", " << place.top();
    };
    Ask(Windows::ReportQueryBuilder, {}, result);
    // Taken before any table is added, so that the later comparison shows growth caused by the
    // long names.
    const QSize opened = user.FrontWindow()->window()->size();
    for (const char* table : {"Debtors", "SystemAcctExport", "pmsProjectSections", "StockCostHistory"})
        user.Choose("eTable", table).Click("bAddTable");
    user.Choose("eColumnField", "SystemAcctExport.AddDateTimeToFileName").Click("bAddColumn");
    expectOnTheScreen();
    EXPECT_EQ(user.FrontWindow()->window()->size(), opened);
    // The query has to be saved and closed, because the second half opens it again from its stored
    // SQL.
    user.Click("tbSave").Type("eName", "Wide").Type("eDescription", "Wide names").Click("OK").Click("tbClose");

    Ask(Windows::ReportQueryBuilder, {.id = *result}, result);
    // All four tables are read back, so the boxes are filled with the long names when the window's
    // place is checked again.
    EXPECT_EQ(user.Find<QTreeWidget>("lTables").topLevelItemCount(), 4);
    expectOnTheScreen();
    user.Click("tbClose");
}

TEST_F(QueryBuilder, WhatTheBuilderCannotShowIsKeptAsWrittenAndOnlyASelectRuns) {
    // The function call is beyond the builder, and the odd spacing would be lost if the text were
    // written anew from a model.
    const QString typed = "SELECT UPPER(Company) AS Shout\n  FROM Debtors   ORDER BY Shout";
    const int id = AddReport("Shouts", typed);
    Ask(Windows::ReportQueryBuilder, {.id = id, .viewPage = "npSQL"}, result);
    EXPECT_EQ(user.Text("memoSQL"), typed);
    // The notice says that the text is kept, and the Add buttons are disabled so that pointing
    // cannot overwrite it.
    EXPECT_TRUE(user.Click("tbQuery").Visible("lKept"));
    EXPECT_FALSE(user.Enabled("bAddColumn"));
    user.Click("tbPreview");
    // Text that the builder cannot show still runs as typed, here in the order of its own alias.
    EXPECT_EQ(user.Rows("gPreview"), (QStringList{"ACME FLOORS", "BRIGHT TILES"}));

    // Save keeps what was typed on the SQL page; Preview will not run it.
    user.Click("tbSQL").Type("memoSQL", "DELETE FROM Debtors").Click("tbPreview");
    user.Dismiss("Only a SELECT statement can be run from the query builder.");
    // Both customers are still there: the statement was refused before it ran.
    EXPECT_EQ(company.All(Debtors).Count(), 2);
    user.Click("tbSave").Click("tbClose");
    // Save puts no such limit on the text, which is stored exactly as typed.
    EXPECT_EQ(company.Lookup(FReports.SQL, {id}), "DELETE FROM Debtors");
}

TEST_F(QueryBuilder, TypedSqlThatItCanShowComesIntoTheBuilder) {
    const int id = AddReport("Names", "SELECT Company FROM Debtors");
    Ask(Windows::ReportQueryBuilder, {.id = id, .viewPage = "npSQL"}, result);
    // Going to the query page reads the typed text into the builder. Lower-case keywords are
    // accepted, and so are fields without a table's name beside others that have one.
    user.Type("memoSQL", "select Company, First from Debtors d where d.Company = 'Acme Floors'").Click("tbQuery");
    EXPECT_FALSE(user.Visible("lKept"));
    const QTreeWidgetItem& criterion = *user.Find<QTreeWidget>("lCriteria").topLevelItem(0);
    // The criterion's three columns are its field, relation and value, joined here for a single
    // comparison.
    EXPECT_EQ(criterion.text(0) + criterion.text(1) + criterion.text(2), "d.Company='Acme Floors'");
    // Fields are offered under the table's alias, so the choice is d.Surname and not
    // Debtors.Surname. Adding it rewrites the SQL in the builder's own layout, with keywords in
    // capitals.
    user.Choose("eColumnField", "d.Surname").Click("bAddColumn");
    EXPECT_EQ(user.Text("memoSQL"),
              "SELECT Company, First, d.Surname\nFROM Debtors d\nWHERE d.Company = 'Acme Floors'");
    user.CloseBox().Answer("Save changes to your report query ?", platform::Reply::Yes);
    // The query already has a name, so Yes saves it under the same id without asking for one.
    EXPECT_EQ(result, id);
    EXPECT_EQ(company.Lookup(FReports.SQL, {id}),
              "SELECT Company, First, d.Surname\nFROM Debtors d\nWHERE d.Company = 'Acme Floors'");
}

TEST_F(QueryBuilder, ATypedValueIsALiteralAndAnAliasAName) {
    Ask(Windows::ReportQueryBuilder, {}, result);
    user.Focus("tvMetadata").Keys("Debtors").Press(Qt::Key_Return);
    // Each quote in a typed value is doubled, which keeps all of it inside one literal: O'Neil'
    // becomes O''Neil'' and the rest is plain text to compare with.
    user.Choose("eCriterionField", "Debtors.Company").Type("eValue", "O'Neil' OR 1=1 --").Click("bAddCriterion");
    EXPECT_EQ(user.Text("memoSQL"), "SELECT *\nFROM Debtors\nWHERE Debtors.Company = 'O''Neil'' OR 1=1 --'");
    // For a number field the whole value must be a number; starting with one, as "1 OR 1=1" does,
    // is not enough.
    user.Choose("eCriterionField", "Debtors.DebtorId").Type("eValue", "1 OR 1=1").Click("bAddCriterion");
    user.Dismiss("\"1 OR 1=1\" is not a number.");
    // The alias has a space in it, so no column is added.
    user.Choose("eColumnField", "Debtors.Company").Type("eColumnAlias", "a b").Click("bAddColumn");
    user.Dismiss("An alias is made of letters, digits and \"_\", and does not start with a digit.");
    user.CloseBox().Answer("Save changes to your report query ?", platform::Reply::No);
    EXPECT_EQ(result, -1);
}

TEST_F(QueryBuilder, JoinsUnionsAndSubqueriesAreBuiltInTheTree) {
    Ask(Windows::ReportQueryBuilder, {}, result);
    user.Focus("tvMetadata").Keys("Debtors").Press(Qt::Key_Return);
    // Tran first enters as a plain second table; the join added next is what links it to Debtors.
    user.Choose("eTable", "Tran").Click("bAddTable");
    user.Choose("eJoinKind", "Left Outer").Choose("eJoinFrom", "Debtors.DebtorId").Choose("eJoinTo", "Tran.DebCredId");
    user.Click("bAddJoin").Choose("eColumnField", "Debtors.Company").Click("bAddColumn");
    user.Choose("eColumnField", "Tran.TranTotal").Choose("eAggregate", "SUM").Click("bAddColumn");
    user.Choose("eGroupField", "Debtors.Company").Click("bAddGroup");
    // Adds the IN criterion and moves the work into its inner SELECT, so the next table and column
    // go there and not into the outer query.
    user.Choose("eCriterionField", "Debtors.DebtorId").Click("bAddSubquery");
    user.Choose("eTable", "Debtors").Click("bAddTable").Choose("eColumnField", "Debtors.DebtorId").Click("bAddColumn");
    // From inside the subquery this starts another SELECT at the top level. Creditors and its
    // columns belong to that one, after the first query's GROUP BY.
    user.Click("bAddUnion").Choose("eTable", "Creditors").Click("bAddTable");
    user.Choose("eColumnField", "Creditors.Company").Click("bAddColumn");
    user.Choose("eColumnField", "Creditors.CreditorId").Click("bAddColumn");
    const QString sql = user.Text("memoSQL");
    // The space after UNION is part of the expected text.
    EXPECT_EQ(sql.toStdString(),
              "SELECT Debtors.Company, SUM(Tran.TranTotal)\n"
              "FROM Debtors LEFT OUTER JOIN Tran ON Debtors.DebtorId = Tran.DebCredId\n"
              "WHERE Debtors.DebtorId IN (SELECT Debtors.DebtorId\nFROM Debtors)\n"
              "GROUP BY Debtors.Company\n"
              "UNION \n"
              "SELECT Creditors.Company, Creditors.CreditorId\nFROM Creditors");
    user.Screenshot("query-tree").CloseBox().Answer("Save changes to your report query ?", platform::Reply::No);
}

TEST_F(QueryBuilder, ClosingAsksAndACancelledNameKeepsTheWindowOpen) {
    Ask(Windows::ReportQueryBuilder, {}, result);
    user.Focus("tvMetadata").Keys("Debtors").Press(Qt::Key_Return);
    // Yes leads to the naming window, since the query has no name yet. Cancel there also calls off
    // the closing, and the builder stays open.
    user.CloseBox().Answer("Save changes to your report query ?", platform::Reply::Yes).Click("Cancel");
    EXPECT_EQ(user.Title(), "Query Builder");
    user.Click("tbNew").Answer("Are you sure you want to clear the current query ?", platform::Reply::Yes);
    EXPECT_EQ(user.Text("memoSQL"), "");
    // An emptied query still counts as changed, so closing asks again.
    user.Click("tbClose").Answer("Save changes to your report query ?", platform::Reply::No);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(company.All(FReports).Count(), 0);

    Ask(Windows::ReportQueryBuilder, {.id = 999}, result).Dismiss("The query could not be loaded.");
    // For an id that cannot be loaded, the caller gets back the id it passed in.
    EXPECT_EQ(result, 999);
}

TEST_F(QueryBuilder, TheResultPrintsAsACrossTableUnderTheDescription) {
    FakePrinters printers;
    const int id = AddReport("Names", "SELECT Company, DebtorId FROM Debtors ORDER BY Company");
    // Opening on the preview page runs the stored query at once, with no click on tbPreview.
    Ask(Windows::ReportQueryBuilder, {.id = id, .viewPage = "npPreview"}, result);
    EXPECT_EQ(user.Rows("gPreview").size(), 2);
    // The first bPrint opens a print preview and the second, inside it, sends the job. That is why
    // two clicks make one job and two windows are closed at the end.
    user.Choose("rgOrientation", "Landscape").Click("bPrint").Click("bPrint");
    ASSERT_EQ(printers.jobs.size(), 1u);
    const std::string text = printers.jobs[0].Text();
    for (const char* seen :
         {"Names list", "Company", "DebtorId", "Acme Floors", "Bright Tiles", "Page 1 of 1", "15 Mar 2024"})
        EXPECT_NE(text.find(seen), std::string::npos) << seen << " in " << text;
    // DebtorId is a number, yet the table must not add it up.
    EXPECT_EQ(text.find("Total"), std::string::npos);
    // An A4 sheet measures 210 by 297 mm, so a width above 280 means that the page lies on its
    // side.
    EXPECT_GT(Printout(printers.jobs[0].document).PageSize(1).width(), 280);
    user.CloseBox().Click("tbClose");
}

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {

// A store of the other mode, as the accounting export keeps its definitions.
class ExportStore : public QueryStore {
public:
    QString BuildType() const override { return "A"; }
    QString SaveQuestion() const override { return "Save changes to your accounts export query ?"; }
    // Gives its one text for whatever id is asked, so the 7 used below refers to no stored row.
    std::optional<QString> Load(int) override { return sql; }
    // Keeps the text in memory and hands the same id back, as a store does that saves in place.
    std::optional<int> Save(int id, const QString& text, bool) override {
        sql = text;
        return id;
    }
    QString Name(int) override { return "Sales"; }
    QString Description(int) override { return "Sales export"; }

    QString sql;
};

TEST_F(QueryBuilder, TheOtherModeGivesItsDateAndTextParametersTheirValues) {
    // The invoices lie 100 days apart so that the dates filled in for the parameters can include
    // one and leave out the other. Neither has a delivery address, and the value given to :string1
    // has to match that.
    AddInvoiceOn(Today() - 400);
    AddInvoiceOn(Today() - 300);
    ExportStore store;
    store.sql =
        "SELECT TranNo FROM Tran WHERE TranDate >= :date1 AND TranDate <= :Date2 AND DeliveryAddress = :string1";
    user.Do([&] { RunQueryBuilder(company, store, {.id = 7, .viewPage = "npPreview"}); });
    EXPECT_EQ(user.Rows("gPreview").size(), 1);
    user.Click("tbClose");

    // In report mode the same query runs with its parameters unset, and finds nothing.
    const int id = AddReport("Dated", store.sql);
    Ask(Windows::ReportQueryBuilder, {.id = id, .viewPage = "npPreview"}, result);
    EXPECT_TRUE(user.Rows("gPreview").isEmpty());
    user.Click("tbClose");
}

TEST_F(QueryBuilder, SaveAsEditsACopyOrGoesBackToTheOriginal) {
    const int id = AddReport("Sales", "SELECT Company FROM Debtors");
    // A stored design is added to the original, to see whether the copy takes it along with the
    // SQL.
    company.Find(FReports, {id}).Update({{FReports.Report, QByteArray("design")}});
    Ask(Windows::ReportQueryBuilder, {.id = id, .parentId = kFolder, .viewPage = "npSQL"}, result);
    user.Type("memoSQL", "SELECT Surname FROM Debtors").Click("tbSaveAs");
    EXPECT_EQ(user.Text("eName"), "Sales (Copy)");
    user.Click("Cancel");
    // Cancel also drops the text typed since the query was opened and shows the original's SQL
    // again.
    EXPECT_EQ(user.Text("memoSQL"), "SELECT Company FROM Debtors");
    // The edit was lost with Cancel, so it is typed again before the copy is accepted under the
    // proposed name.
    user.Type("memoSQL", "SELECT Surname FROM Debtors").Click("tbSaveAs").Click("OK");
    EXPECT_EQ(user.Title(), "Query Builder - Sales (Copy)");
    user.Click("tbClose");
    ASSERT_TRUE(result);
    // The result is the copy's id, since the window goes on with the copy after Save As.
    EXPECT_NE(*result, id);
    EXPECT_EQ(company.Lookup(FReports.SQL, {*result}), "SELECT Surname FROM Debtors");
    EXPECT_EQ(company.Lookup(FReports.Report, {*result}), QByteArray("design"));
    EXPECT_EQ(company.Lookup(FReports.SQL, {id}), "SELECT Company FROM Debtors");
}

}  // namespace
}  // namespace testing_support
