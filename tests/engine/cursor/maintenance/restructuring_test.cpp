// Altering, copying, optimizing and replacing tables.

#include "stock_table.h"

namespace dovudu {
namespace {

// Changes the structure of the Stock table and checks what happens to rows, indexes and files.
// Alter() goes through a closed cursor and collects the questions about lost data; tests that need
// no handler call AlterTable themselves.
class RestructuringTest : public StockTableTest {
protected:
    using Loss = std::pair<int, std::string>;

    // Answers what the data-lost handler heard. It stops the alteration at question number `stopAt`.
    std::vector<Loss> Alter(const TableStructure& structure, int stopAt = 0, const TextIndexChanges& text = {}) {
        // Declared before the cursor, whose handler refers to it.
        std::vector<Loss> losses;
        const CursorPtr cursor = user.Closed("Stock");
        cursor->Events().OnDataLost = [&](int cause, const std::string& context, bool& proceed, bool&) {
            losses.emplace_back(cause, context);
            // The entry is added first, so the size is the number of this question: with stopAt 1
            // the first is refused. With 0 none is, since the size is at least 1 here.
            proceed = std::ssize(losses) != stopAt;
        };
        // With false as the last argument the replaced files stay as backups, such as Stock.bbk;
        // the calls that pass true leave none.
        cursor->AlterTable(structure, text, false);
        return losses;
    }

