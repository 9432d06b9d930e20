#include "engine/components/data/key_walks.h"

#include <functional>
#include <map>

#include "engine/cursor/text/text_pieces.h"
#include "platform/core/ansi.h"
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
        EXPECT_FALSE(OpenedHere(stock));
        EXPECT_EQ(Walked(stock), std::nullopt) << "a remote table's rows are read";
        EXPECT_FALSE(ForEachKeyText(stock, "ByName", [](std::string_view, int) { ADD_FAILURE(); }));
        return;
    }
    EXPECT_TRUE(OpenedHere(stock));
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

// The walk that passes the rows it does not want gives, as runs and single rows, just the rows of the walk that gives
// every one, in their order: each run is as long as the rows it stands for, ends on the bookmark of the last of them,
// and holds none that is wanted. Checked on leaves of several pages, after a bookmark, under a filter and a range, and
// after another user's inserts.
TEST_P(KeyWalks, ARunOfRowsNotWantedStandsForThoseRowsOfTheWholeWalk) {
    if (GetParam() != testing_support::Link::Local) {
        EXPECT_FALSE(ForEachShownRun(
            stock, {}, [](int) { return true; }, [](int, const platform::Bookmark&) { return true; },
            [](const platform::Bookmark&, int) { return true; }));
        return;
    }
    for (int i = 0; i < 3000; ++i)
        stock.AppendRecord({{}, QString("Tile %1").arg(i, 4, 10, QChar('0')), i % 7});
    // The rows that the whole walk gives, against those that the runs give; "" when they are alike.
    const auto compare = [&](const std::function<bool(int record)>& wanted, const platform::Bookmark& after,
                             int stopAfter) {
        std::vector<std::pair<platform::Bookmark, int>> every;
        ForEachShownRow(stock, after, [&](const platform::Bookmark& bookmark, int record) {
            every.emplace_back(bookmark, record);
            return true;
        });
        std::size_t next = 0;
        int given = 0;
        std::string fault;
        const bool walked = ForEachShownRun(
            stock, after, wanted,
            [&](int count, const platform::Bookmark& last) {
                for (int i = 0; i < count && fault.empty(); ++i, ++next) {
                    if (next >= every.size() || wanted(every[next].second))
                        fault = "a run holds a row not passed at " + std::to_string(next);
                }
                if (fault.empty() && (count < 1 || every[next - 1].first != last))
                    fault = "a run ends elsewhere, before " + std::to_string(next);
                return fault.empty();
            },
            [&](const platform::Bookmark& bookmark, int record) {
                if (next >= every.size() || every[next].first != bookmark || every[next].second != record)
                    fault = "another row given at " + std::to_string(next);
                ++next;
                return fault.empty() && ++given != stopAfter;
            });
        if (!walked)
            return std::string("not walked");
        if (fault.empty() && stopAfter == 0 && next != every.size())
            fault = "stopped at " + std::to_string(next) + " of " + std::to_string(every.size());
        return fault;
    };
    const struct {
        const char* what;
        std::function<bool(int)> wanted;
    } tests[] = {
        {"none", [](int) { return false; }},
        {"every one", [](int) { return true; }},
        {"a few", [](int record) { return record % 997 == 3; }},
        {"many", [](int record) { return record % 3 == 0; }},
        {"the last", [](int record) { return record == 3005; }},
    };
    stock.SetIndexName("ByName");
    stock.Locate({"Name"}, {"Tile 0100"});
    const platform::Bookmark after = stock.GetBookmark();
    for (const auto& [what, wanted] : tests) {
        EXPECT_EQ(compare(wanted, {}, 0), "") << what;
        EXPECT_EQ(compare(wanted, after, 0), "") << what << ", after a bookmark";
    }
    EXPECT_EQ(compare(tests[2].wanted, {}, 2), "") << "until the visit gives false";

    stock.SetFilter("Bay = 2");
    stock.SetFiltered(true);
    for (const auto& [what, wanted] : tests)
        EXPECT_EQ(compare(wanted, {}, 0), "") << what << ", under a filter";
    stock.SetFiltered(false);
    stock.SetIndexName("ByBay");
    stock.SetRange({2}, {3});
    for (const auto& [what, wanted] : tests)
        EXPECT_EQ(compare(wanted, {}, 0), "") << what << ", in a range";

    auto other = shop.AnotherUser();
    TDOVUDUTable theirs(other.database, "Stock");
    theirs.Open();
    for (int i = 0; i < 300; ++i)
        theirs.AppendRecord({{}, QString("Grout %1").arg(i), 2 + i % 2});
    for (const auto& [what, wanted] : tests)
        EXPECT_EQ(compare(wanted, {}, 0), "") << what << ", with another user's rows";
}

