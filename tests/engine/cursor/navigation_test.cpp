#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/base/scope_exit.h"
#include "engine/cursor/filter/filter_parser.h"
#include "tests/support/engine/child_process.h"
#include "tests/support/engine/faulty_file_system.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;
using testing::ElementsAre;
using testing::IsEmpty;

class NavigationTest : public TableTest {
protected:
    NavigationTest() {
        AppendRows(*tiles, {{"30", "Slate", "grey"},
                            {"10", "Marble", "white"},
                            {"50", "Slate", "black"},
                            {"20", "Sandstone", ""},
                            {"40", "marble", "black"}});
    }

    std::string Id() { return CurrentRow(*tiles).at(0); }
    void ExpectEachReadToSeeWhatAnotherSessionCommitted(bool watched);
    Bytes Values(const Row& row) { return RecordOf(*tiles, row); }
    Row IdsOf(const RecordBlock& block) {
        Row ids;
        for (const BlockRow& row : block.rows) {
            ids.push_back(RowOf(*tiles, row.record)[0]);
        }
        return ids;
    }

    CursorPtr tiles =
        user.Create("Tiles", StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Name", DataType::String, 10),
                                          FieldOf("Colour", DataType::String, 10)},
                                         IndexOn("", {1}), {IndexOn("ByName", {2, 3})}));
};

TEST_F(NavigationTest, BothEndsAreReportedAndLeftAgain) {
    Bytes record = Values({"1"});
    tiles->SetToBegin();
    EXPECT_EQ(tiles->GetCurrentRecord(record), ReadResult::Bof);
    EXPECT_THAT(record, testing::Each(0));
    EXPECT_EQ(tiles->GetPriorRecord(record), ReadResult::Bof);
    tiles->GetNextRecord({});
    EXPECT_EQ(Id(), "10");

    EXPECT_FALSE(tiles->SetToRecordNumber(6));
    EXPECT_EQ(tiles->GetNextRecord(record), ReadResult::Eof);
    tiles->GetPriorRecord({});
    EXPECT_EQ(Id(), "50");

    tiles->SetRange({Values({"21"})}, {Values({"29"})});
    EXPECT_EQ(tiles->GetCurrentRecord(record), ReadResult::NoRecord);
    EXPECT_EQ(tiles->RecordNumber(), 0);
    tiles->SetRange({Values({"21"})}, {});
    EXPECT_THAT(ColumnOf(*tiles, 1), ElementsAre("30", "40", "50"));
}

TEST_F(NavigationTest, FindMatchesLeadingFieldsAndCharacters) {
    tiles->SetIndexName("byname");
    EXPECT_EQ(Id(), "40");
    EXPECT_TRUE(tiles->Find({.buffer = Values({"", "Slate"}), .fieldCount = 1}));
    EXPECT_EQ(Id(), "50");
    EXPECT_TRUE(tiles->Find({.buffer = Values({"", "Slate", "green"}), .fieldCount = 1, .partialLength = 3}));
    EXPECT_EQ(Id(), "30");
    EXPECT_FALSE(tiles->Find({Values({"", "Marble", "black"})}));
    EXPECT_EQ(Id(), "30");
    EXPECT_FALSE(tiles->Find({Values({"", "Onyx"})}, true));
    EXPECT_EQ(Id(), "20");
    EXPECT_FALSE(tiles->Find({Values({"", "zinc"})}, true));
    EXPECT_EQ(Id(), "40");
    EXPECT_EQ(EngineErrorOf([&] { tiles->SetIndexName("ByPrice"); }), DOVUDU_INVALIDINDEXNAME);
}

TEST_F(NavigationTest, LocateWorksWithAndWithoutAnIndex) {
    const auto locate = [&](std::vector<int> fields, const Row& values, LocateOptions options = {}) {
        return tiles->Locate(fields, Values(values), options) ? Id() : "none";
    };
    EXPECT_EQ(locate({2}, {"", "Slate"}), "50");  // the first in that index
    tiles->GetPriorRecord({});
    EXPECT_EQ(Id(), "40");
    EXPECT_EQ(locate({3}, {"", "", "black"}), "40");
    EXPECT_EQ(locate({3}, {}), "20");
    EXPECT_EQ(locate({3, 2}, {"", "Slate", "grey"}), "30");
    EXPECT_EQ(locate({2}, {"", "MARBLE"}, {.caseInsensitive = true}), "10");
    EXPECT_EQ(locate({2}, {"", "Sa"}, {.lastPartialLength = 2}), "20");
    EXPECT_EQ(locate({2}, {"", "Sa"}), "none");
    EXPECT_EQ(Id(), "20");

    tiles->SetRange({Values({"10"})}, {Values({"40"})});
    EXPECT_EQ(locate({2}, {"", "Slate"}), "30");
    EXPECT_EQ(locate({1}, {"50"}), "none");
}

