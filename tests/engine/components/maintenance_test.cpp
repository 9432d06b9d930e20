/*
 * Exercises the upkeep of a table on disk: creating, altering, indexing, copying, verifying,
 * repairing, exporting and backing up. Each test starts from the five-row "Stock" table that the
 * fixture leaves open, so a test that restructures or replaces files closes it first. A result is
 * then read back through the component, through a second session or from the logs the engine
 * raises. The whole set runs once for each link, so an expectation here has to hold both locally
 * and through a server.
 */
#include "shop_test.h"

namespace dovudu {
namespace {

using Maintenance = ShopTest;

TEST_P(Maintenance, DefinitionsReadBackAsTheyWereGiven) {
    TDOVUDUTable table(database, "Made");
    const TDOVUDUFieldDefs fields{{"Code", FieldType::String, 8, true, "", "", "", "The code", fcUpperCase, 0, 1},
                                  {"Rate", FieldType::Bcd, 2, false, "5", "0", "99", "", fcNoChange, 0, 2}};
    table.FieldDefs() = fields;
    // Two primary definitions are accepted while they are only a list; the refusal comes from
    // CreateTable, so the list must be cleared before the real index is added.
    table.IndexDefs() = {{"A", "Code", ixPrimary}, {"B", "Rate", ixPrimary}};
    ExpectRefusal([&] { table.CreateTable(); }, "Only one primary index allowed per table");
    table.IndexDefs().clear();
    table.IndexDefs().Add({"ByRate", "Rate;Code", 0, "Rate", icFull});
    const TDOVUDUIndexDef index = table.IndexDefs()[0];
    table.CreateTable({.userMajorVersion = 7,
                       .encrypted = true,
                       .password = "pw",
                       .description = "Rates",
                       .textIndexFields = "Code"});

    auto stranger = shop.AnotherUser();
    // The name differs in case and carries an extension, yet must lead to the table created as
    // "Made".
    TDOVUDUTable seen(stranger.database, "made.DAT");
    EXPECT_TRUE(seen.Exists());
    // The second session knows no password yet and has no handler to supply one, so this open has
    // to fail before the handler below is attached.
    EXPECT_THROW(seen.Open(), EDOVUDUEngineError);
    stranger.session.OnPassword += [&](bool& tryAgain) {
        stranger.session.AddPassword("pw");
        tryAgain = true;
    };
    EXPECT_TRUE(seen.Encrypted());
    EXPECT_EQ(seen.UserMajorVersion(), 7);
    seen.Open();
    EXPECT_EQ(seen.FieldDefs(), fields);
    // No primary index was defined, so the engine puts its own on RecordID in front; "ByRate" is
    // therefore looked up by name rather than by position.
    EXPECT_EQ(seen.IndexDefs()[0].fields, "RecordID");
    EXPECT_EQ(seen.IndexDefs().Find("byrate"), index);
    EXPECT_EQ(seen.Options().textIndexFields, "Code");
    EXPECT_EQ(seen.Options().password, "pw");
}

TEST_P(Maintenance, AlteringKeepsTheDataOfTheFieldsThatStay) {
    platform::EditRow(stock, [&] { stock.Set(Notes, "dropped"); });
    ExpectRefusal([&] { stock.AlterTable({}); }, "Cannot perform this operation on an open dataset");
    stock.Close();
    // Notes is the last field, so this drops it together with the text stored above. Supplier then
    // goes in at position 1, which moves Name and the fields after it, so their data must follow
    // the field and not its position.
    stock.FieldDefs().pop_back();
    stock.FieldDefs().Insert(1, {"Supplier", FieldType::String, 10});
    int percent = 0, losses = 0;
    stock.OnAlterProgress += [&](int done) { percent = done; };
    stock.OnDataLost += [&](DataLostCause cause, const QString&, bool& proceed, bool&) {
        losses += cause == dlFieldDeletion;
        // Losing the text of Notes needs consent: the handler counts the deletion and lets the
        // alteration go on.
        proceed = true;
    };
    stock.AlterTable(stock.Options(), true);
    stock.SetIndexName("ByBay");
    stock.Open();
    EXPECT_EQ(Names(stock), "Cork Jute Oak Slate Sisal");
    // Slate is found under Bay 2 in the rebuilt index, and the new field is null in a row that
    // existed before it.
    EXPECT_TRUE(stock.FindKey(2, "Slate") && stock.FieldByName("Supplier").IsNull());
    EXPECT_EQ(percent, 100);
    EXPECT_GT(losses, 0);
}

TEST_P(Maintenance, IndexesComeAndGoWhileTheTableIsOpen) {
    stock.Close();
    stock.SetExclusive(true);
    stock.SetIndexName("ByBay");
    stock.Open();
    stock.AddIndex({"Down", "Name", ixDescending});
    stock.DeleteIndex("ByName");
    // Adding one index and deleting another leaves the active one in charge: bays 1, 2, 2, 2, 3,
    // and names in order within bay 2.
    EXPECT_EQ(Names(stock), "Cork Jute Oak Slate Sisal");
    stock.SetIndexName("Down");
    EXPECT_EQ(Names(stock), "Slate Sisal Oak Jute Cork");
    stock.DeleteIndex("down");
    // Deleting the active index, found whatever its case, falls back to the unnamed primary one.
    // That index has no name to list, so "ByBay" is the single name left.
    EXPECT_EQ(stock.IndexName(), "");
    EXPECT_EQ(stock.GetIndexNames(), QStringList{"ByBay"});
    EXPECT_FALSE(stock.IsEmpty());
    stock.EmptyTable();
    EXPECT_TRUE(stock.IsEmpty());
}

TEST_P(Maintenance, CopiesRenamesMendsAndDeletes) {
    stock.CopyTable("Memory", "Scratch");
    stock.CopyTable("Test", "Copy");
    TDOVUDUTable copy(database, "Copy");
    // The component follows the rename, so the calls below work on "Twin" without setting the name
    // again.
    copy.RenameTable("Twin");
    int lines = 0;
    copy.OnVerifyLog += [&](const QString&) { ++lines; };
    copy.OptimizeTable("ByName", true);
    EXPECT_TRUE(copy.RepairTable(true));
    EXPECT_TRUE(copy.VerifyTable());
    EXPECT_GT(lines, 0);
    // "Copy" must be gone after the rename, and "Scratch" must not show up because it lives in the
    // Memory database.
    EXPECT_THAT(shop.Session().GetTableNames("Test"), ::testing::UnorderedElementsAre("Stock", "Twin"));
    copy.DeleteTable();
    EXPECT_FALSE(copy.Exists());

    copy.SetDatabaseName("Memory");
    copy.SetTableName("Scratch");
    copy.Open();
    EXPECT_EQ(copy.RecordCount(), 5);
    copy.Close();
    copy.DeleteTable();
}

// Opening refuses a table whose index header was zeroed or overwritten; the component's repair and REPAIR TABLE both
// give back every row with its indexes, and verification reports the damage.
TEST_P(Maintenance, AnIndexFileWhoseHeaderCannotBeReadIsMadeAgain) {
    constexpr std::size_t kHeaderSize = 512;
    const std::string fault = "Invalid index file header";
    stock.Close();
    const std::string index = shop.Folder().File("Stock.idx");
    // The sound bytes are read once, with the table closed, and each round builds its damaged file
    // from them, so no round depends on what the repair before it wrote.
    const std::string sound = testing_support::ReadFile(index);
    using Way = std::function<void(bool verify, QStringList& lines)>;
    const Way table = [&](bool verify, QStringList& lines) {
        TDOVUDUTable mended(database, "Stock");
        (verify ? mended.OnVerifyLog : mended.OnRepairLog) += [&](const QString& line) { lines += line; };
        // False means that damage was found, also for a repair that succeeds; the log lines tell
        // what was done about it.
        EXPECT_FALSE(verify ? mended.VerifyTable() : mended.RepairTable(false));
    };
    const Way statement = [&](bool verify, QStringList& lines) {
        TDOVUDUQuery query(database, verify ? "VERIFY TABLE Stock" : "REPAIR TABLE Stock");
        (verify ? query.OnVerifyLog : query.OnRepairLog) += [&](const QString& line) { lines += line; };
        query.ExecSQL();
    };
    // Two kinds of damage times two ways of mending give four rounds. A zeroed header reads as an
    // old version, one filled with a letter as a bad signature.
    for (const char header : {'\0', 'j'}) {
        for (const Way* way : {&table, &statement}) {
            SCOPED_TRACE(header);
            testing_support::WriteFile(index, std::string(kHeaderSize, header) + sound.substr(kHeaderSize));
            EXPECT_EQ(EngineErrorOf([&] { stock.Open(); }), header == 0 ? DOVUDU_OLDVERSION : DOVUDU_BADSIGNATURE);
            QStringList verified, repaired;
            (*way)(true, verified);
            EXPECT_TRUE(verified.contains(QString::fromStdString(fault)));
            (*way)(false, repaired);
            EXPECT_TRUE(repaired.contains(QString::fromStdString(fault + ", error fixed and index file recreated")));

            stock.SetIndexName("ByName");
            stock.Open();
            EXPECT_EQ(Names(stock), "Cork Jute Oak Sisal Slate");
            // The lower-case key finds "Sisal" only if the index came back case-insensitive, so
            // this checks its options as well as its entries.
            EXPECT_TRUE(stock.FindKey("sisal"));
            EXPECT_EQ(stock.Get(Bay), 3);
            stock.Close();
            EXPECT_TRUE(TDOVUDUTable(database, "Stock").VerifyTable());
        }
    }
}

TEST_P(Maintenance, RowsTravelThroughFilesStreamsAndBackups) {
    stock.SetFilter("Bay = 2");
    stock.SetFiltered(true);
    // The stream and the text export are taken under the filter, so both hold the three rows of
    // bay 2; the backup below takes the whole table.
    const QByteArray stream = stock.SaveToStream();
    EXPECT_EQ(EngineErrorOf([&] { stock.ExportTable(File("a.txt"), {.fields = {"Nothing"}}); }), DOVUDU_OUTOFRANGE);
    stock.ExportTable(File("a.txt"), {.fields = {"Bay", "Name"}});
    stock.SetFiltered(false);
    stock.Close();
    ASSERT_TRUE(database.Backup(File("all.bak"), "Before", 6, {"Stock"}));

    stock.EmptyTable();
    // The first column of the text holds the bay, but it is mapped to a name the table does not
    // have. It is skipped, which is why Bay is null afterwards while the names arrive.
    stock.ImportTable(File("a.txt"), {.fields = {"Skipped", "Name"}});
    stock.Open();
    EXPECT_EQ(Names(stock), "Slate Oak Jute");
    EXPECT_TRUE(stock.IsNull(Bay));
    while (!stock.IsEmpty())
        stock.Delete();
    stock.LoadFromStream(stream);
    EXPECT_EQ(Names(stock), "Slate Oak Jute");
    // Unlike the import, the stream brings Bay back too.
    EXPECT_EQ(stock.Get(Bay), 2);

    stock.Close();
    EXPECT_EQ(database.BackupInfo(File("all.bak"))->description, "Before");
    ASSERT_TRUE(database.Restore(File("all.bak"), {"Stock"}));
    stock.Open();
    // Five rows, not the three loaded above: the restore replaces the contents instead of adding
    // to them.
    EXPECT_EQ(stock.RecordCount(), 5);
}

INSTANTIATE_TEST_SUITE_P(, Maintenance, testing_support::kEveryLink, testing_support::LinkName);

}  // namespace
}  // namespace dovudu