    // Slate and Onyx both have the quantity 5, so ByQty cannot hold all three rows.
    static TableStructure WithUniqueQty() {
        TableStructure structure = Stock();
        structure.secondaryIndexes = {IndexOn("ByQty", {kQty}, true), IndexOn("ByName", {-kName})};
        return structure;
    }
    // Cuts names to two characters, from Slate to Sl. The names stay distinct, so the unique
    // ByName still holds.
    static TableStructure WithShortNames() {
        TableStructure structure = Stock();
        structure.fields[kName - 1].length = 2;
        return structure;
    }
};

TEST_F(RestructuringTest, FieldsKeepTheirValuesThroughTheirNumbers) {
    TableStructure structure = WithShortNames();
    structure.fields[kQty - 1].dataType = DataType::Bcd;
    structure.fields[kQty - 1].decimals = 2;
    // The field keeps its number under a new name and type, so the note goes over as text and is
    // cut to four characters.
    structure.fields[kNote - 1] = {.fieldNum = kNote, .fieldName = "Brief", .dataType = DataType::String, .length = 4};
    // Inserted last, since it moves the other fields by one and kQty - 1 would then mean Name. No
    // old field has the number 9, so each row gets the default.
    structure.fields.insert(
        structure.fields.begin(),
        {.fieldNum = 9, .fieldName = "Live", .dataType = DataType::Boolean, .defaultValue = "TRUE"});
    const auto before = Files();
    EXPECT_THAT(Alter(structure), IsEmpty());

    EXPECT_THAT(Rows(), ElementsAre(Row{"True", "1", "Sl", "5.00", "grey"}, Row{"True", "2", "Ag", "7.00", "band"},
                                    Row{"True", "3", "On", "5.00", ""}));
    // The deleted record had used ID 4; the counters keep it, so the number is not given out
    // again.
    EXPECT_EQ(user.Closed("Stock")->GetDataHeader().lastAutoIncId, 4);
    EXPECT_EQ(user.Closed("Stock")->GetDataHeader().lastRecordId, 4);
    EXPECT_THAT(Faults(), IsEmpty());
    // No BLOB field is left, so the new table has no BLOB file and the old one remains as the
    // backup.
    EXPECT_EQ(Files().at("Stock.bbk"), before.at("Stock.blb"));
    EXPECT_FALSE(Files().contains("Stock.blb"));
}

TEST_F(RestructuringTest, WhatDoesNotFitIsPutToTheHandler) {
    TableStructure structure = Stock();
    structure.fields[kQty - 1].dataType = DataType::Date;
    // Agate sorts before B and fails this check, while Slate and Onyx pass.
    structure.fields[kName - 1].minimum = "B";
    structure.fields.pop_back();
    // The text index covers Note, which has just been removed.
    structure.textIndex = {};
    const auto before = Files();
    // Without a handler the lost quantities and notes stop nothing; the name below its minimum
    // does.
    EXPECT_EQ(EngineErrorOf([&] { user.Closed("Stock")->AlterTable(structure, {}, true); }), DOVUDU_MINVALERR);
    // The questions come record by record: two for Slate, then three for Agate, whose third is the
    // fifth in all and is refused.
    EXPECT_THAT(Alter(structure, 5), ElementsAre(Loss{dlFieldConversion, "Qty"}, Loss{dlFieldDeletion, "Note"},
                                                 Loss{dlFieldConversion, "Qty"}, Loss{dlFieldDeletion, "Note"},
                                                 Loss{dlValidityCheckFail, "Name"}));
    EXPECT_EQ(Files(), before);

    // Onyx adds two more, so 2 + 3 + 2 = 7. Agreeing to all empties the quantities and drops
    // Agate.
    EXPECT_EQ(Alter(structure).size(), 7U);
    EXPECT_THAT(Rows(), ElementsAre(Row{"1", "Slate", ""}, Row{"3", "Onyx", ""}));
}

TEST_F(RestructuringTest, ANewUniqueIndexTakesDuplicatesOutOfEveryIndex) {
    const auto before = Files();
    // Onyx is the second record with quantity 5, and the refusal leaves the files unchanged.
    EXPECT_THAT(Alter(WithUniqueQty(), 1), ElementsAre(Loss{dlKeyViolation, "ByQty"}));
    EXPECT_EQ(Files(), before);

    Alter(WithUniqueQty(), 0, {.stopWords = Row{"GREY"}});
    EXPECT_THAT(Column(kName), ElementsAre("Slate", "Agate"));
    EXPECT_THAT(Faults(), IsEmpty());

    TableStructure bare = Stock();
    bare.primaryIndex = bare.textIndex = {};
    bare.secondaryIndexes.clear();
    EXPECT_THAT(Alter(bare), IsEmpty());
    EXPECT_EQ(user.Open("Stock")->IndexCount(), 0);
    // The stop words outlast the text index, because this alteration passed no text changes.
    EXPECT_THAT(user.Open("Stock")->GetTextIndexParams().stopWords, ElementsAre("GREY"));
    EXPECT_THAT(Faults(), IsEmpty());
}

TEST_F(RestructuringTest, NamesAndDescriptionsChangeInPlace) {
    TableStructure structure = Stock();
    structure.settings = {.userMajorVersion = 3, .description = "Tiles", .lastAutoIncId = 100};
    structure.fields[kQty - 1].fieldName = "InStock";
    structure.secondaryIndexes[0].indexName = "Alphabetical";
    Alter(structure);
    // Alter() asks for backups, yet there are still just the three files: nothing was rewritten
    // into new ones.
    EXPECT_EQ(Files().size(), 3U);
    const CursorPtr stock = other.Open("Stock");
    EXPECT_TRUE(stock->FieldExists("InStock") && stock->IndexExists("Alphabetical"));
    EXPECT_EQ(stock->GetDataHeader().description, "Tiles");
    EXPECT_EQ(stock->GetDataHeader().lastAutoIncId, 100);
}

TEST_F(RestructuringTest, EncryptingLendsTheSessionThePassword) {
    TableStructure structure = Stock();
    structure.settings = {.encrypted = true, .password = "secret"};
    Alter(structure);
    EXPECT_THAT(Files().at("Stock.dat"), testing::Not(HasSubstr("Slate")));
    // The alteration had the password from the settings, but the session does not keep it, so
    // reading needs it added.
    EXPECT_EQ(EngineErrorOf([&] { Rows(); }), DOVUDU_NOTSUFFTABLERIGHTS);
    user.Session().AddPassword("secret");
    EXPECT_EQ(Rows(), rows);
}

TEST_F(RestructuringTest, OptimizingRewritesInTheOrderOfAnIndex) {
    std::vector<int> progress;
    const CursorPtr cursor = user.Closed("Stock");
    cursor->Events().OnProgress = [&](int percent) { progress.push_back(percent); };
    EXPECT_EQ(cursor->OptimizeTable("ByName", true), 3);
    // One report per record: a third, two thirds rounded up, and the whole.
    EXPECT_THAT(progress, ElementsAre(33, 67, 100));
    EXPECT_EQ(Files().size(), 3U);
    EXPECT_EQ(Rows(), rows);
    EXPECT_THAT(Faults(), IsEmpty());

    // Reads the records as they lie in the file, now in the order of ByName, while Rows() above
    // still gives them by ID.
    const CursorPtr physical = user.Open("Stock", {.sourceTable = true});
    EXPECT_THAT(ColumnOf(*physical, kName), ElementsAre("Agate", "Onyx", "Slate"));
    EXPECT_EQ(GetRecordID(physical->CurrentRecordBuffer().data()), 1);
    // The deleted record's place is gone, which leaves three.
    EXPECT_EQ(physical->Table().Data().BlocksUsed(), 3);
}

TEST_F(RestructuringTest, ACopyHasWhatTheCursorShows) {
    const CursorPtr stock = user.Open("Stock");
    stock->CopyTable("", "Whole");
    stock->CopyTable("", "Empty", {.copyIndexes = false, .copyData = false});
    EXPECT_EQ(Rows("Whole"), rows);
    EXPECT_THAT(Rows("Empty"), IsEmpty());
    // Holds although the copy was made without indexes.
    EXPECT_TRUE(user.Open("Empty")->AutoPrimaryIndex());
    EXPECT_EQ(EngineErrorOf([&] { stock->CopyTable("", "Stock"); }), DOVUDU_OSEACCES);

    // From here the cursor shows two rows and two fields, with Qty ahead of Name, and the copy
    // must have just that.
    stock->ActivateFilter(stock->AddFilter({.expression = "Qty = 5"}));
    stock->SetFieldMapping({stock->GetFieldDefinition(kQty), stock->GetFieldDefinition(kName)});
    const TempFolder elsewhere;
    stock->CopyTable(elsewhere.Path(), "Part");
    TableUser there(elsewhere.Path());
    EXPECT_THAT(FaultsOf(*there.Closed("Part")), IsEmpty());
    const CursorPtr part = there.Open("Part");
    // ByName comes along because its field is among those copied.
    part->SetIndexName("ByName");
    EXPECT_THAT(AllRows(*part), ElementsAre(Row{"5", "Onyx"}, Row{"5", "Slate"}));
}

// A key that every record must have alone takes none away unless a handler agrees.
TEST_F(RestructuringTest, WithoutAHandlerADuplicateKeyLosesNothing) {
    TableStructure wider = WithUniqueQty();
    wider.fields.push_back(FieldOf("Shelf", DataType::Integer));
    wider.fields.back().fieldNum = 5;
    TableStructure qtyFirst = Stock();
    qtyFirst.primaryIndex = IndexOn("", {kQty});
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a unique index",
         [&] { user.Open("Stock", {.exclusive = true})->AddSecondaryIndex(IndexOn("ByQty", {kQty}, true)); }},
        {"a primary index", [&] { user.Open("Stock", {.exclusive = true})->AddPrimaryIndex(IndexOn("", {kQty})); }},
        {"a unique index in an alteration", [&] { user.Closed("Stock")->AlterTable(WithUniqueQty(), {}, true); }},
        {"a new field and a unique index", [&] { user.Closed("Stock")->AlterTable(wider, {}, true); }},
        {"a redefined primary key", [&] { user.Closed("Stock")->AlterTable(qtyFirst, {}, true); }},
    };
    // The primary index goes first, so that adding one below fails on the duplicate quantities and
    // not on an index already there. ByName stays, hence the count of 1.
    TableStructure bare = Stock();
    bare.primaryIndex = {};
    user.Closed("Stock")->AlterTable(bare, {}, true);
    const std::vector<Row> rowsBefore = Rows();
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        const auto before = Files();
        EXPECT_EQ(EngineErrorOf(make), DOVUDU_KEYVIOL);
        EXPECT_EQ(Rows(), rowsBefore);
        EXPECT_THAT(Faults(), IsEmpty());
        EXPECT_EQ(user.Open("Stock")->IndexCount(), 1);
        // The labels decide which changes must leave the files identical: alterations do, while
        // indexes added to an open table are held only to rows, faults and index count. Rewording
        // a label can drop this check.
        if (std::string_view(change).find("alteration") != std::string_view::npos ||
            std::string_view(change).find("field") != std::string_view::npos ||
            std::string_view(change).find("redefined") != std::string_view::npos) {
            EXPECT_EQ(Files(), before);
        }
    }
}