TEST_F(NavigationTest, AStepLeavesFromWhereARecordWasThatAnotherSessionDeleted) {
    tiles->Find({Values({"20"})});
    const Bytes bookmark = tiles->GetBookmark();
    const CursorPtr theirs = other.Open("Tiles");
    theirs->SetToCursor(*tiles);
    DeleteCurrentRow(*theirs);
    EXPECT_EQ(CurrentRow(*theirs)[0], "30");

    user.Session().SetSettings({.strictChangeDetection = true});
    tiles->GetNextRecord({});
    EXPECT_EQ(Id(), "30");
    EXPECT_FALSE(tiles->SetToBookmark(bookmark));
    EXPECT_TRUE(tiles->SetToBookmark(bookmark, true));

    tiles->SetToEnd();
    AppendRows(*theirs, {{"60"}});
    tiles->GetPriorRecord({});
    EXPECT_EQ(Id(), "60");
}

TEST_F(NavigationTest, AWalkGoesOnThroughChangesThatACacheMissReveals) {
    EngineManager().settings.dataCache.size = 256;
    const CursorPtr theirs = other.Open("Tiles");
    for (int id = 100; id < 400; ++id) {
        AppendRows(*theirs, {{std::to_string(id)}});
    }
    tiles.reset();
    tiles = user.Open("Tiles");
    int seen = 0;
    while (tiles->GetNextRecord({}) == ReadResult::Ok) {
        AppendRows(*theirs, {{std::to_string(-++seen)}});
    }
    EXPECT_EQ(seen, 305);
}

// A cursor that reads far ahead takes whole runs of the file into the cache: in the order of either index, with a
// filter or without, it meets the rows that a cursor reading a step at a time does, and another session's changes at
// its misses as well.
TEST_F(NavigationTest, AWalkThatReadsFarAheadMeetsTheSameRows) {
    EngineManager().settings.dataCache.size = 256;
    const CursorPtr theirs = other.Open("Tiles");
    for (int id = 100; id < 1100; ++id) {
        AppendRows(*theirs, {{std::to_string(id), "N" + std::to_string(id * 7919 % 37), std::to_string(id % 5)}});
    }
    tiles.reset();
    const auto walk = [&](int ahead, std::string_view index, const std::string& filter) {
        const CursorPtr cursor = user.Open("Tiles");
        cursor->SetReadAheadRecords(ahead);
        cursor->SetIndexName(index);
        if (!filter.empty()) {
            cursor->ActivateFilter(cursor->AddFilter({.expression = filter}));
        }
        return AllRows(*cursor);
    };
    for (const std::string_view index : {"", "ByName"}) {
        for (const std::string filter : {"", "Colour <> '3'"}) {
            const std::vector<Row> stepwise = walk(1, index, filter);
            EXPECT_EQ(walk(1024, index, filter), stepwise) << index << ' ' << filter;
            EXPECT_GT(stepwise.size(), 700u);
        }
    }

    tiles = user.Open("Tiles");
    tiles->SetReadAheadRecords(1024);
    int seen = 0;
    while (tiles->GetNextRecord({}) == ReadResult::Ok) {
        AppendRows(*theirs, {{std::to_string(-++seen)}});
    }
    EXPECT_EQ(seen, 1005);
}

