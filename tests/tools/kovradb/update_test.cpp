/*
 * Drives the upgrade program's window against real company files. A typical test spoils a current
 * company with SQL or AlterTable so that it looks old, closes it, starts the window and clicks
 * bUpdate through the robot, then opens the company afresh and checks its layout and contents. The
 * label lOverall tells a finished run from a refused one. Whoever prepares a company must let go
 * of it before the click, for the run needs exclusive access and refuses when another connection
 * is at work.
 */
#include <QDir>

#include "engine/components/data/key_walks.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/schema/company_list_table.h"
#include "tests/support/books/books_checker.h"
#include "tests/support/company/company_fixture.h"
#include "tests/support/robot/robot.h"
#include "tools/kovradb/update_window.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::HasSubstr;

constexpr char kCompleted[] = "Overall : Update Completed";

class Upgrading : public testing::Test, public TestInstallation {
protected:
    // The robot goes first, while the window it works on still exists.
    ~Upgrading() override { user_.reset(); }

    // Each call opens a connection of its own that lasts as long as the returned pointer, so the
    // tests hold it in an inner scope, or reset it, before a run that has to succeed.
    std::unique_ptr<Company> OpenCompany() { return std::make_unique<Company>(CompanyConnection(), prompts_); }

    // Makes the company look as an earlier version left it.
    void RunSql(const QStringList& statements) {
        const auto company = OpenCompany();
        for (const QString& statement : statements)
            CompanyQuery(*company, statement).ExecSQL();
    }

    // Takes the pieces out of a table's full-text index, as a company made before they were kept has it: a search
    // through them finds nothing there, and the books' check asks for the upgrade. Then the upgrade runs.
    template <typename Definition>
    void UpgradeWithoutTheTextsPieces(const Definition& definition, const QString& field, std::string_view word,
                                      const std::string& complaint) {
        {
            Database company({companyFolder});
            {
                CompanyTable table(company, definition);
                table.SetExclusive(true);
                table.UpdateDefs();
                // Taken from the table as it stands, so that only the settings of the text index
                // are changed.
                dovudu::TableOptions options = table.Options();
                options.textIndexFields.clear();
                options.textIndexPieces = false;
                table.AlterTable(options, true);
            }
            CompanyTable table(company, definition);
            table.Open();
            // No value at all means that there is no index of pieces to ask; an index that finds
            // nothing gives an empty list, as the tests below expect for "slab".
            EXPECT_FALSE(dovudu::RecordsWithPieces(table, field, word));
            EXPECT_EQ(CheckBooks(company).join('\n').toStdString(), complaint);
        }
        Start({companyFolder, "NOCOMPANY"}).Click("bUpdate");
        EXPECT_EQ(user.Text("lOverall"), kCompleted);
    }

    Robot& Start(const QStringList& arguments = {}) {
        window_ = std::make_unique<UpdateWindow>(arguments);
        return user.Do([this] { window_->ShowAlone(); });
    }

private:
    ScriptedPrompts prompts_;
    std::unique_ptr<UpdateWindow> window_;
    std::unique_ptr<Robot> user_ = std::make_unique<Robot>();

protected:
    // Bound to the robot made just above, so it has to stay declared after user_, and it must not
    // be used once the destructor has reset that.
    Robot& user = *user_;
};

TEST_F(Upgrading, AnOldCompanyGetsTheCurrentLayoutAndKeepsItsBooks) {
    {
        const auto company = OpenCompany();
        AddBasics(*company);
        AddInvoice(*company, AddCustomer(*company, "Acme"), {{AddItem(*company, {.description = "Slate"}), 10}});
        // Uses up key 2 and leaves no record under it. Acme has 1, so the customer added after the
        // upgrade must get 3, which shows that the table's last key was kept.
        company->Find(Debtors, {AddCustomer(*company, "Gone")}).Delete();
    }
    // Columns, tables and indexes are taken away, while Telex and iSuspended are added, so the run
    // must both build what is missing and remove what the schema does not have. Up to 13 rights go
    // as well, 151 to 163.
    RunSql({"ALTER TABLE Debtors DROP COLUMN Town, ADD COLUMN Telex CHAR(10) AT 1", "DROP TABLE Delivery",
            "DROP INDEX Tran.iOrderNo", "CREATE INDEX iSuspended ON Tran (Suspended)",
            "DELETE FROM Access WHERE Access_ID BETWEEN 151 AND 163", "ALTER TABLE Stock DROP COLUMN AcctCodeId"});

    Start({companyFolder, "NOCOMPANY"}).Click("bUpdate").Screenshot("kovradb");
    EXPECT_EQ(user.Text("lOverall"), kCompleted);
    EXPECT_EQ(user.Text("lTableName"), "Restructure done.");
    EXPECT_TRUE(QDir(companyFolder).exists("debtors.dbk"));

    const auto company = OpenCompany();
    for (const TableSchema* schema : RestructuredTables()) {
        CompanyTable table(*company, *schema);
        table.UpdateDefs();
        EXPECT_EQ(table.FieldDefs().size(), schema->Columns().size()) << schema->Properties().name;
        EXPECT_EQ(table.IndexDefs().size(), schema->Indexes().size()) << schema->Properties().name;
        EXPECT_EQ(table.Encrypted(), schema->Properties().encrypted) << schema->Properties().name;
    }
    for (const Right& right : AllRights())
        EXPECT_EQ(company->Lookup(Access.Access_Name, {right.id}), right.name);
    EXPECT_EQ(company->User().Logon(kAdministratorName, ""), LogonResult::Accepted);
    EXPECT_EQ(company->Lookup(Debtors.Company, {1}), "Acme");
    // Filling in the town matters: Debtors lost one column and gained one, so the column count
    // above comes out right even with Telex in and Town out.
    EXPECT_EQ(AddCustomer(*company, "Next", {{Debtors.Town, "Perth"}}), 3);
    EXPECT_EQ(company->Lookup(Shades.InStock, {1, "A1"}), 90);
    EXPECT_EQ(company->Lookup(Stock.AcctCodeId, {1}), 0);
    EXPECT_TRUE(BooksAreInOrder(*company));
}

