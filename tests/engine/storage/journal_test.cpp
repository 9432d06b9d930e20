#include "engine/storage/files/journal.h"

#include "engine/base/paths.h"
#include "tests/support/engine/storage_fixture.h"

namespace dovudu {
namespace {

class JournalTest : public StorageTest {
protected:
    JournalTest() {
        Workstation maker(folder.Path());
        for (const char* name : {"A", "B"}) {
            maker.Create(name);
            Append(maker.Open(name), 100);
        }
    }
};

// What the disk is asked to do, in order: "write" or "sync", and the kind of file.
void Record(std::vector<std::string>& calls, FaultyFileSystem::Call call, const std::string& path) {
    if (call == FaultyFileSystem::kWrite || call == FaultyFileSystem::kFlush) {
        calls.push_back(std::string(call == FaultyFileSystem::kWrite ? "write " : "sync ") +
                        std::string(ExtractFileExt(path)));
    }
}

TEST_F(JournalTest, ACommitIsInItsJournalOnTheDiskBeforeATableChanges) {
    Workstation station(folder.Path());
    std::vector<std::string> calls;
    faults.onCall = [&](auto call, const std::string& path) { Record(calls, call, path); };
    station.database->StartTransaction();
    for (const char* name : {"A", "B"}) {
        Append(station.Open(name), 7);
    }
    station.database->CommitTransaction(true);
    faults.onCall = {};

    // The journal is retired without a sync: a synced commit stands whichever way the journal is found.
    ASSERT_GE(calls.size(), 5U);
    EXPECT_EQ(calls[0], "write .jnl");
    EXPECT_EQ(calls[1], "sync .jnl");
    EXPECT_EQ(calls.back(), "write .jnl");
    const std::vector<std::string> tables(calls.begin() + 2, calls.end() - 1);
    const auto firstSync =
        std::ranges::find_if(tables, [](const std::string& call) { return call.starts_with("sync"); });
    EXPECT_TRUE(std::all_of(tables.begin(), firstSync, [](const std::string& call) { return call != "write .jnl"; }));
    EXPECT_TRUE(std::all_of(firstSync, tables.end(), [](const std::string& call) { return call.starts_with("sync"); }));
    EXPECT_NE(firstSync, tables.end());
    EXPECT_EQ(station.Read("A"), (Values{100, 7}));
}

TEST_F(JournalTest, AWriteWithoutSyncsStillGoesThroughTheJournal) {
    Workstation station(folder.Path());
    std::vector<std::string> calls;
    faults.onCall = [&](auto call, const std::string& path) { Record(calls, call, path); };
    AddTo(station.Open("A"), 1, 1);
    faults.onCall = {};
    EXPECT_EQ(std::ranges::count(calls, "write .jnl"), 2);
    EXPECT_EQ(std::ranges::count_if(calls, [](const std::string& call) { return call.starts_with("sync"); }), 0);
}

// A session takes the journal that one before it left, while two at once have one each.
TEST_F(JournalTest, ASessionTakesAJournalLeftRetired) {
    const auto journals = [&] { return GetFileNames(AddBS(folder.Path()), false, kJournalExtension).size(); };
    for (int session = 0; session < 3; ++session) {
        Workstation station(folder.Path());
        AddTo(station.Open("A"), 1, 1);
    }
    EXPECT_EQ(journals(), 1U);
    Workstation one(folder.Path()), two(folder.Path());
    AddTo(one.Open("A"), 1, 1);
    AddTo(two.Open("B"), 1, 1);
    EXPECT_EQ(journals(), 2U);
    EXPECT_EQ(one.Read("A"), (Values{104}));
}

TEST(JournalFormat, ReadsWhatItWroteAndNothingDamaged) {
    const JournalContent content{
        .files = {{.name = "A.dat", .table = "A", .dataFile = true}, {.name = "A.idx", .table = "A", .oldSize = 25088}},
        .images = {{.file = 0, .offset = 0, .length = 512, .before = Bytes(512, 1), .afterSum = 77},
                   {.file = 1, .offset = 25088, .length = 4096, .before = Bytes(3, 9), .afterSum = 5}},
        .synced = true};
    const Bytes bytes = EncodeJournal(content);
    const std::optional<JournalContent> read = DecodeJournal(bytes).content;
    ASSERT_TRUE(read);
    EXPECT_EQ(EncodeJournal(*read), bytes);
    EXPECT_TRUE(read->Names("a"));
    EXPECT_EQ(read->Tables(), std::vector<std::string>{"A"});

    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(DecodeJournal(ConstByteSpan(bytes).first(size)).content) << size;
    }
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
        Bytes damaged = bytes;
        damaged[at] ^= 0x20;
        EXPECT_FALSE(DecodeJournal(damaged).content) << at;
    }
    // A name from the file never leads out of the database folder, even where the checksum holds.
    for (const char* name : {"../A.dat", "/etc/A.dat", "sub\\A.dat", ""}) {
        JournalContent outside = content;
        outside.files[0].name = name;
        EXPECT_TRUE(DecodeJournal(EncodeJournal(outside)).damaged) << name;
    }
}

}  // namespace
}  // namespace dovudu
