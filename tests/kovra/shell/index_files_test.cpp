#include <QDir>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/components/table.h"
#include "engine/storage/files/framing.h"
#include "engine/storage/files/journal.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/procs/company/declared_indexes.h"
#include "kovra/schema/definitions.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "program_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;

constexpr int kAdjustments = 600;
const Date kDay(2024, 3, 1);
const QString kHeldElsewhere =
    "The table StockAdjust lacks indexes that Kovra Zandor needs, and they cannot be made again while another "
    "computer has it open.\nPlease check Kovra Zandor is not open on any other computer, then open the company again.";

// What Kovra says as it refuses what `use` does; empty where it does not refuse.
QString RefusalOf(const std::function<void()>& use) {
    try {
        use();
    } catch (const UserError& error) {
        return error.Message();
    }
    return {};
}

// Stock adjustments of one shade, a minute apart: the unique index iStockShadeDT holds each item, shade, date and time
// once. Their index file is made again by an open when it is lost.
class LostIndexFile : public ProgramTest {
protected:
    LostIndexFile() {
        Transaction transaction(company);
        for (int n = 0; n < kAdjustments; ++n)
            company.Insert(StockAdjust, Adjustment(n));
        transaction.Commit();
        company.CloseIdleTables();
    }

    static Changes Adjustment(int n) {
        return {{StockAdjust.StockId, 1},
                {StockAdjust.Shade, "A1"},
                {StockAdjust.AdjDate, kDay},
                {StockAdjust.AdjTime, Time(n / 60, n % 60)},
                {StockAdjust.Qty, 1}};
    }

    // Found without regard to case, as the engine finds it.
    std::filesystem::path IndexFile(const QString& table = "stockadjust") const {
        const QString name = QDir(companyFolder).entryList({table + ".idx"}, QDir::Files).value(0, table + ".idx");
        return std::filesystem::path(JoinPath(companyFolder, name).toStdString());
    }

    QStringList BackupFiles() const { return QDir(companyFolder).entryList({"*.dbk", "*.ibk", "*.bbk"}); }

    // Whether the table refuses a second adjustment at the time of the first, and still has every one.
    static void ExpectTheKeyHolds(Database& database) {
        EXPECT_ANY_THROW(database.Insert(StockAdjust, Adjustment(0)));
        EXPECT_EQ(database.All(StockAdjust).Count(), kAdjustments);
        EXPECT_TRUE(database.Exists(StockAdjust.iStockShadeDT, {1, "A1", kDay, Time(9, 59)}));
    }
};

TEST_F(LostIndexFile, KovraRebuildsTheDeclaredIndexesWhenItOpensTheCompany) {
    struct Case {
        const char* loss;
        std::function<void(const std::filesystem::path&)> damage;
        bool openedElsewhereFirst;  // the file is made again by another program's open, before Kovra's
    };
    const std::vector<Case> cases{
        {"cut short", [](const auto& file) { std::filesystem::resize_file(file, 4096); }, true},
        {"missing", [](const auto& file) { std::filesystem::remove(file); }, false},
        {"emptied", [](const auto& file) { std::filesystem::resize_file(file, 0); }, true},
    };
    for (const Case& lost : cases) {
        SCOPED_TRACE(lost.loss);
        lost.damage(IndexFile());
        if (lost.openedElsewhereFirst) {
            EXPECT_EQ(OtherWorkstation()->All(StockAdjust).Count(), kAdjustments);
        }

        StartAndLogOn();
        EXPECT_EQ(user.Title(), "Kovra Zandor 5.0  [ Company : Test Company ]");
        ExpectTheKeyHolds(OpenCompany());
        ExpectTheKeyHolds(*OtherWorkstation());
        user.Do([this] { window.reset(); });
    }
}

TEST_F(LostIndexFile, KovraRebuildsNothingWhereTheIndexesAreSound) {
    StartAndLogOn();
    EXPECT_EQ(user.Title(), "Kovra Zandor 5.0  [ Company : Test Company ]");
    EXPECT_TRUE(QDir(companyFolder).entryList({"*.dbk"}).isEmpty());
}