// The names of the rows that the index of pieces gives for the text, in the order of the names; "none" where it gives
// nothing to go by.
std::string Holding(TDOVUDUTable& rows, std::string_view text) {
    const std::optional<std::vector<int>> records = RecordsWithPieces(rows, "Name", text);
    if (!records)
        return "none";
    QStringList names;
    ForEachShownRow(rows, {}, [&](const platform::Bookmark& bookmark, int record) {
        const platform::RowPtr row = rows.Peek(bookmark);
        const platform::Dataset::RowView view(rows, row.get());
        if (std::ranges::binary_search(*records, record))
            names += rows.Get(Name);
        return true;
    });
    names.sort();
    return names.join(' ').toStdString();
}

// Every write keeps the pieces, another user's too, and a search by words reads the records, since the index holds
// none.
TEST_P(KeyWalks, TheIndexOfPiecesGivesTheRecordsWhoseTextMayHoldAText) {
    if (GetParam() != testing_support::Link::Local)
        return;
    EXPECT_EQ(Holding(stock, "lat"), "none") << "no index of pieces";
    EXPECT_EQ(PieceLengthOf(stock), std::nullopt);
    TableOptions options = stock.Options();
    options.textIndexFields = "Name";
    options.textIndexPieces = true;
    stock.Close();
    stock.AlterTable(options, true);
    stock.SetIndexName("ByName");
    stock.Open();
    EXPECT_EQ(PieceLengthOf(stock), kPieceLength);
    EXPECT_EQ(Holding(stock, "lat"), "Slate") << "built for the rows there were";
    EXPECT_EQ(Holding(stock, "la"), "none") << "shorter than a piece";
    EXPECT_EQ(Holding(stock, "SAL"), "Sisal");
    EXPECT_EQ(Holding(stock, "slab"), "");

    auto other = shop.AnotherUser();
    TDOVUDUTable theirs(other.database, "Stock");
    theirs.Open();
    theirs.AppendRecord({{}, "Isaac Écru", 2});
    theirs.Locate({"Name"}, {"Oak"});
    theirs.Edit();
    theirs.Set(Name, "Oakum");
    theirs.Post();
    EXPECT_EQ(Holding(stock, "ISA"), "Isaac Écru Sisal") << "another user's rows, at once";
    EXPECT_EQ(Holding(stock, platform::ToAnsi(u"écr")), "Isaac Écru") << "whatever the case of an accented letter";
    EXPECT_EQ(Holding(stock, "kum"), "Oakum");
    EXPECT_EQ(Holding(stock, "oak"), "Oakum");
    stock.Locate({"Name"}, {"Sisal"});
    stock.Delete();
    EXPECT_EQ(Holding(stock, "isa"), "Isaac Écru");
    EXPECT_EQ(Holding(stock, "aac sal"), "") << "pieces of two words that no row has side by side";

    stock.SetFilter("TEXTSEARCH('oakum' IN Name)");
    stock.SetFiltered(true);
    EXPECT_EQ(Names(stock), "Oakum");
}

// As a search without case folds each character, to the lowest byte whose character folds to the same.
TEST(TextPieces, AreFoldedAsTheSearchesFoldCase) {
    const auto folded = [](int byte) {
        const char c = static_cast<char>(byte);
        return platform::FromAnsi({&c, 1}).front().toCaseFolded();
    };
    for (int byte = 0; byte < 256; ++byte) {
        int lowest = 0;
        while (folded(lowest) != folded(byte))
            ++lowest;
        EXPECT_EQ(static_cast<unsigned char>(FoldedForSearch(static_cast<char>(byte))), lowest) << byte;
    }
    EXPECT_THAT(PiecesOf("Abab a"), testing::ElementsAre("AB ", "ABA", "B A", "BAB"));
}

INSTANTIATE_TEST_SUITE_P(, KeyWalks, testing_support::kEveryLink, testing_support::LinkName);

}  // namespace
}  // namespace dovudu
