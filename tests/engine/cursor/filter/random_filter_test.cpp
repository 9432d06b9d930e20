/*
 * Compares filters that may use indexes with a plain evaluation of the same condition, over random
 * data, conditions and writes. The fixture's cursor carries the filter, while a cursor of a second
 * session walks the whole table and evaluates the parsed condition on each record. Both must use
 * the same index and be refreshed before the walks, because the Ids have to agree in order as
 * well.
 */
#include <fmt/format.h>

#include <algorithm>
#include <random>

#include "engine/base/scope_exit.h"
#include "engine/cursor/filter/filter_parser.h"
#include "engine/storage/engine_manager.h"
#include "filter_fixture.h"

namespace dovudu {
namespace {

using Choices = std::vector<std::string>;

struct Column {
    Choices tested;
    Choices constants;
};

// Some of these don't fit the field they meet: 70000 is beyond Small, and 1.105 has more decimals
// than Rate.
const Choices kNumbers{"NULL", "0",     "1",     "2",      "-1",    "1.5",        "-0.5",
                       "1.1",  "1.105", "32767", "-32768", "70000", "2147483647", "-1E30"};
const Choices kNames{"NULL",   "''",   "'a'",    "'A'",     "'ab'", "'Ab'",  "'_'", "'ae'",
                     "'\xE6'", "'ss'", "'zzzz'", "'zzzzz'", "'a*'", "'AE*'", "'*'", "'abcde*'"};
const Choices kWords{"oak", "Oak", "the", "tile", "thin", "ab", "ae", "\xE6r", "aeb", "stra\xDF", "STRASS"};

// The number and Name rows appear twice, so each kind comes up in 2 of 6 draws. The list copies
// kNumbers and kNames at start-up and must stay below them.
const std::vector<Column> kColumns{
    {{"Id", "Qty", "Small", "Price", "Rate", "Plain"}, kNumbers},
    {{"Id", "Qty", "Small", "Price", "Rate", "Plain"}, kNumbers},
    {{"Day"}, {"NULL", "'2024-01-02'", "'2024-01-03'", "CAST('2024-01-02 12:00' AS TIMESTAMP)"}},
    {{"Name"}, kNames},
    {{"Name"}, kNames},
    {{"UPPER(Name)", "LOWER(Name)"}, kNames},
};

struct Layout {
    int localeId;
    bool descending;
};

// Whatever indexes and bitmaps do, a filter must show exactly the records for which its condition evaluates to true.
class RandomFilter : public FilterFixture, public testing::WithParamInterface<Layout> {
protected:
    bool OneIn(unsigned count) { return random_() % count == 0; }

    template <typename T>
    T Pick(const std::vector<T>& choices) {
        return choices[random_() % choices.size()];
    }
    // The template can't deduce T from a braced list, so calls such as Pick({"AND", "OR"}) need
    // this overload.
    std::string Pick(const Choices& choices) { return choices[random_() % choices.size()]; }

    // Id is left out, so a modified record keeps its key. The c after E6 is a separate literal
    // because the escape would otherwise take it in as a hex digit.
    Values RandomValues() {
        return {{Qty, Pick({"", "0", "1", "2", "-1", "2147483647", "-2147483648"})},
                {Small, Pick({"", "0", "1", "32767", "-32768"})},
                {Price, Pick({"", "0", "1.5", "-0.5", "1.1", "2"})},
                {Rate, Pick({"", "0", "1.1", "1.11", "-0.5", "70000"})},
                {Day, Pick({"", "2024-01-01", "2024-01-02", "2024-01-03"})},
                {Active, Pick({"", "True", "False"})},
                {Name, Pick({"", "a", "A", "ab", "Ab", "a b", "_", "aeb",
                             "\xE6"
                             "c",
                             "AEd", "\xDF", "Ss", "zzzz", "a\xFF"})},
                {Notes, OneIn(5) ? "" : Pick(kWords) + ", " + Pick(kWords) + ' ' + Pick(kWords)},
                {Plain, Pick({"", "0", "1", "2"})}};
    }