// Another program, which knows nothing of the declared indexes, has the table open after its index file was cut.
TEST_F(LostIndexFile, KovraRefusesTheTableWhileItsIndexesCannotBeMadeAgain) {
    std::filesystem::resize_file(IndexFile(), 4096);
    int duplicate = 0;
    {
        dovudu::TDOVUDUTable held(company.Component(), "stockadjust");
        held.Open();
        StartAndLogOn();
        EXPECT_EQ(user.Title(), "Kovra Zandor 5.0  [ Company : Test Company ]");
        EXPECT_EQ(RefusalOf([this] { OpenCompany().All(StockAdjust); }), kHeldElsewhere);
        EXPECT_ANY_THROW(OpenCompany().Insert(StockAdjust, Adjustment(0)));
        user.Do([this] { window.reset(); });

        // Nothing enforces the key of the table as that program has it.
        held.Append();
        held.FieldByName("StockId").SetValue(1);
        held.FieldByName("Shade").SetValue("A1");
        held.FieldByName("AdjDate").SetValue(kDay);
        held.FieldByName("AdjTime").SetValue(Time(0, 0));
        held.Post();
        duplicate = held.FieldByName("StockAdjustId").AsInteger();
    }
    EXPECT_EQ(
        RefusalOf([this] { company.All(StockAdjust); }),
        "The table StockAdjust lacks indexes that Kovra Zandor needs, and they cannot be made again, because some of "
        "its rows have the same key in the index \"iStockShadeDT\". None of its rows has been changed.");
    EXPECT_TRUE(BackupFiles().isEmpty());

    CompanyQuery(company, "DELETE FROM StockAdjust WHERE StockAdjustId = :Id", {{"Id", duplicate}}).ExecSQL();
    company.CloseIdleTables();
    StartAndLogOn();
    ExpectTheKeyHolds(OpenCompany());
}

// What a business adds to its tables by SQL is its own: a column with its values, and indexes. Kovra's open makes
// again only the declared indexes that a lost index file took with it.
TEST_F(LostIndexFile, KovraKeepsTheColumnsAndIndexesThatSqlAdded) {
    Transaction transaction(company);
    for (int n = 0; n < 5; ++n)
        company.Insert(Debtors, {{Debtors.Company, QString("Customer %1").arg(n)}});
    transaction.Commit();
    company.CloseIdleTables();
    for (const char* sql :
         {"ALTER TABLE Debtors ADD COLUMN LocalNote VARCHAR(20)", "UPDATE Debtors SET LocalNote = 'kept'",
          "CREATE INDEX iLocalNote ON Debtors (LocalNote)", "CREATE INDEX iQtyByDate ON StockAdjust (Qty, AdjDate)"})
        CompanyQuery(company, sql).ExecSQL();
    for (const QString& backup : BackupFiles())
        QFile::remove(JoinPath(companyFolder, backup));

    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "with the index files cut" : "with the index files whole");
        if (cut) {
            std::filesystem::resize_file(IndexFile("debtors"), 4096);
            std::filesystem::resize_file(IndexFile(), 4096);
        }
        StartAndLogOn();
        EXPECT_EQ(user.Title(), "Kovra Zandor 5.0  [ Company : Test Company ]");
        Company& books = OpenCompany();
        ExpectTheKeyHolds(books);
        EXPECT_EQ(books.All(Debtors).Count(), 5);
        EXPECT_TRUE(books.Exists(Debtors.iCompany, {"Customer 3"}));

        CompanyQuery kept(books, "SELECT COUNT(*) AS Kept FROM Debtors WHERE LocalNote = 'kept'");
        kept.Open();
        EXPECT_EQ(kept.FieldByName("Kept").AsInteger(), 5);
        for (const auto& [table, added] :
             {std::pair{"debtors", "iLocalNote"}, std::pair{"stockadjust", "iQtyByDate"}}) {
            dovudu::TDOVUDUTable stored(books.Component(), table);
            // What a lost index file held of the indexes beyond the declaration is gone with it.
            EXPECT_EQ(stored.GetIndexNames().contains(added), !cut) << table;
        }
        EXPECT_TRUE(BackupFiles().isEmpty()) << BackupFiles().join(' ').toStdString();
        user.Do([this] { window.reset(); });
    }
}