// A record sought by its bookmark can be read by itself, where a read would otherwise take in the run of records
// after it, as a read in order does.
TEST_F(NavigationTest, ARecordSoughtByItsBookmarkCanBeReadAlone) {
    const CursorPtr theirs = other.Open("Tiles");
    for (int id = 100; id < 4100; ++id) {
        AppendRows(*theirs, {{std::to_string(id), "N", ""}});
    }
    tiles.reset();
    // Blocks read from the file for the records of these ids, each sought by its bookmark.
    const auto read = [&](bool alone, const std::vector<int>& ids) {
        std::vector<Bytes> bookmarks;
        for (const int id : ids) {
            EXPECT_TRUE(theirs->Find({RecordOf(*theirs, {std::to_string(id)})}));
            bookmarks.push_back(theirs->GetBookmark());
        }
        const CursorPtr cursor = user.Open("Tiles");
        cursor->SetBookmarkReadsAlone(alone);
        const CacheStatistics& statistics = cursor->Table().Data().Statistics();
        const std::int64_t before = statistics.bytesRead;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            EXPECT_TRUE(cursor->SetToBookmark(bookmarks[i]));
            EXPECT_EQ(CurrentRow(*cursor).at(0), std::to_string(ids[i]));
        }
        return (statistics.bytesRead - before) / cursor->Table().Data().BlockSize();
    };
    EXPECT_EQ(read(true, {1000, 2500, 4000}), 3);
    EXPECT_GT(read(false, {1500, 3000, 3500}), 30);
}

// A range that ends on the index page where its read starts reads its own records and none after them, however far
// the cursor is asked to read ahead, in either direction and whether its records lie together in the file or apart;
// a longer range reads on as before. Each gives its records all the same.
TEST_F(NavigationTest, ARangeReadsNoRecordPastItsEnd) {
    CursorPtr theirs = other.Open("Tiles");
    for (int id = 100; id < 4100; ++id) {
        AppendRows(*theirs, {{std::to_string(id), "N" + std::to_string(id % 1000), ""}});
    }
    theirs.reset();
    tiles.reset();
    struct Case {
        std::string_view index;
        Row low, high;  // records that hold the key
        bool backward;
        int ahead;
        std::vector<std::string> ids;  // in the order read
    };
    const std::vector<Case> cases{
        {"", {"1000"}, {"1002"}, false, 1, {"1000", "1001", "1002"}},
        {"", {"1000"}, {"1002"}, false, 16, {"1000", "1001", "1002"}},
        {"", {"2500"}, {"2502"}, true, 16, {"2502", "2501", "2500"}},
        {"", {"3000"}, {"3000"}, false, 1, {"3000"}},
        {"ByName", {"", "N7"}, {"", "N7"}, false, 16, {"1007", "2007", "3007", "4007"}},
        {"ByName", {"", "N7"}, {"", "N7"}, true, 1, {"4007", "3007", "2007", "1007"}},
    };
    for (const Case& test : cases) {
        const CursorPtr cursor = user.Open("Tiles");
        cursor->SetIndexName(test.index);
        cursor->SetReadAheadRecords(test.ahead);
        const CacheStatistics& statistics = cursor->Table().Data().Statistics();
        const std::int64_t before = statistics.bytesRead;
        cursor->SetRange({RecordOf(*cursor, test.low), 1}, {RecordOf(*cursor, test.high), 1});
        std::vector<std::string> ids;
        Bytes record(cursor->RecordSize());
        test.backward ? cursor->SetToEnd() : cursor->SetToBegin();
        while ((test.backward ? cursor->GetPriorRecord(record) : cursor->GetNextRecord(record)) == ReadResult::Ok) {
            ids.push_back(RowOf(*cursor, record).at(0));
        }
        const std::string name = fmt::format("{} {}..{}", test.index, test.low.back(), test.high.back());
        EXPECT_EQ(ids, test.ids) << name;
        EXPECT_EQ((statistics.bytesRead - before) / cursor->Table().Data().BlockSize(), std::ssize(test.ids)) << name;
    }

    const CursorPtr cursor = user.Open("Tiles");
    cursor->SetReadAheadRecords(16);
    cursor->SetRange({RecordOf(*cursor, {"1000"})}, {RecordOf(*cursor, {"2999"})});
    const std::vector<Row> rows = AllRows(*cursor);
    ASSERT_EQ(rows.size(), 2000u);
    EXPECT_EQ(rows.front().at(0), "1000");
    EXPECT_EQ(rows.back().at(0), "2999");
}

// A table may cache more of its records than the engine's setting says, for the session, and then what the setting
// says again; a change made meanwhile in a transaction reaches the file whatever the cache holds.
// The cache's misses while the finds are made.
std::int64_t MissesOf(const CacheStatistics& statistics, const std::function<void()>& finds) {
    const std::int64_t before = statistics.cacheMisses;
    finds();
    return statistics.cacheMisses - before;
}

