// Long random runs of two sessions on one table, compared with a plain map of the rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>

#include "engine/base/text/strings.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;

enum Field { kId = 1, kName, kGroup, kNote };
enum Order { kById, kByName, kByGroupDescending };

struct Scenario {
    KeyCompression compression;
    int nameLength;  // Long names make deep trees; 330 leaves room for only two entries in a branch.
    int localeId = 0;
    bool noKeyStatistics = false;
};

// One session's cursor, and what it has been asked to show.
struct View {
    TableUser* user;
    CursorPtr cursor;
    Order order = kById;
    std::optional<std::pair<Row, Row>> range;
    std::optional<int> groupFilter;
};

class ModelTest : public TableTest, public testing::WithParamInterface<Scenario> {
protected:
    ModelTest() {
        TableStructure structure = StructureOf(
            {FieldOf("Id", DataType::Integer), FieldOf("Name", DataType::String, GetParam().nameLength),
             FieldOf("Grp", DataType::Integer), FieldOf("Note", DataType::Blob, 0, SubType::Memo)},
            IndexOn("", {kId}), {IndexOn("ByName", {kName, kId}, true), IndexOn("ByGroup", {-kGroup, kName})});
        structure.textIndex = IndexOn("", {kNote});
        structure.settings = {.localeId = GetParam().localeId, .indexPageSize = 1024, .blobBlockSize = 64};
        structure.secondaryIndexes[0].keyCaseInsensitive = true;
        for (auto* index : {&structure.primaryIndex, &structure.secondaryIndexes[0], &structure.secondaryIndexes[1]}) {
            index->keyCompressionType = GetParam().compression;
            index->noKeyStatistics = GetParam().noKeyStatistics;
        }
        EngineManager().settings.indexCache.size = 8192;
        EngineManager().settings.dataCache.size = 4096;
        EngineManager().settings.filterIndexThreshhold = 10;
        views[0] = {&user, user.Create("Model", structure)};
        views[1] = {&other, other.Open("Model")};
    }

    int Below(int limit) { return static_cast<int>(random() % limit); }

    std::string RandomValue(int field) {
        switch (field) {
            case kId: return std::to_string(Below(4000) - 100);
            case kGroup: return Below(10) == 0 ? "" : std::to_string(Below(10));
            case kNote: return std::string(Below(3) * Below(100), static_cast<char>('a' + Below(26)));
        }
        std::string name(Below(2) * Below(GetParam().nameLength - 3), 'm');
        for (int i = Below(4); i > 0; --i) {
            name += "aBb\xE9"[Below(4)];
        }
        return name;
    }
    Row RandomRow() { return {RandomValue(kId), RandomValue(kName), RandomValue(kGroup), RandomValue(kNote)}; }

    static int Number(const Row& row, Field field) {
        return row[field - 1].empty() ? -1000 : std::stoi(row[field - 1]);
    }

    // By the order's first field, or by all of them.
    int Compare(Order order, const Row& a, const Row& b, bool allFields) const {
        const TDOVUDULocale& locale = GetLocale(GetParam().localeId);
        const int ids = Number(a, kId) - Number(b, kId);
        if (order == kByName) {
            const int names = locale.Compare(UpperCase(a[kName - 1]), UpperCase(b[kName - 1]));
            return names == 0 && allFields ? ids : names;
        }
        const int groups = Number(b, kGroup) - Number(a, kGroup);
        return order == kById ? ids : groups == 0 && allFields ? locale.Compare(a[kName - 1], b[kName - 1]) : groups;
    }

    // `rows` is in the order of their record IDs, which decides between equal keys.
    std::vector<Row> Expected(const View& view) const {
        std::vector<Row> expected;
        for (const auto& [age, row] : rows) {
            if ((!view.groupFilter || Number(row, kGroup) == *view.groupFilter) &&
                (!view.range || (Compare(view.order, row, view.range->first, false) >= 0 &&
                                 Compare(view.order, row, view.range->second, false) <= 0))) {
                expected.push_back(row);
            }
        }
        std::ranges::stable_sort(expected,
                                 [&](const Row& a, const Row& b) { return Compare(view.order, a, b, true) < 0; });
        return expected;
    }

    auto RowWithId(const std::string& id) {
        return std::ranges::find_if(rows, [&](const auto& entry) { return entry.second[0] == id; });
    }

    void Insert(View& view) {
        const Row row = RandomRow();
        const bool taken = RowWithId(row[0]) != rows.end();
        ASSERT_EQ(EngineErrorOf([&] { AppendRows(*view.cursor, {row}); }), taken ? DOVUDU_KEYVIOL : 0);
        view.cursor->FreeAllBlobs(true);
        if (!taken) {
            rows[++appended] = row;
        }
    }