// The company is open on two workstations, whose look at the indexes has passed, when the file goes; the next open of
// the table makes it again with the engine's primary index alone. Neither workstation lets a duplicate in.
TEST_F(LostIndexFile, AnIndexFileLostWhileTheCompanyIsOpenLetsNoDuplicateIn) {
    struct Case {
        const char* loss;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const std::vector<Case> cases{
        {"cut short", [](const auto& file) { std::filesystem::resize_file(file, 4096); }},
        {"missing", [](const auto& file) { std::filesystem::remove(file); }},
        {"emptied", [](const auto& file) { std::filesystem::resize_file(file, 0); }},
    };
    for (const Case& lost : cases) {
        SCOPED_TRACE(lost.loss);
        StartAndLogOn();
        EXPECT_EQ(user.Title(), "Kovra Zandor 5.0  [ Company : Test Company ]");
        const std::unique_ptr<Company> second = OtherWorkstation();

        lost.damage(IndexFile());
        for (Database* workstation : {static_cast<Database*>(&OpenCompany()), static_cast<Database*>(second.get())}) {
            EXPECT_ANY_THROW(workstation->Insert(StockAdjust, Adjustment(0)));
            EXPECT_EQ(workstation->All(StockAdjust).Count(), kAdjustments);
        }
        ExpectTheKeyHolds(*second);
        user.Do([this] { window.reset(); });
    }
}

// While one workstation has the table open, the engine cannot make its lost index file again for another.
TEST_F(LostIndexFile, ALostIndexFileOfATableInUseIsToldInKovrasWords) {
    EXPECT_EQ(company.All(StockAdjust).Count(), kAdjustments);
    std::filesystem::resize_file(IndexFile(), 4096);
    EXPECT_EQ(RefusalOf([this] { OtherWorkstation()->All(StockAdjust); }), kHeldElsewhere);
    EXPECT_ANY_THROW(company.Insert(StockAdjust, Adjustment(0)));
}

// The declared indexes that the table's files lack, as another program reads them.
bool HasItsDeclaredIndexes(Database& database, const TableSchema& schema) {
    dovudu::TDOVUDUTable stored(database.Component(), StoredNameOf(schema));
    stored.Open();
    return LackingIndexes(schema, stored.FieldDefs(), stored.IndexDefs()).empty();
}

// The windows, and finds, open their tables by a secondary index, which the engine selects as it opens the table. The
// file goes once the company is open, after its open looked at the index files.
TEST_F(LostIndexFile, AWindowOrFindThatOpensItsTableByAnIndexFirstHasTheIndexesMadeAgain) {
    struct Case {
        const char* file;
        const TableSchema& table;
        const char* menu;   // none for a find
        const char* title;  // how it begins
    };
    const std::vector<Case> cases{
        {"debtors", Debtors, "Customers/Customer Maintenance", "Customer List"},
        {"stock", Stock, "Stock/Stock Maintenance", "Stock List"},
        {"tran", Tran, "Customers/Orders", "Customer Orders"},
        {"stock", Stock, nullptr, nullptr},
    };
    for (const Case& lost : cases) {
        SCOPED_TRACE(lost.menu ? lost.menu : "a find by supplier part number");
        company.CloseIdleTables();
        StartAndLogOn();
        std::filesystem::resize_file(IndexFile(lost.file), 4096);
        if (lost.menu) {
            user.Menu(lost.menu);
            EXPECT_EQ(user.Message().toStdString(), "");
            EXPECT_TRUE(user.Title().startsWith(lost.title)) << user.Title().toStdString();
        } else {
            EXPECT_EQ(RefusalOf([this] { OpenCompany().Find(Stock.iSuppPartNo, {"none such"}); }), "");
        }
        EXPECT_TRUE(HasItsDeclaredIndexes(company, lost.table));
        user.Do([this] { window.reset(); });
    }
}

// A query that is the first to use a table after its index file was lost, before the company was opened, meets the
// declared keys: the company's open has made them again.
TEST_F(LostIndexFile, AQueryThatUsesTheTableFirstMeetsTheDeclaredKeys) {
    std::filesystem::resize_file(IndexFile(), 4096);
    StartAndLogOn();
    EXPECT_ANY_THROW(CompanyQuery(OpenCompany(),
                                  "INSERT INTO StockAdjust (StockId, Shade, AdjDate, AdjTime, Qty) "
                                  "VALUES (1, 'A1', :Day, :Time, 1)",
                                  {{"Day", kDay}, {"Time", Time(0, 0)}})
                         .ExecSQL());
    ExpectTheKeyHolds(OpenCompany());
}

// A second workstation holds the table as its index file is cut. Once it lets go, the open that Kovra's words ask for
// brings the indexes back.
TEST_F(LostIndexFile, ATableOpenedByAnIndexWhileHeldElsewhereOpensOnceLetGo) {
    auto held = std::make_unique<dovudu::TDOVUDUTable>(company.Component(), "debtors");
    held->Open();
    std::filesystem::resize_file(IndexFile("debtors"), 4096);
    const QString debtorsHeld = QString(kHeldElsewhere).replace("StockAdjust", "Debtors");
    EXPECT_EQ(RefusalOf([this] { CompanyTable(*OtherWorkstation(), Debtors.iCompany).Open(); }), debtorsHeld);

    held.reset();
    StartAndLogOn().Menu("Customers/Customer Maintenance");
    EXPECT_EQ(user.Message().toStdString(), "");
    EXPECT_TRUE(user.Title().startsWith("Customer List")) << user.Title().toStdString();
    EXPECT_TRUE(HasItsDeclaredIndexes(company, Debtors));
}

// A business made the declared unique index again by SQL as one that admits duplicates, and a duplicate went in. Until
// the rows fit the declared key, the table keeps the index that it has.
TEST_F(LostIndexFile, AStoredIndexStaysWhereTheRowsDoNotFitTheDeclaredOne) {
    for (const char* sql : {R"(DROP INDEX StockAdjust."iStockShadeDT")",
                            "CREATE INDEX iStockShadeDT ON StockAdjust (StockId, Shade, AdjDate, AdjTime)",
                            "INSERT INTO StockAdjust (StockId, Shade, AdjDate, AdjTime, Qty) "
                            "SELECT StockId, Shade, AdjDate, AdjTime, Qty FROM StockAdjust WHERE AdjTime = '09:59'"})
        CompanyQuery(company, sql).ExecSQL();
    const auto stored = [this] {
        dovudu::TDOVUDUTable table(company.Component(), "stockadjust");
        return table.GetIndexNames().join(' ').toStdString();
    };
    const std::string before = stored();
    ASSERT_NE(before.find("iStockShadeDT"), std::string::npos);

    EXPECT_EQ(
        RefusalOf([this] { company.All(StockAdjust); }),
        "The table StockAdjust lacks indexes that Kovra Zandor needs, and they cannot be made again, because some of "
        "its rows have the same key in the index \"iStockShadeDT\". None of its rows has been changed.");
    EXPECT_EQ(stored(), before);
    CompanyQuery last(company, "SELECT COUNT(*) AS Kept, MAX(StockAdjustId) AS Duplicate FROM StockAdjust");
    last.Open();
    EXPECT_EQ(last.FieldByName("Kept").AsInteger(), kAdjustments + 1);
    const int duplicate = last.FieldByName("Duplicate").AsInteger();
    last.Close();

    CompanyQuery(company, "DELETE FROM StockAdjust WHERE StockAdjustId = :Id", {{"Id", duplicate}}).ExecSQL();
    ExpectTheKeyHolds(company);
}

// A transaction that first meets the table without its indexes saves nothing; they are made once it has ended.
TEST_F(LostIndexFile, ATransactionThatMeetsTheLossSavesNothing) {
    std::filesystem::resize_file(IndexFile(), 0);
    EXPECT_EQ(RefusalOf([this] {
                  Transaction transaction(company);
                  company.Insert(StockAdjust, Adjustment(kAdjustments));
                  transaction.Commit();
              }),
              "The table StockAdjust lacks indexes that Kovra Zandor needs, so nothing has been saved.\nThey are made "
              "again as soon as no other computer has the table open: please try again then.");
    ExpectTheKeyHolds(company);
    ExpectTheKeyHolds(*OtherWorkstation());
}

// The file is cut while a window of this workstation holds the table, as a copy or sync tool might cut it. The user is
// told in Kovra's words at each try, every window can be left, and nothing that was saved is lost: the indexes are made
// again once the windows have let the table go, and at the latest by the company's next open.
TEST_F(LostIndexFile, AnIndexFileCutUnderAnOpenWindowIsToldAndTheWindowsCanBeLeft) {
    const int slate = AddItem(company, {.description = "Slate"});
    {
        // Enough rows that the window has not read every page of the indexes by the time the file is cut.
        Transaction transaction(company);
        for (int n = 0; n < 2000; ++n)
            company.Insert(Stock, {{Stock.Description, QString("Tile %1").arg(n, 4, 10, QChar('0'))},
                                   {Stock.ManCodeId, basics.manufacturer}});
        transaction.Commit();
    }
    company.CloseIdleTables();
    const QString cut =
        "The index file of the table Stock has been cut short or removed while it was in use, so nothing has been "
        "saved.\nPlease close the windows that show it: its indexes are made again as soon as no window or other "
        "computer has the table open, and at the latest when the company is next opened.";
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "made again by the next open" : "made again once let go");
        StartAndLogOn().Menu("Stock/Stock Maintenance");
        user.ClickRow("gList", "Slate").Click("bEdit");
        ASSERT_EQ(user.Title(), "Stock Maintenance");
        std::filesystem::resize_file(IndexFile("stock"), 4096);
        for (int attempt = 0; attempt < 2; ++attempt) {
            user.Type("eDescription", "Slate Grey").Press(Qt::Key_Tab).Click("OK");
            EXPECT_EQ(user.Message().toStdString(), cut.toStdString());
            user.Dismiss(user.Message());
        }
        // The list beneath reads the table again, and says so too.
        user.Click("Cancel");
        if (const QString told = user.Message(); !told.isEmpty()) {
            EXPECT_EQ(told.toStdString(), cut.toStdString());
            user.Dismiss(told);
        }
        EXPECT_TRUE(user.Title().startsWith("Stock List")) << user.Title().toStdString();
        if (reopened) {
            // A window still has the table when the company closes.
            user.Do([this] { window.reset(); });
            StartAndLogOn();
        } else {
            user.Click("bClose");
            EXPECT_EQ(user.Message().toStdString(), "");
            user.WaitUntil([&] { return !IndexFileLost(company.Component(), Stock); });
        }
        EXPECT_TRUE(HasItsDeclaredIndexes(company, Stock));
        EXPECT_EQ(company.Lookup(Stock.Description, {slate}), "Slate");
        EXPECT_TRUE(company.Exists(Stock.iDescription, {"Slate"}));
        user.Do([this] { window.reset(); });
    }
}