// Each pass of the finds after the first, which fills the cache, misses more than `fewest` with the engine's setting,
// and none once room is given.
void ExpectNoMissesOnceGivenRoom(const std::function<std::int64_t()>& misses, std::int64_t fewest,
                                 const std::function<void()>& giveRoom) {
    misses();
    EXPECT_GT(misses(), fewest);
    giveRoom();
    misses();
    EXPECT_EQ(misses(), 0);
}

TEST_F(NavigationTest, ATableCachesWhatItIsGivenRoomFor) {
    for (int id = 100; id < 2100; ++id) {
        AppendRows(*tiles, {{std::to_string(id), "N", ""}});
    }
    const CacheStatistics& statistics = tiles->Table().Data().Statistics();
    // The rows that finding every id, from the last down, does not find in the cache.
    const auto misses = [&] {
        return MissesOf(statistics, [&] {
            for (int id = 2099; id >= 100; --id) {
                EXPECT_TRUE(tiles->Find({Values({std::to_string(id)})}));
            }
        });
    };
    ExpectNoMissesOnceGivenRoom(misses, 100, [&] { tiles->SetRecordCache(std::int64_t{8} << 20); });

    user.Database().StartTransaction();
    EditCurrentRow(*tiles, 3, "red");
    tiles->SetRecordCache(0);
    user.Database().CommitTransaction();
    EXPECT_GT(misses(), 100);
    const CursorPtr theirs = other.Open("Tiles");
    ASSERT_TRUE(theirs->Find({Values({"100"})}));
    EXPECT_EQ(CurrentRow(*theirs), (Row{"100", "N", "red"}));
}

// So may its indexes: a look-up by key all over the table, again, finds every page in the cache, and still sees what
// another session has committed since, through the pages it changed.
TEST_F(NavigationTest, AnIndexCachesWhatItIsGivenRoomFor) {
    for (int id = 100; id < 5100; ++id) {
        AppendRows(*tiles, {{std::to_string(id), fmt::format("N{:05}", id), ""}});
    }
    tiles->SetIndexName("ByName");
    const CacheStatistics& statistics = tiles->Table().Index().Statistics();
    // The index pages that finding every name, from the last down, does not find in the cache.
    const auto misses = [&] {
        return MissesOf(statistics, [&] {
            for (int id = 5099; id >= 100; id -= 7) {
                EXPECT_TRUE(tiles->Find({.buffer = Values({"", fmt::format("N{:05}", id)}), .fieldCount = 1}));
            }
        });
    };
    ExpectNoMissesOnceGivenRoom(misses, 10, [&] { tiles->SetIndexCache(std::int64_t{8} << 20); });

    const CursorPtr theirs = other.Open("Tiles");
    ASSERT_TRUE(theirs->Find({Values({"4001"})}));
    EditCurrentRow(*theirs, 2, "M04001");
    EXPECT_FALSE(tiles->Find({.buffer = Values({"", "N04001"}), .fieldCount = 1}));
    ASSERT_TRUE(tiles->Find({.buffer = Values({"", "M04001"}), .fieldCount = 1}));
    EXPECT_EQ(Id(), "4001");

    tiles->SetIndexCache(0);
    misses();
    EXPECT_GT(misses(), 10);
}

