// Creating, emptying, renaming and deleting tables, and the rules for their structure.

#include "tests/support/engine/tables.h"

#include <gmock/gmock.h>

#include "engine/cursor/structure/structure_rules.h"

namespace dovudu {
namespace {

using namespace testing_support;
using testing::ElementsAre;

using TablesTest = TableTest;

// Name is padded with a space on either side, so tests that create this table also go through the
// trimming of field names. Keys refer to fields by numbers counted from 1, while the fields vector
// counts from 0: field 4 is fields[3], the memo.
TableStructure Stock() {
    return StructureOf({FieldOf("Id", DataType::Integer), FieldOf(" Name ", DataType::String, 10),
                        FieldOf("Price", DataType::Bcd), FieldOf("Note", DataType::Blob, 0, SubType::Memo)},
                       {}, {IndexOn("ById", {1})});
}

TEST_F(TablesTest, CreationCompletesTheStructure) {
    TableStructure structure = Stock();
    structure.settings = {.indexPageSize = 4100, .blobBlockSize = 500};
    // The field and the key that refers to it get the same out-of-order number. Creation numbers
    // fields by position, and the key has to follow its field, so 17 must come back as 1.
    structure.fields[0].fieldNum = structure.secondaryIndexes[0].keyFields[0] = 17;
    const TableStructure made = user.Create("Stock", structure)->Structure();

    // Both sizes are rounded up to a multiple of 8: 4100 becomes 513 * 8 = 4104, and 500 becomes
    // 63 * 8 = 504.
    EXPECT_EQ(made.settings.indexPageSize, 4104);
    EXPECT_EQ(made.settings.blobBlockSize, 504);
    EXPECT_EQ(made.fields[1].fieldName, "Name");
    EXPECT_EQ(made.fields[2].offset, 42);
    EXPECT_EQ(made.primaryIndex, AutoPrimaryIndexDefinition());
    EXPECT_EQ(made.secondaryIndexes[0].keySize, 9);
    EXPECT_EQ(made.secondaryIndexes[0].keyFields[0], 1);
}

TEST_F(TablesTest, AFaultyStructureIsRefused) {
    using Fault = void (*)(TableStructure&);
    // Each entry spoils a good structure and names the error it must bring. Names are compared
    // trimmed and without regard to case, so "NAME" clashes with " Name " and "BYID" with "ById".
    const std::pair<Fault, int> cases[] = {
        {[](auto& s) { s.settings.encrypted = true; }, DOVUDU_INVALIDPASSWORD},
        {[](auto& s) { s.settings.localeId = 7777777; }, DOVUDU_CANNOTLOADLDDRV},
        {[](auto& s) { s.fields.clear(); }, DOVUDU_FLDLIMIT},
        {[](auto& s) { s.settings.indexPageSize = 1000; }, DOVUDU_INDEXLIMIT},
        {[](auto& s) { s.settings.blobBlockSize = 8; }, DOVUDU_BLOBLIMIT},
        {[](auto& s) { s.fields[2].fieldName = "NAME"; }, DOVUDU_INVALIDFIELDNAME},
        {[](auto& s) { s.fields[2].fieldName = "recordid"; }, DOVUDU_INVALIDFIELDNAME},
        {[](auto& s) { s.fields[2].fieldName = ""; }, DOVUDU_INVALIDFIELDNAME},
        {[](auto& s) { s.fields[2].fieldNum = 1; }, DOVUDU_INVALIDFLDTYPE},
        {[](auto& s) { s.fields[1].length = 513; }, DOVUDU_INVALIDFLDTYPE},
        {[](auto& s) { s.fields[1].compression = 1; }, DOVUDU_INVALIDFLDTYPE},
        {[](auto& s) { s.fields[0].maximum = "many"; }, DOVUDU_INVALIDVCHKSTRUCT},
        {[](auto& s) { s.secondaryIndexes.push_back(IndexOn("BYID", {2})); }, DOVUDU_INDEXEXISTS},
        {[](auto& s) {
             // The 0 leaves a gap between two key fields.
             s.primaryIndex = IndexOn("", {1, 0, 3});
         },
         DOVUDU_INVALIDIDXDESC},
        {[](auto& s) { s.primaryIndex = IndexOn("", {4}); }, DOVUDU_SEARCHCOLREQD},
        {[](auto& s) { s.textIndex = IndexOn("", {1}); }, DOVUDU_SEARCHCOLREQD},
        {[](auto& s) {
             // These settings work together: a key of 336 characters is too long for a page of
             // 1024 bytes, and the error concerns the key, not the page size.
             s.settings.indexPageSize = 1024;
             s.fields[1].length = 336;
             s.primaryIndex = IndexOn("", {2});
         },
         DOVUDU_INVALIDKEY},
    };
    for (int number = 0; const auto& [spoil, error] : cases) {
        // A fresh copy for each case keeps one fault from hiding the next.
        TableStructure structure = Stock();
        spoil(structure);
        EXPECT_EQ(EngineErrorOf([&] { user.Closed("Stock")->CreateTable(structure); }), error) << "case " << number;
        ++number;
    }
    EXPECT_FALSE(user.Database().TableExists("Stock"));
}

TEST_F(TablesTest, ThePageSizeFollowsTheLongestKey) {
    // 250 is the longest string whose key still fits a page of 4096 bytes. One more character
    // doubles the page, and by 507 it has doubled again.
    for (const auto& [length, pageSize] : {std::pair{250, 4096}, {251, 8192}, {507, 16384}}) {
        const auto structure = StructureOf({FieldOf("Text", DataType::String, length)}, {}, {IndexOn("ByText", {1})});
        EXPECT_EQ(GetMaxPageSize(structure), pageSize);
    }
}

TEST_F(TablesTest, MaintenanceHasItsGuards) {
    const CursorPtr stock = user.Create("Stock", Stock());
    AppendRows(*stock, {{"1"}});
    EXPECT_EQ(EngineErrorOf([&] { user.Closed("New", {})->CreateTable(Stock()); }), DOVUDU_NEEDEXCLACCESS);
    // Existence is checked first. With overwriteExisting that check is passed, and the attempt
    // then fails because the first session still has the table open.
    EXPECT_EQ(EngineErrorOf([&] { other.Closed("Stock")->CreateTable(Stock()); }), DOVUDU_TABLEEXISTS);
    EXPECT_EQ(EngineErrorOf([&] { other.Closed("Stock")->CreateTable(Stock(), {.overwriteExisting = true}); }),
              DOVUDU_OSEACCES);
    EXPECT_EQ(EngineErrorOf([&] { other.Closed("Stock")->DeleteTable(); }), DOVUDU_OSEACCES);
    EXPECT_EQ(EngineErrorOf([&] { stock->DeleteTable(); }), DOVUDU_TABLEOPEN);
    EXPECT_EQ(EngineErrorOf([&] { stock->EmptyTable(); }), DOVUDU_NEEDEXCLACCESS);
    EXPECT_EQ(EngineErrorOf([&] { AppendRows(*other.Open("Stock", {.readOnly = true}), {{"2"}}); }), DOVUDU_OSEACCES);
    EXPECT_THAT(ColumnOf(*other.Open("Stock"), 1), ElementsAre("1"));
}

TEST_F(TablesTest, AnEncryptedTableIsRenamedAndDeletedOnlyWithItsPassword) {
    TableStructure structure = Stock();
    structure.settings = {.encrypted = true, .password = "secret"};
    AppendRows(*user.Create("Stock", structure), {{"1", "Slate", "", "grey"}});
    // The raw file is searched, since a cursor would return the text decrypted.
    EXPECT_EQ(ReadFile(folder.File("Stock.dat")).find("Slate"), std::string::npos);
    EXPECT_EQ(EngineErrorOf([&] { other.Closed("Stock")->DeleteTable(); }), DOVUDU_NOTSUFFTABLERIGHTS);

    // The extension is dropped from the new name, so the table is found as Goods. Reading the memo
    // shows that the BLOB data moved along with the records.
    user.Closed("Stock")->RenameTable("Goods.dat");
    EXPECT_EQ(user.Closed("Goods")->Password(), "secret");
    EXPECT_THAT(ColumnOf(*user.Open("Goods"), 4), ElementsAre("grey"));
    user.Closed("Goods")->DeleteTable();
    EXPECT_THAT(user.Database().ListTableNames(), testing::IsEmpty());
}

TEST_F(TablesTest, EmptyingKeepsTextParametersThatFillSeveralPages) {
    std::vector<std::string> stopWords;
    // The words come to 10 * 5 + 90 * 6 + 800 * 7 = 6190 characters.
    for (int i = 0; i < 900; ++i) {
        stopWords.push_back(fmt::format("WORD{}", i));
    }
    CursorPtr stock = user.Closed("Stock");
    stock->CreateTable(Stock(), {.text = {.stopWords = stopWords, .spaceChars = 0b110}, .leaveOpen = true});
    AppendRows(*stock, {{"1", "Slate", "", "grey"}});
    stock->EmptyTable();
    EXPECT_EQ(stock->GetNextRecord({}), ReadResult::Eof);
    AppendRows(*stock, {{"2"}});
    // EmptyTable needs exclusive access, so this cursor has to let go before the other session can
    // open the table.
    stock->CloseCursor();

    stock = other.Open("Stock");
    EXPECT_THAT(AllRows(*stock), ElementsAre(Row{"2", "", "", ""}));
    // includeChars was not given at creation, so its default is expected beside the two values
    // that were.
    EXPECT_EQ(stock->GetTextIndexParams(),
              (TextIndexParams{stopWords, 0b110, GetDefaultTextIndexParams().includeChars}));
}

}  // namespace
}  // namespace dovudu