TEST_F(RestructuringTest, WhateverFailsTheTableIsAsItWas) {
    // Leaves `proceed` as it comes in, which lets the alteration go on.
    const auto agree = [](int, const std::string&, bool&, bool&) {};
    // Each operation ends by succeeding, and the next starts from its result. CreateTable comes
    // last because it empties the table.
    const std::function<void(TDOVUDUCursor&)> operations[] = {
        [](auto& stock) { stock.OptimizeTable("ByName", true); },
        [&](auto& stock) {
            stock.Events().OnDataLost = agree;
            stock.AlterTable(WithUniqueQty(), {}, true);
        },
        [](auto& stock) { stock.AlterTable(WithShortNames(), {}, true); },
        [](auto& stock) { stock.CreateTable(Stock(), {.overwriteExisting = true}); },
    };
    for (const auto& operation : operations) {
        const auto before = Files();
        // Fails one later call per pass until the operation gets through, which ends the loop.
        for (int nth = 1;; ++nth) {
            faults.FailCall(FaultyFileSystem::kWrite | FaultyFileSystem::kFlush | FaultyFileSystem::kRename, nth);
            const int error = EngineErrorOf([&] { operation(*user.Closed("Stock")); });
            faults.Disarm();
            // An error must appear exactly when a call was made to fail, so a failure that is
            // swallowed is caught too.
            ASSERT_EQ(error != 0, faults.Failed()) << "call " << nth;
            if (error == 0) {
                break;
            }
            // Also catches files left behind, since Files() lists all but locks and journals.
            ASSERT_TRUE(Files() == before) << "call " << nth;
        }
        EXPECT_THAT(Faults(), IsEmpty());
    }
    EXPECT_THAT(Rows(), IsEmpty());
}

}  // namespace
}  // namespace dovudu