// Every read sees what another session committed before it began, whether the rows it reads are cached or not: on a
// local disk, where the stamp is watched without a lock, and elsewhere, where each read takes the read lock.
void NavigationTest::ExpectEachReadToSeeWhatAnotherSessionCommitted(bool watched) {
    EXPECT_EQ(tiles->Table().Data().File().Watch(4) != nullptr, watched);
    const CursorPtr theirs = other.Open("Tiles");
    const auto colourOf20 = [](const Row& row) { return row.size() == 3 && row[0] == "20" ? row[2] : "not 20"; };
    const auto current = [&] { return colourOf20(CurrentRow(*tiles)); };
    const std::vector<std::pair<std::string, std::function<std::string()>>> reads{
        {"find", [&] { return tiles->Find({Values({"20"})}) ? current() : "none"; }},
        {"locate",
         [&] {
             return tiles->Locate(std::vector{2}, Values({"", "Sandstone"})) ? current() : "none";
         }},
        {"first",
         [&] {
             tiles->SetToBegin();
             tiles->GetNextRecord({});
             tiles->GetNextRecord({});
             return current();
         }},
        {"next",
         [&] {
             tiles->Find({Values({"10"})});
             Bytes record(tiles->RecordSize());
             tiles->GetNextRecord(record);
             return colourOf20(RowOf(*tiles, record));
         }},
        {"current", current},
        {"range",
         [&] {
             tiles->SetRange({Values({"20"})}, {Values({"20"})});
             const std::vector<Row> rows = AllRows(*tiles);
             tiles->ResetRange();
             return rows.size() == 1 ? colourOf20(rows[0]) : "rows: " + std::to_string(rows.size());
         }},
        {"block",
         [&] {
             const RecordBlock block = tiles->ReadFirstRecordBlock(2);
             return block.rows.size() == 2 ? colourOf20(RowOf(*tiles, block.rows[1].record)) : "no block";
         }},
    };
    int round = 0;
    for (const auto& [name, read] : reads) {
        tiles->Find({Values({"20"})});
        read();
        const std::string colour = "c" + std::to_string(++round);
        ASSERT_TRUE(theirs->Find({Values({"20"})}));
        EditCurrentRow(*theirs, 3, colour);
        EXPECT_EQ(read(), colour) << name;
    }
    tiles->TotalRecordCount();
    AppendRows(*theirs, {{"60"}});
    EXPECT_EQ(tiles->TotalRecordCount(), 6);
}

TEST_F(NavigationTest, EachReadSeesWhatAnotherSessionCommittedBeforeIt) {
    ExpectEachReadToSeeWhatAnotherSessionCommitted(true);
}

// Its files cannot be watched.
struct OtherFiles {
    FaultyFileSystem files;
};
class UnwatchedNavigationTest : private OtherFiles, public NavigationTest {};

TEST_F(UnwatchedNavigationTest, EachReadSeesWhatAnotherSessionCommittedBeforeIt) {
    ExpectEachReadToSeeWhatAnotherSessionCommitted(false);
}

// The other process, once signalled, makes the sandstone tile green and signals back.
std::function<int(const ChildProcess::Line&)> MakeSandstoneGreen(const TempFolder& folder) {
    return [&folder](const ChildProcess::Line& parent) {
        parent.Await();
        TableUser user(folder.Path());
        const CursorPtr theirs = user.Open("Tiles");
        if (!theirs->Find({RecordOf(*theirs, {"20"})})) {
            return 1;
        }
        EditCurrentRow(*theirs, 3, "green");
        parent.Signal();
        return 0;
    };
}

// A table of two tiles, the sandstone one of no colour.
CursorPtr CreateTwoTiles(TableUser& user) {
    CursorPtr tiles =
        user.Create("Tiles", StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Name", DataType::String, 10),
                                          FieldOf("Colour", DataType::String, 10)},
                                         IndexOn("", {1})));
    AppendRows(*tiles, {{"10", "Marble", "white"}, {"20", "Sandstone", ""}});
    return tiles;
}

TEST(TwoProcesses, AReadSeesWhatTheOtherProcessCommittedBeforeIt) {
    const TempFolder folder;
    ChildProcess other(MakeSandstoneGreen(folder));
    TableUser user(folder.Path());
    const CursorPtr tiles = CreateTwoTiles(user);
    const auto colour = [&] { return tiles->Find({RecordOf(*tiles, {"20"})}) ? CurrentRow(*tiles).at(2) : "none"; };
    EXPECT_EQ(colour(), "");
    other.Signal();
    ASSERT_TRUE(other.Await());
    EXPECT_EQ(colour(), "green");
    EXPECT_EQ(other.Finish(), 0);
}

