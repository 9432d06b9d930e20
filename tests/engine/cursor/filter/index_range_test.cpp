#include <map>

#include "filter_fixture.h"

namespace dovudu {
namespace {

// Enough rows for an index three levels deep on small pages, so that ranges begin and end inside leaves and take
// many leaves whole between. Qty repeats, on rows far apart.
class IndexRanges : public FilterFixture, public testing::WithParamInterface<KeyCompression> {
protected:
    void SetUp() override {
        CreateTable(0, false, GetParam());
        for (int id = 1; id <= 3000; ++id) {
            AddRow(*cursor_, id, id * 7 % 600);
        }
    }

    void AddRow(TDOVUDUCursor& cursor, int id, int qty) {
        Append(cursor, {{Id, std::to_string(id)}, {Qty, std::to_string(qty)}, {Plain, std::to_string(id % 3)}});
        qty_[id] = qty;
    }

    // Through `cursor`, which is left without a filter.
    void Change(TDOVUDUCursor& cursor, int id, std::optional<int> qty) {
        cursor.DropFilter(kAllFilters);
        cursor.ActivateFilter(cursor.AddFilter({.expression = "Id = " + std::to_string(id)}));
        Bytes record(cursor.RecordSize());
        cursor.SetToBegin();
        ASSERT_EQ(cursor.GetNextRecord(record), ReadResult::Ok) << id;
        if (qty) {
            ModifyCurrent(cursor, {{Qty, std::to_string(*qty)}});
            qty_[id] = *qty;
        } else {
            cursor.DeleteRecord(record);
            qty_.erase(id);
        }
        cursor.DropFilter(kAllFilters);
    }

    struct Case {
        const char* expression;
        bool (*holds)(int id, int qty);
    };

    // A range that holds most of its index is found through the keys outside it, among the candidates or all slots.
    void ExpectAll() {
        static constexpr Case cases[] = {
            {"Qty BETWEEN 100 AND 500", [](int, int qty) { return qty >= 100 && qty <= 500; }},
            {"Qty >= 0", [](int, int) { return true; }},
            {"Qty > 3", [](int, int qty) { return qty > 3; }},
            {"Qty < 597", [](int, int qty) { return qty < 597; }},
            {"Qty = 350", [](int, int qty) { return qty == 350; }},
            {"Qty IN (0, 299, 599)", [](int, int qty) { return qty == 0 || qty == 299 || qty == 599; }},
            {"Qty > 599", [](int, int) { return false; }},
            {"Qty BETWEEN 300 AND 299", [](int, int) { return false; }},
            {"Qty NOT BETWEEN 20 AND 580", [](int, int qty) { return qty < 20 || qty > 580; }},
            {"Qty >= 200 AND Qty < 260 AND Plain = 1",
             [](int id, int qty) { return qty >= 200 && qty < 260 && id % 3 == 1; }},
            {"Id > 40 AND Qty <= 590 AND Id < 3590",
             [](int id, int qty) { return id > 40 && qty <= 590 && id < 3590; }},
            {"Qty > 5 AND Id < 60", [](int id, int qty) { return qty > 5 && id < 60; }},
        };
        for (const auto& [expression, holds] : cases) {
            Ids expected;
            for (const auto& [id, qty] : qty_) {
                if (holds(id, qty)) {
                    expected.push_back(id);
                }
            }
            EXPECT_EQ(Select(expression), expected) << expression;
            EXPECT_EQ(cursor_->RecordCount(), std::ssize(expected)) << expression;
        }
    }

    std::map<int, int> qty_;
};

TEST_P(IndexRanges, GiveWhatTheirConditionAccepts) {
    ExpectAll();
}

// The first session has the pages of the index cached from its last filter; the other one's writes split and empty
// leaves inside the ranges and at their ends.
TEST_P(IndexRanges, FollowWhatAnotherSessionChanged) {
    ExpectAll();
    LocalSessionManager otherSession;
    const auto other = Open(otherSession);
    for (int id = 3001; id <= 3600; ++id) {
        AddRow(*other, id, 250 + id % 3);
    }
    for (int id = 8; id <= 3000; id += 8) {
        Change(*other, id, id % 16 == 0 ? std::nullopt : std::optional(599 - qty_[id]));
    }
    ExpectAll();
}

INSTANTIATE_TEST_SUITE_P(Compressions, IndexRanges,
                         testing::Values(KeyCompression::None, KeyCompression::Duplicate, KeyCompression::Trailing,
                                         KeyCompression::Full));

}  // namespace
}  // namespace dovudu