TEST_F(Upgrading, AnOldCompanysDocumentsGetTheIndexOfTheirTextsPieces) {
    {
        const auto company = OpenCompany();
        AddBasics(*company);
        const TranKey invoice =
            AddInvoice(*company, AddCustomer(*company, "Acme"), {{AddItem(*company, {.description = "Slate"}), 10}});
        company->Find(Tran, invoice).Update({{Tran.OrderNo, "PO-Slate"}});
    }
    UpgradeWithoutTheTextsPieces(Tran, "OrderNo", "SLATE",
                                 "Documents: their texts have no index of their pieces, which an upgrade builds.");

    const auto company = OpenCompany();
    CompanyTable tran(*company, Tran);
    tran.Open();
    EXPECT_THAT(dovudu::RecordsWithPieces(tran, "OrderNo", "slate"), testing::Optional(testing::SizeIs(1)));
    // "slab" shares its first three letters with Slate, which must not be enough. The empty list,
    // rather than no value, also shows that the index now exists.
    EXPECT_THAT(dovudu::RecordsWithPieces(tran, "OrderNo", "slab"), testing::Optional(testing::IsEmpty()));
    EXPECT_TRUE(BooksAreInOrder(*company));
}

TEST_F(Upgrading, AnOldCompanysItemsGetTheIndexOfTheirTextsPieces) {
    {
        const auto company = OpenCompany();
        AddBasics(*company);
        AddItem(*company, {.description = "Ivory Matt 300", .more = {{Stock.SuppPartNo, "IV-300"}}});
        AddItem(*company, {.description = "Slate"});
    }
    UpgradeWithoutTheTextsPieces(Stock, "Description", "IVORY",
                                 "Items: their texts have no index of their pieces, which an upgrade builds.");

    const auto company = OpenCompany();
    CompanyTable stock(*company, Stock);
    stock.Open();
    EXPECT_THAT(dovudu::RecordsWithPieces(stock, "Description", "matt"), testing::Optional(testing::SizeIs(1)));
    // This field was not searched before the upgrade, but its index went too when all the fields
    // were cleared. The piece "v-3" runs across the hyphen of "IV-300".
    EXPECT_THAT(dovudu::RecordsWithPieces(stock, "SuppPartNo", "v-3"), testing::Optional(testing::SizeIs(1)));
    EXPECT_THAT(dovudu::RecordsWithPieces(stock, "Description", "slab"), testing::Optional(testing::IsEmpty()));
    EXPECT_TRUE(BooksAreInOrder(*company));
}

TEST_F(Upgrading, TheDefaultRunDoesTheListAndTheCompanyInUse) {
    {
        Database homeTables({installation.HomeFolder()});
        CompanyQuery(homeTables, "DROP INDEX CompanyPath.iType").ExecSQL();
        CompanyQuery(homeTables, "ALTER TABLE CompanyPath DROP COLUMN CompanyType").ExecSQL();
    }
    RunSql({"DELETE FROM Access WHERE Access_ID > 284"});  // as in a new company
    // The window reports the missing column as it opens, before the run that puts it back.
    Start().Dismiss("Field 'CompanyType' not found").Click("bUpdate");
    EXPECT_EQ(user.Text("lOverall"), kCompleted);
    EXPECT_EQ(installation.Companies().at(0).folder, companyFolder);
    EXPECT_EQ(installation.Companies().at(0).type, "LIVE");
    EXPECT_TRUE(OpenCompany()->Exists(Access, {Rights.OverrideCustomerSpecs.id}));
}