// A lock taken after the other process's commit compares the update stamp as that commit left it, from the mapping of
// the header where the file is watched and from the file elsewhere: an edit starts from what the other process wrote,
// and its own change goes out with it.
void ExpectAnEditToStartFromWhatTheOtherProcessCommitted(FaultyFileSystem::Headers headers) {
    const TempFolder folder;
    ChildProcess other(MakeSandstoneGreen(folder));
    const FaultyFileSystem files(headers);
    TableUser user(folder.Path());
    const CursorPtr tiles = CreateTwoTiles(user);
    ASSERT_EQ(tiles->Table().Data().File().Watch(4) != nullptr, headers == FaultyFileSystem::Headers::Watched);
    ASSERT_TRUE(tiles->Find({RecordOf(*tiles, {"20"})}));
    EXPECT_EQ(CurrentRow(*tiles), (Row{"20", "Sandstone", ""}));
    other.Signal();
    ASSERT_TRUE(other.Await());
    EditCurrentRow(*tiles, 2, "Slate");
    EXPECT_EQ(CurrentRow(*tiles), (Row{"20", "Slate", "green"}));
    EXPECT_EQ(other.Finish(), 0);
    TableUser reader(folder.Path());
    const CursorPtr again = reader.Open("Tiles");
    EXPECT_EQ(AllRows(*again), (std::vector<Row>{{"10", "Marble", "white"}, {"20", "Slate", "green"}}));
}

TEST(TwoProcesses, AnEditStartsFromWhatTheOtherProcessCommitted) {
    ExpectAnEditToStartFromWhatTheOtherProcessCommitted(FaultyFileSystem::Headers::Watched);
}

TEST(TwoProcesses, AnEditStartsFromWhatTheOtherProcessCommittedWhereFilesAreNotWatched) {
    ExpectAnEditToStartFromWhatTheOtherProcessCommitted(FaultyFileSystem::Headers::Unwatched);
}

// The index's branch pages stay in the cache while its leaves come and go; when the other process's commits split
// and change them, the next search must go by the new ones.
TEST(TwoProcesses, ASearchGoesByTheBranchPagesThatTheOtherProcessChanged) {
    const EngineSettings saved = EngineManager().settings;
    const ScopeExit restore([&] { EngineManager().settings = saved; });
    EngineManager().settings.indexCache = {8 * 1024};
    const auto code = [](int number) { return fmt::format("k{:05}", number); };
    constexpr int kCount = 2000;
    const TempFolder folder;
    ChildProcess other([&](const ChildProcess::Line& parent) {
        parent.Await();
        TableUser user(folder.Path());
        const CursorPtr theirs = user.Open("Codes");
        for (int number = 1; number < 2 * kCount; number += 2) {
            AppendRows(*theirs, {{code(number)}});
        }
        for (int number = 0; number < 2 * kCount; number += 10) {
            if (!theirs->Find({RecordOf(*theirs, {code(number)})})) {
                return 1;
            }
            DeleteCurrentRow(*theirs);
        }
        parent.Signal();
        return 0;
    });
    TableUser user(folder.Path());
    TableStructure structure = StructureOf({FieldOf("Code", DataType::String, 40)}, IndexOn("", {1}));
    structure.settings.indexPageSize = 1024;
    const CursorPtr codes = user.Create("Codes", structure);
    for (int number = 0; number < 2 * kCount; number += 2) {
        AppendRows(*codes, {{code(number)}});
    }
    const auto found = [&](int number) { return codes->Find({RecordOf(*codes, {code(number)})}); };
    for (int number = 0; number < 2 * kCount; ++number) {
        ASSERT_EQ(found(number), number % 2 == 0) << number;
    }
    other.Signal();
    ASSERT_TRUE(other.Await());
    for (int number = 0; number < 2 * kCount; ++number) {
        ASSERT_EQ(found(number), number % 10 != 0) << number;
    }
    EXPECT_EQ(codes->TotalRecordCount(), 2 * kCount - 2 * kCount / 10);
    EXPECT_EQ(other.Finish(), 0);
}

TEST_F(NavigationTest, PhysicalOrderPassesOverDeletedRecords) {
    tiles->Find({Values({"10"})});
    DeleteCurrentRow(*tiles);
    tiles->SetIndexPos(kPhysicalIndexPos);
    EXPECT_EQ(tiles->PhysicalRecordNumber(), 4);
    const Bytes bookmark = tiles->GetBookmark();
    EXPECT_THAT(ColumnOf(*tiles, 1), ElementsAre("30", "50", "20", "40"));
    EXPECT_TRUE(tiles->SetToBookmark(bookmark));
    EXPECT_EQ(Id(), "20");
    EXPECT_TRUE(tiles->SetToRecordNumber(2));
    EXPECT_EQ(Id(), "50");
}

