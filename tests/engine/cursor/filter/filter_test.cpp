/*
 * Checks on a table of 40 rows how far indexes answer a filter, which condition runs first, how
 * callbacks combine with expressions, which definitions are refused and how text search follows
 * writes. Each test gets a new fixture, so handles and rows start afresh. The text search test
 * relies on the filter that its last Select left active to reach the record it changes or deletes.
 */
#include <set>

#include "engine/cursor/filter/filter_parser.h"
#include "filter_fixture.h"

namespace dovudu {
namespace {

class Filters : public FilterFixture {
protected:
    // Qty is the last digit of Id, so each value from 0 to 9 has four rows; Plain is 1 for odd
    // Ids.
    void SetUp() override {
        CreateTable();
        for (int id = 1; id <= 40; ++id) {
            Append(*cursor_,
                   {{Id, std::to_string(id)}, {Qty, std::to_string(id % 10)}, {Plain, std::to_string(id % 2)}});
        }
    }

    // DOVUDU_NONE means that nothing was thrown, so an expected error that fails to appear shows
    // as a mismatch.
    template <typename Action>
    static int ErrorOf(Action action) {
        try {
            action();
        } catch (const EDOVUDUEngineError& error) {
            return error.ErrorCode();
        }
        return DOVUDU_NONE;
    }
};

TEST_F(Filters, ReportHowFarIndexesAnswerThem) {
    // No index leads with Plain. Under AND the index on Qty still narrows the rows; under OR it
    // can't, as a row with another Qty may pass through Plain. A leading % likewise leaves no key
    // prefix to look up.
    const std::pair<const char*, TDOVUDUOptimizeLevel> cases[] = {
        {"Qty = 1 AND Id > 5", olFull},
        {"5 < Id", olFull},
        {"Plain = 1 AND Qty = 1", olPartial},
        {"Plain = 1 OR Qty = 1", olNone},
        {"NOT Qty = 1", olPartial},
        {"Qty NOT IN (1, 2)", olFull},
        {"Qty + 0 = 1", olNone},
        {"Name LIKE 'a%'", olFull},
        {"Name NOT LIKE 'a%'", olPartial},
        {"Name LIKE '%a'", olNone},
        {"UPPER(Name) = UPPER('a')", olFull},
        {"TEXTSEARCH('oak' IN Notes)", olFull},
    };
    for (const auto& [expression, level] : cases) {
        SetFilter({.expression = expression});
        EXPECT_EQ(cursor_->FilterOptimizeLevel(), level) << expression;
    }
}

TEST_F(Filters, TheCheapestConditionRunsFirstAndMayDemoteAnIndex) {
    // The test keeps its share of the tree and so sees the operands swapped: Id = 7 fits one row
    // and moves to the left, while Qty >= 0 fits all 40 and loses its index.
    const std::shared_ptr tree = ParseFilter(*cursor_, "Qty >= 0 AND Id = 7", {});
    SetFilter({.tokens = tree, .calculateCosts = true});
    EXPECT_EQ(tree->left->left->fieldName, "Id");
    EXPECT_EQ(tree->right->optimizeLevel, olNone);
    EXPECT_EQ(tree->optimizeCount, 1);
    EXPECT_EQ(Walk(*cursor_), Ids{7});
}

TEST_F(Filters, ACallbackThatUsesExistingResultsSeesOnlyWhatPassedInTheRange) {
    Bytes low(cursor_->RecordSize());
    Put(*cursor_, low, {{Id, "10"}});
    cursor_->SetRange({low}, {});
    std::set<int> asked;
    const auto handler = [&](TDOVUDUCursor& cursor, ByteSpan record, int) {
        asked.insert(IdOf(cursor, record));
        return IdOf(cursor, record) != 23;
    };
    // Although added first, this callback runs after the Qty filter: from Id 10 on, Qty = 3 leaves
    // 13, 23 and 33, and the callback refuses 23.
    cursor_->AddFilter({.handler = handler, .useExisting = true});
    const int byQty = cursor_->AddFilter({.expression = "Qty = 3"});
    cursor_->ActivateFilter(kAllFilters);
    EXPECT_EQ(Walk(*cursor_), (Ids{13, 33}));
    EXPECT_EQ(asked, (std::set{13, 23, 33}));

    cursor_->ResetRange();
    EXPECT_EQ(Walk(*cursor_), (Ids{3, 13, 33}));
    cursor_->DeactivateFilter(byQty);
    EXPECT_EQ(cursor_->RecordCount(), 39);
}

TEST_F(Filters, BadFiltersAreRefusedAndLeaveNothingBehind) {
    for (const char* text : {"", "Price", "Nothing = 1", "Qty = 1 Id = 2", "Qty = ?", "Qty = 'a'"}) {
        EXPECT_EQ(ErrorOf([&] { cursor_->AddFilter({.expression = text}); }), DOVUDU_INVALIDFILTER) << text;
    }
    // The refusals above used up no handle: 1 is unknown here and is the first one given out
    // below.
    EXPECT_EQ(ErrorOf([&] { cursor_->ActivateFilter(1); }), DOVUDU_NOSUCHFILTER);
    for (int handle = 1; handle <= 64; ++handle) {
        EXPECT_EQ(cursor_->AddFilter({.expression = "Qty = 1"}), handle);
    }
    EXPECT_EQ(ErrorOf([&] { cursor_->AddFilter({.expression = "Qty = 1"}); }), DOVUDU_INTERNALLIMIT);
}

TEST_F(Filters, TextSearchFollowsEveryWrite) {
    const std::string longWord(70, 'x');
    Append(*cursor_, {{Id, "41"}, {Notes, "The oak-tile, OAK floor! " + longWord}});
    Append(*cursor_, {{Id, "42"}, {Name, "oak"}, {Notes, "slate tiles"}});
    EXPECT_EQ(Select("TEXTSEARCH('the Floor oak' IN Notes)"), Ids{41});
    // The query differs from the stored word at character 61 and still matches, so at most the
    // first 60 characters count.
    EXPECT_EQ(Select("TEXTSEARCH('" + longWord.substr(0, 60) + "y' IN Notes)"), Ids{41});
    EXPECT_EQ(Select("TEXTSEARCH('til*' IN Notes)"), (Ids{41, 42}));
    EXPECT_EQ(Select("TEXTOCCURS('oak the til*' IN Notes) = 3"), Ids{41});
    EXPECT_EQ(Select("TEXTSEARCH('oak' IN Name)"), Ids{42});

    // The last Select is still active, so the first visible record is 42.
    cursor_->SetToBegin();
    ASSERT_EQ(cursor_->GetNextRecord({}), ReadResult::Ok);
    ModifyCurrent(*cursor_, {{Notes, "slate roof"}});
    EXPECT_EQ(Select("TEXTSEARCH('tiles' IN Notes)"), Ids{});
    EXPECT_EQ(Select("TEXTSEARCH('roof slate' IN Notes)"), Ids{42});

    Bytes record(cursor_->RecordSize());
    cursor_->SetToBegin();
    ASSERT_EQ(cursor_->GetNextRecord(record), ReadResult::Ok);
    cursor_->DeleteRecord(record);
    // Row 41 has oak in Notes but no Name, so only words left over from the deleted row 42 could
    // match below.
    Append(*cursor_, {{Id, "43"}});
    EXPECT_EQ(Select("TEXTSEARCH('slate' IN Notes) OR TEXTSEARCH('oak' IN Name)"), Ids{});
}

}  // namespace
}  // namespace dovudu