TEST_F(LostIndexFile, ADamagedIndexHeaderIsNamedWithWhatMendsIt) {
    {
        QFile file(QString::fromStdString(IndexFile().string()));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(16, '\x5a'));
    }
    EXPECT_EQ(RefusalOf([this] { company.All(StockAdjust); }),
              "The table StockAdjust cannot be opened, because the header of one of its files is damaged.\nPlease "
              "check Kovra Zandor is not open on any computer, then repair the table with the statement REPAIR TABLE "
              "StockAdjust on the company's folder, and open the company again.");
}

// A journal that names the lock file among the files of a change to the table is damaged: the engine puts none of it
// back, and refuses the table while it is there, naming it. A repair of the table would not mend that.
TEST_F(LostIndexFile, ADamagedJournalIsNamedWithWhatMendsIt) {
    const std::string before = "half";
    const dovudu::JournalFile files[] = {{.name = "dovudu.lck", .table = "stockadjust"}};
    const dovudu::JournalPiece pieces[] = {{.file = 0,
                                            .offset = 0,
                                            .length = 4,
                                            .before = dovudu::AsBytes(before),
                                            .afterSum = dovudu::FrameChecksum(dovudu::AsBytes("done"))}};
    const dovudu::Bytes journal = dovudu::EncodeJournal(files, pieces, true);
    const QString path = JoinPath(companyFolder, "left.jnl");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(journal.data()), static_cast<qint64>(journal.size()));
    }
    EXPECT_EQ(RefusalOf([this] { company.All(StockAdjust); }).toStdString(),
              ("The table StockAdjust cannot be opened, because the journal " + path +
               " of a change to it that did not finish is damaged.\nPlease check Kovra Zandor is not open on any "
               "computer, then move the journal out of the company's folder and keep it, since it may be all that "
               "tells what the table lost. Open the company again, and if the statement VERIFY TABLE StockAdjust on "
               "the company's folder then finds the table unsound, repair it with the statement REPAIR TABLE "
               "StockAdjust.")
                  .toStdString());

    ASSERT_TRUE(QFile::remove(path));
    ExpectTheKeyHolds(company);
}

