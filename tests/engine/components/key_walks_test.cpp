#include "engine/components/data/key_walks.h"

#include <map>

#include "shop_test.h"

namespace dovudu {
namespace {

using KeyWalks = ShopTest;

// The names of the rows that the walk gives, as reading each by its bookmark shows them, and the rows' numbers by
// name; nothing when the walk cannot be made.
std::optional<std::string> Walked(TDOVUDUTable& rows, std::map<QString, int>* records = nullptr,
                                  const platform::Bookmark& after = {}) {
    QStringList names;
    const bool walked = ForEachShownRow(rows, after, [&](const platform::Bookmark& bookmark, int record) {
        const platform::RowPtr row = rows.Peek(bookmark);
        const platform::Dataset::RowView view(rows, row.get());
        names += rows.Get(Name);
        if (records)
            (*records)[names.back()] = record;
        return names.size() < 4;
    });
    return walked ? std::optional(names.join(' ').toStdString()) : std::nullopt;
}

TEST_P(KeyWalks, TheShownRowsComeInTheirOrderFromTheKeysAlone) {
    if (GetParam() != testing_support::Link::Local) {
        EXPECT_EQ(Walked(stock), std::nullopt) << "a remote table's rows are read";
        EXPECT_FALSE(ForEachKeyText(stock, "ByName", [](std::string_view, int) { ADD_FAILURE(); }));
        return;
    }
    EXPECT_EQ(Walked(stock), "Slate Cork Oak Sisal") << "until the visit gives false";
    stock.SetIndexName("ByName");
    std::map<QString, int> records;
    EXPECT_EQ(Walked(stock, &records), "Cork Jute Oak Sisal");
    stock.Locate({"Name"}, {"Jute"});
    EXPECT_EQ(Walked(stock, nullptr, stock.GetBookmark()), "Oak Sisal Slate") << "after a bookmark";

    stock.SetFilter("Bay = 2");
    stock.SetFiltered(true);
    EXPECT_EQ(Walked(stock), Names(stock));
    stock.SetFiltered(false);
    stock.SetIndexName("ByBay");
    stock.SetRange({2}, {2});
    EXPECT_EQ(Walked(stock), Names(stock));
    auto other = shop.AnotherUser();
    TDOVUDUTable theirs(other.database, "Stock");
    theirs.Open();
    theirs.AppendRecord({{}, "Flax", 2});
    EXPECT_EQ(Walked(stock), "Flax Jute Oak Slate") << "another user's row, at once";

    std::vector<int> inBay;
    EXPECT_TRUE(ForEachRecordOfNumbers(stock, "ByBay", 1, 1, [&](int record) { inBay.push_back(record); }));
    EXPECT_THAT(inBay, testing::ElementsAre(records["Cork"]));
    std::vector<int> named;
    EXPECT_TRUE(ForEachRecordOfText(stock, "ByName", "oAK", [&](int record) { named.push_back(record); }));
    EXPECT_THAT(named, testing::ElementsAre(records["Oak"])) << "by the index's own case rule";
    EXPECT_FALSE(ForEachRecordOfNumbers(stock, "ByName", 1, 1, [](int) { ADD_FAILURE(); })) << "not a number";
    QStringList texts;
    EXPECT_TRUE(
        ForEachKeyText(stock, "ByName", [&](std::string_view text, int) { texts += QString::fromLatin1(text); }));
    EXPECT_EQ(texts.join(' '), "CORK FLAX JUTE OAK SISAL SLATE");
}

INSTANTIATE_TEST_SUITE_P(, KeyWalks, testing_support::kEveryLink, testing_support::LinkName);

}  // namespace
}  // namespace dovudu