TEST_F(Upgrading, ARunCannotBeStartedAgainOrClosedHalfWay) {
    Start();
    bool looked = false;
    QObject::connect(&user.Find<ProgressBar>("pbTables"), &QProgressBar::valueChanged, [&](int tablesDone) {
        // A value of 0 means that no table is done yet, so the checks wait for the first one.
        if (tablesDone == 0)
            return;
        looked = true;
        EXPECT_FALSE(user.Enabled("bUpdate") || user.Enabled("lOptions"));
        EXPECT_FALSE(user.FrontWindow()->close());
    });
    EXPECT_EQ(user.Click("bUpdate").Text("lOverall"), kCompleted);
    // Without `looked` the test would pass even if the bar never moved and the checks inside the
    // handler never ran. The button must also be usable again after the run.
    EXPECT_TRUE(looked && user.Enabled("bUpdate"));
}

TEST_F(Upgrading, ATableThatWouldLoseDataIsLeftAsItWas) {
    // InStock is text here. 'plenty' is no number, which gives the first refusal; once both rows
    // hold '6' they can be converted, but they share the key of 1 and A1, which gives the second.
    RunSql({"DROP TABLE Shades", "CREATE TABLE Shades (StockId INTEGER, Shade CHAR(10), InStock CHAR(10))",
            "INSERT INTO Shades VALUES (1, 'A1', '5')", "INSERT INTO Shades VALUES (1, 'A1', 'plenty')"});
    const auto expectRefusal = [&](const char* reason) {
        const QString message = user.Click("bUpdate").Message();
        EXPECT_THAT(message.toStdString(), HasSubstr("The table Shades has been left as it was."));
        EXPECT_THAT(message.toStdString(), HasSubstr(reason));
        EXPECT_NE(user.Dismiss(message).Text("lOverall"), kCompleted);
        EXPECT_EQ(user.Text("lTableName"), "shades.dat");
        EXPECT_EQ(OpenCompany()->All(Shades).Count(), 2);
    };
    Start();
    expectRefusal("the field \"InStock\" cannot keep");
    RunSql({"UPDATE Shades SET InStock = '6'"});
    expectRefusal("the same key");
}

TEST_F(Upgrading, ARefusalIsNeverCalledCompleted) {
    Start({"NOCOMPANY"}).Click("bUpdate").Dismiss("The specified path : NOCOMPANY does not exist.");
    EXPECT_EQ(user.Text("lOverall"), "Overall");

    user.Click("lOptions").Choose("pcDatabase", "By Folder").Fill("eFolder", QDir::rootPath());
    user.Screenshot("kovradb-options");
    user.Click("bUpdate").Dismiss("The specified path does not contain a Kovra Zandor database.");
    EXPECT_EQ(user.Text("lOverall"), "Overall");

    auto workstation = OpenCompany();
    // The value is not used. Reading it puts this connection to work on the company's files, which
    // denies the run exclusive access until the reset below.
    workstation->Setting(System.CurrMonth);
    user.Choose("pcDatabase", "By Company")
        .Choose("eCompany", companyFolder)
        .Screenshot("kovradb-list")
        .Click("bUpdate");
    user.Dismiss("Cannot gain exclusive access to Kovra Zandor data files :\n" + companyFolder +
                 "\nPlease check Kovra Zandor is not open on any computer.");
    EXPECT_EQ(user.Text("lOverall"), "Overall");

    workstation.reset();
    EXPECT_EQ(user.Click("bUpdate").Text("lOverall"), kCompleted);
}

TEST_F(Upgrading, AVeryLongListIsWalkedUntilACompanyIsInUse) {
    {
        Database homeTables({installation.HomeFolder()});
        Transaction transaction(homeTables);
        homeTables.Insert(CompanyPath, {{CompanyPath.CompanyName, "Gone"}, {CompanyPath.CompanyPath, "/gone"}});
        for (int n = 1; n < 10'000; ++n)
            homeTables.Insert(CompanyPath, {{CompanyPath.CompanyName, QString("Z%1").arg(n)}});
        transaction.Commit();
    }
    const auto workstation = OpenCompany();
    workstation->Setting(System.CurrMonth);
    // The run goes on after the path that does not exist, but stops at the company in use.
    Start().Click("bUpdate").Dismiss("Company : Gone\nThe specified path : /gone does not exist.");
    user.Dismiss("Cannot gain exclusive access to Kovra Zandor data files :\n" + companyFolder);
    EXPECT_THAT(user.Message().toStdString(), HasSubstr("and then click"));
    EXPECT_EQ(user.Dismiss(user.Message()).Text("lOverall"), "Overall");
}

TEST_F(Upgrading, ARightThatCannotBeAddedIsAnError) {
    // Row 1 takes the name of a right that belongs under another number, so adding that right
    // breaks the unique index. The error has to come out rather than leave the right missing
    // unnoticed.
    RunSql({"DELETE FROM Access WHERE Access_ID > 1", "CREATE UNIQUE INDEX iOnce ON Access (Access_Name)",
            "UPDATE Access SET Access_Name = 'dm Web Portal Orders' WHERE Access_ID = 1"});
    EXPECT_ANY_THROW(AddAccessRights(*OpenCompany()));
}

}  // namespace
}  // namespace kovra