    std::string RandomTest() {
        if (OneIn(8)) {
            return fmt::format("TEXTSEARCH('{} {}' IN {}){}", Pick(kWords),
                               Pick({"", "", "oak", "t*", "ti*", "ae*", "*"}), Pick({"Notes", "Notes", "Name"}),
                               Pick({"", " = FALSE", " <> TRUE"}));
        }
        if (OneIn(10)) {
            return Pick({"Active", "Active = FALSE", "Active <> 1", "Active IS NULL", "Qty", "1 = 1", "1 = 2",
                         "Name LIKE 'a%'", "Name NOT LIKE 'ae%'", "UPPER(Name) LIKE UPPER('a%')",
                         "LOWER(Name) LIKE LOWER('S%')"});
        }
        const Column column = Pick(kColumns);
        const std::string tested = Pick(column.tested);
        // For UPPER(Name) this gives UPPER, so the constant 'ab' becomes UPPER('ab'); for a plain
        // field it becomes ('ab').
        const std::string caseFunction = tested.ends_with(')') ? tested.substr(0, tested.find('(')) : "";
        const auto constant = [&] { return caseFunction + '(' + Pick(column.constants) + ')'; };
        const std::string negation = Pick({"", "NOT"});
        // The bounds of BETWEEN are drawn apart, so the lower one may exceed the upper.
        switch (random_() % 4) {
            case 0: return fmt::format("{} {} IN ({}, {})", tested, negation, constant(), constant());
            case 1: return fmt::format("{} {} BETWEEN {} AND {}", tested, negation, constant(), constant());
            default: return fmt::format("{} {} {}", tested, Pick({"=", "<>", "<", "<=", ">", ">="}), constant());
        }
    }

    // Each level ends in a single test half the time, and depth 2 allows at most four tests.
    std::string RandomCondition(int depth) {
        if (depth == 0 || OneIn(2)) {
            return RandomTest();
        }
        // The parentheses keep the drawn structure whatever the precedence of AND and OR, and let
        // NOT apply to the whole pair.
        return fmt::format("{}(({}) {} ({}))", Pick({"", "", "NOT "}), RandomCondition(depth - 1), Pick({"AND", "OR"}),
                           RandomCondition(depth - 1));
    }

    void RandomWrite(TDOVUDUCursor& cursor) {
        Bytes record(cursor.RecordSize());
        cursor.Refresh();
        cursor.SetToBegin();
        bool found = false;
        // Only the last step counts: with fewer visible records than steps, found is false and a
        // record is appended.
        for (int steps = 1 + random_() % 20; steps > 0; --steps) {
            found = cursor.GetNextRecord(record) == ReadResult::Ok;
        }
        // Deleting only above 100 records keeps a filled table from falling below 100.
        if (found && OneIn(2)) {
            ModifyCurrent(cursor, RandomValues());
        } else if (found && cursor.TotalRecordCount() > 100) {
            cursor.DeleteRecord(record);
        } else {
            Values values = RandomValues();
            values.emplace_back(Id, std::to_string(nextId_++));
            Append(cursor, values);
        }
    }

    // The seed is fixed, and one added or removed draw changes all that follow.
    std::mt19937 random_{7};
    // Ids only count up, so none repeats even after deletions, and they run from negative to
    // positive.
    int nextId_ = -50;
};

TEST_P(RandomFilter, ShowsWhatItsConditionAccepts) {
    // The settings outlive the test, so a copy is taken before the change and put back even when
    // an ASSERT returns early.
    const ScopeExit restore([settings = EngineManager().settings] { EngineManager().settings = settings; });
    EngineManager().settings.filterIndexThreshhold = 15;
    CreateTable(GetParam().localeId, GetParam().descending);
    LocalSessionManager otherSession;
    const auto other = Open(otherSession);
    while (cursor_->TotalRecordCount() <= 100) {
        RandomWrite(*cursor_);
    }
    for (int run = 0; run < 1200; ++run) {
        const FilterDefinition filter{
            .expression = RandomCondition(2), .calculateCosts = OneIn(2), .caseInsensitive = OneIn(4)};
        SCOPED_TRACE(filter.expression + (filter.caseInsensitive ? " ignoring case" : ""));
        const int indexPos = random_() % (cursor_->IndexCount() + 1);
        cursor_->SetIndexPos(indexPos);
        other->SetIndexPos(indexPos);
        SetFilter(filter);
        // The write comes after the filter is active, so the filter has to follow changes from its
        // own session and from the other one.
        if (OneIn(2)) {
            RandomWrite(OneIn(4) ? *other : *cursor_);
        }
        cursor_->Refresh();
        other->Refresh();

        // The other cursor gets no filter in this test, so its walk offers each record to the
        // condition.
        const ExprTree condition = ParseFilter(*other, filter.expression, {filter.caseInsensitive});
        RecordFields fields(*other);
        fields.Adopt(*condition);
        const Ids expected =
            Walk(*other, [&](ConstByteSpan record) { return fields.Evaluate(*condition, record).IsTrue(); });
        ASSERT_EQ(Walk(*cursor_), expected);
        ASSERT_EQ(cursor_->RecordCount(), std::ssize(expected));
    }
}

// Each layout gets a new fixture and with it the same seed.
INSTANTIATE_TEST_SUITE_P(Layouts, RandomFilter,
                         testing::Values(Layout{0, false}, Layout{0, true}, Layout{0x409, false},
                                         Layout{0x10407, true}));

}  // namespace
}  // namespace dovudu