// A swap of the table's files that died with its data file under another name, its record damaged, is left for a
// person: the record is named, not the table's header.
TEST_F(LostIndexFile, ADamagedSwapRecordIsNamedWithWhatMendsIt) {
    const QString data = JoinPath(companyFolder, "stockadjust.dat");
    const QString aside = JoinPath(companyFolder, "stockadjust.dbk");
    const QString record = JoinPath(companyFolder, "stockadjust.swp");
    ASSERT_TRUE(QFile::rename(data, aside));
    {
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a record of renamings");
    }
    EXPECT_EQ(RefusalOf([this] { company.All(StockAdjust); }).toStdString(),
              ("The table StockAdjust cannot be opened, because its data file is not under its name and the record " +
               record +
               " of a change to its files that did not finish is damaged.\nPlease check Kovra Zandor is not open on "
               "any computer, then move the record out of the company's folder and keep it, since it may be all that "
               "tells which files the change was renaming. Give the table's files their names again from the files "
               "of the company's folder whose names begin with StockAdjust, or restore the table from a backup, and "
               "open the company again.")
                  .toStdString());

    ASSERT_TRUE(QFile::remove(record));
    ASSERT_TRUE(QFile::rename(aside, data));
    ExpectTheKeyHolds(company);
}

}  // namespace
}  // namespace testing_support