TEST_F(NavigationTest, AWalkThatWritesWithoutRefreshingMeetsEachRecordOnce) {
    tiles->ActivateFilter(tiles->AddFilter({.expression = "Id < 100"}));
    Bytes record(tiles->RecordSize());
    for (tiles->SetToBegin(); tiles->GetNextRecord(record) == ReadResult::Ok;) {
        const Row row = RowOf(*tiles, record);
        if (row[2] == "black") {
            tiles->DeleteRecord(record, false);
        } else {
            tiles->GetCurrentRecord(record, true);
            PutText(*tiles, 1, record, row[0] + "0");
            tiles->ModifyRecord(record, {.refreshFilter = false});
        }
    }
    EXPECT_THAT(AllRows(*tiles), IsEmpty());
    tiles->DropFilter(kAllFilters);
    EXPECT_THAT(ColumnOf(*tiles, 1), ElementsAre("100", "200", "300"));
}

TEST_F(NavigationTest, ComputedFieldsLieBehindTheRecord) {
    std::vector<TDOVUDUFieldDefinition> fields{tiles->GetFieldDefinition(1), FieldOf("Dear", DataType::Boolean)};
    fields[1].expressionField = true;
    fields[1].expressionTokens = ParseFilter(*tiles, "Id > 30", {});
    tiles->SetFieldMapping(fields);
    EXPECT_EQ(tiles->RecordSize(), tiles->PhysicalRecordSize() + 3);
    const Row dear = ColumnOf(*tiles, 2);
    EXPECT_THAT(dear, ElementsAre(dear[0], dear[0], dear[0], dear[4], dear[4]));
    EXPECT_NE(dear[0], dear[4]);
    EXPECT_EQ(RowOf(*tiles, Values({"99"}))[1], dear[4]);
}

TEST_F(NavigationTest, BlocksAreReadInForwardOrder) {
    const RecordBlock all = tiles->ReadLastRecordBlock(10);
    EXPECT_EQ(all.result, ReadResult::Bof);
    EXPECT_THAT(IdsOf(all), ElementsAre("10", "20", "30", "40", "50"));
    EXPECT_THAT(IdsOf(tiles->ReadFirstRecordBlock(2)), ElementsAre("10", "20"));
    EXPECT_THAT(IdsOf(tiles->ReadNextRecordBlock(1)), ElementsAre("30"));
    EXPECT_THAT(IdsOf(tiles->ReadAbsoluteRecordBlock(4, 9)), ElementsAre("40", "50"));
    EXPECT_THAT(IdsOf(tiles->ReadBookmarkRecordBlock(-1, all.rows[1].bookmark, 2, true)), ElementsAre("10", "20"));
    EXPECT_EQ(Id(), "20");
    tiles->ActivateFilter(tiles->AddFilter({.expression = "Id <> 20"}));
    EXPECT_THAT(IdsOf(tiles->ReadAbsoluteRecordBlock(2, 1)), ElementsAre("30"));
    EXPECT_THAT(IdsOf(tiles->ReadAbsoluteRecordBlock(4, 1)), ElementsAre("50"));
}

TEST_F(NavigationTest, EachRowOfABlockCarriesItsOwnOutcome) {
    std::vector<BlockRow> rows = tiles->ReadFirstRecordBlock(3).rows;
    const auto outcome = [](const BlockRow& row) {
        return std::pair(GetRecordStatus(row.record.data()), GetRecordNo(row.record.data()));
    };
    const Bytes id{30, 0, 0, 0};
    const std::vector<BlockFieldValue> values{{true, id}, {true, AsBytes("Onyx")}, {}};
    BlockRow added;
    EXPECT_EQ(tiles->AddRecordBlock(values, added), 0);
    EXPECT_EQ(outcome(added), std::pair(RecordStatus::Error, int{DOVUDU_KEYVIOL}));
    BlockRow updated = rows[2];
    EXPECT_EQ(tiles->UpdateRecordBlock(values, updated), 1);

    EXPECT_EQ(tiles->DeleteRecordBlock(std::span(rows).subspan(1)), 1);
    EXPECT_EQ(outcome(rows[2]), std::pair(RecordStatus::Error, int{DOVUDU_KEYORRECDELETED}));
    tiles->RefreshRecordBlock(rows);
    EXPECT_EQ(outcome(rows[1]), std::pair(RecordStatus::Deleted, int{DOVUDU_KEYORRECDELETED}));
    EXPECT_EQ(RowOf(*tiles, rows[2].record), (Row{"30", "Onyx", ""}));
}

}  // namespace
}  // namespace dovudu