    // Stands on some visible row and answers its entry.
    auto Pick(View& view) {
        view.cursor->Refresh();
        view.cursor->Find({RecordOf(*view.cursor, {RandomValue(kId), RandomValue(kName), RandomValue(kGroup)})}, true);
        const Row row = CurrentRow(*view.cursor);
        const auto entry = row.empty() ? rows.end() : RowWithId(row[0]);
        EXPECT_EQ(entry == rows.end() ? Row() : entry->second, row);
        return entry;
    }

    void Edit(View& view) {
        const auto entry = Pick(view);
        const int field = 1 + Below(4);
        const std::string value = RandomValue(field);
        if (entry != rows.end() && (field != kId || RowWithId(value) == rows.end())) {
            EditCurrentRow(*view.cursor, field, value);
            entry->second[field - 1] = value;
        }
    }

    void Delete(View& view) {
        if (const auto entry = Pick(view); entry != rows.end()) {
            DeleteCurrentRow(*view.cursor);
            rows.erase(entry);
        }
    }

    void Write(View& view, int insertsInTen) {
        const int choice = Below(10);
        choice < insertsInTen ? Insert(view) : choice < 8 ? Delete(view) : Edit(view);
    }

    void WriteInTransaction(View& view, int insertsInTen) {
        const auto before = rows;
        view.user->Database().StartTransaction();
        for (int i = Below(15); i >= 0; --i) {
            Write(view, insertsInTen);
        }
        if (Below(2) == 0) {
            view.user->Database().CommitTransaction(false);
        } else {
            view.user->Database().RollbackTransaction();
            rows = before;
        }
    }

    void Rearrange(View& view) {
        TDOVUDUCursor& cursor = *view.cursor;
        view.order = static_cast<Order>(Below(3));
        view.range.reset();
        view.groupFilter.reset();
        cursor.SetIndexPos(view.order);
        cursor.ResetRange();
        cursor.DropFilter(kAllFilters);
        if (Below(3) == 0) {
            view.range = {RandomRow(), RandomRow()};
            view.range->first.resize(3);
            view.range->second.resize(3);
            cursor.SetRange({RecordOf(cursor, view.range->first), 1}, {RecordOf(cursor, view.range->second), 1});
        }
        if (Below(3) == 0) {
            view.groupFilter = Below(10);
            const std::string operand = Below(2) == 0 ? "Grp" : "Grp + 0";
            cursor.ActivateFilter(cursor.AddFilter({.expression = fmt::format("{} = {}", operand, *view.groupFilter)}));
        }
    }

    void Check(View& view) {
        TDOVUDUCursor& cursor = *view.cursor;
        const std::vector<Row> expected = Expected(view);
        const int count = static_cast<int>(expected.size());
        cursor.Refresh();
        ASSERT_EQ(AllRows(cursor), expected);
        ASSERT_EQ(cursor.RecordCount(), count);
        for (int i = count - 1; i >= std::max(count - 60, 0); --i) {
            ASSERT_EQ(cursor.GetPriorRecord({}), ReadResult::Ok);
            ASSERT_EQ(CurrentRow(cursor), expected[i]);
        }
        if (count == 0) {
            return;
        }
        const int number = 1 + Below(count);
        const Row& row = expected[number - 1];
        ASSERT_TRUE(cursor.Locate(std::array{+kId}, RecordOf(cursor, {row[0]})));
        ASSERT_EQ(CurrentRow(cursor), row);
        if (!view.groupFilter) {
            ASSERT_EQ(cursor.RecordNumber(), number);
            cursor.SetToBegin();
            ASSERT_TRUE(cursor.SetToRecordNumber(number));
            ASSERT_EQ(CurrentRow(cursor), row);
        }
    }

    std::mt19937 random{7};
    std::map<int, Row> rows;
    int appended = 0;
    std::array<View, 2> views;
};

TEST_P(ModelTest, TheTableGrowsAndShrinksAsTheModelDoes) {
    for (const int insertsInTen : {7, 4, 0}) {
        for (int step = 0; step < 1200 && !HasFailure(); ++step) {
            View& view = views[Below(2)];
            switch (Below(40)) {
                case 0: Check(view); break;
                case 1:
                case 2: Rearrange(view); break;
                case 3: WriteInTransaction(view, insertsInTen); break;
                default: Write(view, insertsInTen);
            }
        }
        ASSERT_TRUE(IndexesAreSound(*views[0].cursor));
    }
    views = {};
    EXPECT_EQ(AllRows(*user.Open("Model")), Expected({}));
    EXPECT_EQ(FaultsOf(*user.Closed("Model")), Row());
}

INSTANTIATE_TEST_SUITE_P(Indexes, ModelTest,
                         testing::Values(Scenario{KeyCompression::None, 100}, Scenario{KeyCompression::None, 330},
                                         Scenario{KeyCompression::Duplicate, 100, 1033},
                                         Scenario{KeyCompression::Trailing, 100, 0, true},
                                         Scenario{KeyCompression::Full, 20}, Scenario{KeyCompression::Full, 330}));

}  // namespace
}  // namespace dovudu
