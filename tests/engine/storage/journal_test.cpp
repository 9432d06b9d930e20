#include "engine/storage/files/journal.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "engine/base/paths.h"
#include "engine/storage/files/framing.h"
#include "engine/storage/format/file_headers.h"
#include "tests/support/engine/forwarding_file.h"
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
    for (const bool share : {false, true}) {
        faults.onAnotherMachine = share;
        Workstation station(folder.Path());
        std::vector<std::string> calls;
        std::vector<std::pair<std::string, std::string>> files;  // "write" or "sync", and the file's name
        faults.onCall = [&](auto call, const std::string& path) {
            Record(calls, call, path);
            if (call == FaultyFileSystem::kWrite || call == FaultyFileSystem::kFlush) {
                files.emplace_back(call == FaultyFileSystem::kWrite ? "write" : "sync", ExtractFileName(path));
            }
        };
        station.database->StartTransaction();
        for (const char* name : {"A", "B"}) {
            Append(station.Open(name), 7);
        }
        station.database->CommitTransaction(true);
        faults.onCall = {};
        // A journal that outgrows the file it takes over empties the file first, so that nothing of the older one lies
        // within its length, and makes it longer than itself.
        while (calls.size() > 1 && calls[0] == "write .jnl" && calls[1] == "write .jnl") {
            calls.erase(calls.begin());
            files.erase(files.begin());
        }

        // The retiring goes to the disk before the locks go: a later commit of the tables that asks no flush syncs
        // nothing, and could otherwise leave the journal to be put back over it.
        ASSERT_EQ(calls.back(), "sync .jnl");
        calls.pop_back();
        files.pop_back();
        ASSERT_GE(calls.size(), 5U);
        EXPECT_EQ(calls[0], "write .jnl");
        EXPECT_EQ(calls[1], "sync .jnl");
        EXPECT_EQ(calls.back(), "write .jnl");
        const std::vector<std::string> tables(calls.begin() + 2, calls.end() - 1);
        EXPECT_TRUE(std::ranges::none_of(tables, [](const std::string& call) { return call.ends_with(".jnl"); }));
        // Each table file is synced once, after its last write; the files may take their turns side by side. The
        // tables' other files go with them, holding what the commits before that asked no flush wrote.
        const std::vector<std::pair<std::string, std::string>> tableFiles(files.begin() + 2, files.end() - 1);
        std::set<std::string> written;
        std::set<std::string> synced;
        for (const auto& [kind, name] : tableFiles) {
            EXPECT_FALSE(synced.contains(name)) << kind << " " << name << " after its sync";
            (kind == "write" ? written : synced).insert(name);
        }
        EXPECT_TRUE(std::ranges::includes(synced, written));
        EXPECT_TRUE(std::ranges::all_of(
            synced, [](const std::string& name) { return name.starts_with("A.") || name.starts_with("B."); }));
        EXPECT_GE(written.size(), 4U);
        EXPECT_EQ(station.Read("A"), share ? (Values{100, 7, 7}) : (Values{100, 7}));
    }
}

// A write that asks no flush syncs nothing, the session's first after it opened the table, beside the journal that
// made the tables, too.
TEST_F(JournalTest, AWriteWithoutSyncsStillGoesThroughTheJournal) {
    Workstation station(folder.Path());
    TDOVUDUTableManager& table = station.Open("A");
    std::vector<std::string> calls;
    const auto syncs = [&] {
        return std::ranges::count_if(calls, [](const std::string& call) { return call.starts_with("sync"); });
    };
    faults.onCall = [&](auto call, const std::string& path) { Record(calls, call, path); };
    AddTo(table, 1, 1);
    AddTo(table, 1, 1);
    faults.onCall = {};
    EXPECT_EQ(std::ranges::count(calls, "write .jnl"), 4);
    EXPECT_EQ(syncs(), 0);

    // Where another machine's system may hold what is written, each write brings its own files and then its retiring
    // to the disk before it lets its locks go, and no other journal.
    faults.onAnotherMachine = true;
    Workstation share(folder.Path());
    TDOVUDUTableManager& onShare = share.Open("A");
    AddTo(onShare, 1, 1);
    calls.clear();
    faults.onCall = [&](auto call, const std::string& path) { Record(calls, call, path); };
    AddTo(onShare, 1, 1);
    faults.onCall = {};
    ASSERT_GE(calls.size(), 4U);
    EXPECT_EQ(calls.front(), "write .jnl");
    EXPECT_EQ(std::vector(calls.end() - 2, calls.end()), (std::vector<std::string>{"write .jnl", "sync .jnl"}));
    EXPECT_EQ(std::ranges::count(calls, "sync .jnl"), 1);
    EXPECT_EQ(syncs(), std::ranges::count(calls, "sync .dat") + 1);
    EXPECT_EQ(std::ranges::count(calls, "sync .dat"), 1);
}

// Sessions that keep their tables open and commit by turns without a flush sync nothing, not each other's journals
// either. A commit that goes to the disk syncs its own journal, and brings its retiring there too; of the others, it
// syncs those retired without a sync that name its tables, once, and none of a session that has gone.
TEST_F(JournalTest, OnlyAFlushedCommitSyncsTheJournalsThatCouldBePutBackOverIt) {
    auto one = std::make_unique<Workstation>(folder.Path());
    Workstation two(folder.Path()), three(folder.Path());
    TDOVUDUTableManager& oneA = one->Open("A");
    TDOVUDUTableManager& twoA = two.Open("A");
    TDOVUDUTableManager& threeB = three.Open("B");
    const auto byTurns = [&] {
        AddTo(oneA, 1, 1);
        AddTo(twoA, 1, 1);
        AddTo(threeB, 1, 1);
    };
    // Each session's first commit takes its journal's file.
    byTurns();
    std::vector<std::string> syncs;
    faults.onCall = [&](auto call, const std::string& path) {
        if (call == FaultyFileSystem::kFlush) {
            syncs.push_back(std::string(ExtractFileName(path)));
        }
    };
    const auto synced = [&](Workstation& station) {
        return std::ranges::count(syncs, station.database->Journal()->Root() + std::string(kJournalExtension));
    };
    for (int turn = 0; turn < 3; ++turn) {
        byTurns();
    }
    EXPECT_EQ(syncs, std::vector<std::string>{});

    const auto flushed = [&] {
        syncs.clear();
        two.database->StartTransaction();
        AddTo(twoA, 1, 1);
        two.database->CommitTransaction(true);
    };
    flushed();
    EXPECT_EQ(synced(two), 2);
    EXPECT_EQ(synced(*one), 1);
    // A bit of the marks may stand for more than one journal.
    if (CommitJournal::RetirementBitOf(three.database->Journal()->Root()) !=
        CommitJournal::RetirementBitOf(one->database->Journal()->Root())) {
        EXPECT_EQ(synced(three), 0);
    }
    flushed();
    EXPECT_EQ(synced(*one), 0);
    // Its next commit without a flush names it again, though its bit stood in the marks before the flushed commit
    // cleared them.
    AddTo(oneA, 1, 1);
    flushed();
    EXPECT_EQ(synced(*one), 1);
    flushed();
    EXPECT_EQ(synced(*one), 0);
    // Synced by name, an open session's journal is left as its session has it.
    EXPECT_EQ(testing_support::ReadFile(folder.File(one->database->Journal()->Root() + std::string(kJournalExtension)))
                  .substr(0, kFrameHeaderSize),
              std::string(kFrameHeaderSize, '\0'));

    // A session that goes brings its retiring to the disk.
    AddTo(oneA, 1, 1);
    const std::string gone = one->database->Journal()->Root() + std::string(kJournalExtension);
    syncs.clear();
    one.reset();
    EXPECT_EQ(std::ranges::count(syncs, gone), 1);
    EXPECT_EQ(ReadLE<std::uint32_t>(AsBytes(testing_support::ReadFile(folder.File(gone))).data() + 4), kJournalClosed);
    flushed();
    EXPECT_EQ(std::ranges::count(syncs, gone), 0);

    // One that was killed says nothing: the first commit that needs its journal on the disk syncs it, and says so.
    {
        Workstation killed(folder.Path());
        AddTo(killed.Open("A"), 1, 1);
        ASSERT_EQ(killed.database->Journal()->Root() + std::string(kJournalExtension), gone);
    }
    testing_support::WriteFile(folder.File(gone), std::string(kFrameHeaderSize, '\0'));
    flushed();
    EXPECT_EQ(std::ranges::count(syncs, gone), 1);
    EXPECT_EQ(ReadLE<std::uint32_t>(AsBytes(testing_support::ReadFile(folder.File(gone))).data() + 4), kJournalClosed);
    faults.onCall = {};
    EXPECT_EQ(two.Read("A"), (Values{100 + 2 * 4 + 4 + 2 + 3}));
}

// Remembers of each journal the first bytes of its last live write, which a loss of power may leave over its retiring.
class LiveJournalHeaders final : public testing_support::ForwardingFileSystem {
public:
    Bytes Of(const std::string& path) {
        const std::scoped_lock lock(mutex_);
        return headers_.at(path);
    }

    std::unique_ptr<OSFile> Open(const std::string& path, FileAccess access) override {
        return std::make_unique<File>(*this, path, before_.Open(path, access));
    }
    std::unique_ptr<OSFile> OpenOwn(const std::string& path, FileAccess access) override {
        return std::make_unique<File>(*this, path, before_.OpenOwn(path, access));
    }

private:
    class File final : public testing_support::ForwardingFile {
    public:
        File(LiveJournalHeaders& headers, std::string path, std::unique_ptr<OSFile> real)
            : ForwardingFile(std::move(real)), headers_(headers), path_(std::move(path)) {}

        void Write(std::int64_t offset, ConstByteSpan source) override {
            if (offset == 0 && source.size() > kFrameHeaderSize && path_.ends_with(kJournalExtension) &&
                ReadLE<std::int32_t>(source.data()) > 0) {
                const std::scoped_lock lock(headers_.mutex_);
                headers_.headers_[path_] = Bytes(source.begin(), source.begin() + kFrameHeaderSize);
            }
            real_->Write(offset, source);
        }
        void SetSize(std::int64_t size) override { real_->SetSize(size); }
        void Flush() override { real_->Flush(); }
        bool WaitsForDisk() const override { return real_->WaitsForDisk(); }
        const Byte* Watch(std::size_t size) override { return real_->Watch(size); }
        bool IsAt(const std::string& path) const override { return real_->IsAt(path); }

    private:
        LiveJournalHeaders& headers_;
        std::string path_;
    };

    std::mutex mutex_;
    std::map<std::string, Bytes> headers_;
};

// Two sessions commit to a table one after the other without a flush, and the power goes: the disk may keep every write
// of both but their journals' retiring, so that both are found live, the later one holding what the earlier one wrote.
// The later is put back first, which leaves the table as before both, whatever the order of their names.
TEST_F(JournalTest, JournalsLeftLiveByCommitsOneAfterAnotherArePutBackLatestFirst) {
    for (const bool earlierFirst : {true, false}) {
        const testing_support::TempFolder disk;
        const Values before = Workstation(folder.Path()).Read("A");
        {
            LiveJournalHeaders headers;
            Workstation first(folder.Path()), second(folder.Path());
            TDOVUDUTableManager& firstA = first.Open("A");
            TDOVUDUTableManager& secondA = second.Open("A");
            Append(firstA, 7);
            Append(secondA, 8);
            std::map<std::string, std::string> journals;  // the root each journal has on the disk
            journals[first.database->Journal()->Root()] = earlierFirst ? "1" : "2";
            journals[second.database->Journal()->Root()] = earlierFirst ? "2" : "1";
            for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
                const std::string name = entry.path().filename().string();
                const std::string root = entry.path().stem().string();
                if (entry.path().extension() == kJournalExtension) {
                    if (!journals.contains(root)) {
                        continue;
                    }
                    const std::string copy = disk.File(journals.at(root) + std::string(kJournalExtension));
                    std::filesystem::copy_file(entry.path(), copy);
                    std::string bytes = testing_support::ReadFile(copy);
                    const Bytes live = headers.Of(entry.path().string());
                    std::copy(live.begin(), live.end(), bytes.begin());
                    testing_support::WriteFile(copy, bytes);
                } else if (entry.path().extension() != ".lck") {
                    std::filesystem::copy_file(entry.path(), disk.File(name));
                }
            }
        }
        Workstation after(disk.Path());
        EXPECT_EQ(after.Read("A"), before) << earlierFirst;
    }
}

// A table had alone has no marks to tell the next commit of it that goes to the disk where a journal of it was retired
// without a sync: its writes retire their journal with one, once their files are on the disk, and sync nothing else.
TEST_F(JournalTest, AWriteOfATableHadAloneRetiresItsJournalWithASync) {
    Workstation station(folder.Path());
    TDOVUDUTableManager& table = station.Open("A", {.exclusive = true});
    std::vector<std::string> calls;
    faults.onCall = [&](auto call, const std::string& path) { Record(calls, call, path); };
    AddTo(table, 1, 1);
    station.database->CloseTable(table);
    faults.onCall = {};
    ASSERT_GE(calls.size(), 4U);
    EXPECT_EQ(calls.front(), "write .jnl");
    EXPECT_EQ(std::vector(calls.end() - 2, calls.end()), (std::vector<std::string>{"write .jnl", "sync .jnl"}));
    EXPECT_EQ(std::ranges::count(calls, "sync .jnl"), 1);
    EXPECT_EQ(std::ranges::count_if(calls, [](const std::string& call) { return call.starts_with("sync"); }),
              1 + std::ranges::count(calls, "sync .dat") + std::ranges::count(calls, "sync .idx"));
    EXPECT_EQ(std::ranges::count(calls, "sync .dat"), 1);
    EXPECT_EQ(station.Read("A"), Values{101});
}

// Where the settings leave journals out, a commit writes none, and still puts back what a failed write did.
TEST_F(JournalTest, ACommitWritesNoJournalWhereTheSettingsLeaveItOut) {
    EngineManager().settings.journalCommits = false;
    Workstation station(folder.Path());
    TDOVUDUTableManager& table = station.Open("A");
    std::vector<std::string> calls;
    faults.onCall = [&](auto call, const std::string& path) { Record(calls, call, path); };
    station.database->StartTransaction();
    Append(table, 7);
    station.database->CommitTransaction(true);
    faults.onCall = {};
    EXPECT_EQ(std::ranges::count(calls, "write .jnl"), 0);
    EXPECT_GE(std::ranges::count(calls, "write .dat"), 1);

    station.database->StartTransaction();
    Append(table, 8);
    faults.FailCall(FaultyFileSystem::kWrite, 2);
    EXPECT_EQ(ErrorOf([&] { station.database->CommitTransaction(true); }), DOVUDU_WRITEERR);
    EXPECT_TRUE(faults.Failed());
    station.database->RollbackTransaction();
    EXPECT_EQ(Workstation(folder.Path()).Read("A"), (Values{100, 7}));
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
                   {.file = 1, .offset = 25085, .length = 4096, .before = Bytes(3, 9), .afterSum = 5}},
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
    // One flipped bit is found and put right, but the journal is not taken as sound: its tables tell what it is.
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
        Bytes damaged = bytes;
        damaged[at] ^= 0x20;
        const JournalRead read = DecodeJournal(damaged);
        EXPECT_FALSE(read.content) << at;
        ASSERT_TRUE(read.unchecked) << at;
        EXPECT_EQ(EncodeJournal(*read.unchecked), bytes) << at;
    }
    // Two are not: the journal reads as a write that never finished.
    Bytes twice = bytes;
    twice[20] ^= 0x01;
    twice[41] ^= 0x10;
    EXPECT_FALSE(DecodeJournal(twice).content || DecodeJournal(twice).unchecked);
    // A name from the file never leads out of the database folder, even where the checksum holds.
    for (const char* name : {"../A.dat", "/etc/A.dat", "sub\\A.dat", ""}) {
        JournalContent outside = content;
        outside.files[0].name = name;
        EXPECT_TRUE(DecodeJournal(EncodeJournal(outside)).damaged) << name;
    }
    // Nor does a piece reach past the old length and what the commit added to the file.
    JournalContent beyond = content;
    ++beyond.images[1].offset;
    EXPECT_TRUE(DecodeJournal(EncodeJournal(beyond)).damaged);
}

// A journal with a checksum that holds, naming whatever it likes, as one that was forged.
void Forge(const std::string& path, const JournalFile& file, std::int64_t offset, std::size_t before = 16) {
    const JournalContent content{
        .files = {file},
        .images = {{.file = 0, .offset = offset, .length = 16, .before = Bytes(before, 'X'), .afterSum = 0}},
        .synced = true};
    const Bytes bytes = EncodeJournal(content);
    testing_support::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Nothing of such a journal is put back: table A does not open while it is there, the error names it, and it stays
// as it is, for no session to take.
TEST_F(JournalTest, AJournalLeadsOnlyIntoTheTableFilesOfItsFolder) {
    const testing_support::TempFolder outside;
    {
        Workstation maker(outside.Path());
        maker.Create("C");
    }
    for (const char* extension : {".dat", ".idx", ".blb"}) {
        std::filesystem::create_symlink(outside.File(std::string("C") + extension),
                                        folder.File(std::string("C") + extension));
    }
    constexpr std::int64_t kTerabyte = std::int64_t{1} << 40;
    const struct {
        std::string table;
        JournalFile file;
        std::int64_t offset = 0;
        std::size_t before = 16;
    } cases[] = {
        {"A", {.name = "dovudu.lck", .table = "A"}},
        {"A", {.name = "A.txt", .table = "A"}},
        {"A", {.name = "B.dat", .table = "A", .dataFile = true}},
        {"A", {.name = "A.idx", .table = "A", .dataFile = true}},
        {"A", {.name = "A.dat", .table = "A", .dataFile = true}, std::int64_t{1} << 62},
        {"C", {.name = "C.dat", .table = "C", .dataFile = true}},
        // Beyond what the commit could have written: the length the file has, which it did not change, or the
        // length it had before the commit and what the commit added to it.
        {"A", {.name = "A.dat", .table = "A", .dataFile = true}, kTerabyte},
        {"A", {.name = "A.idx", .table = "A"}, (std::int64_t{1} << 48) - 16},
        {"A", {.name = "A.dat", .table = "A", .oldSize = 1024, .dataFile = true}, kTerabyte, 0},
        {"A", {.name = "A.dat", .table = "A", .oldSize = 1024, .dataFile = true}, 2048, 0},
        {"A", {.name = "A.dat", .table = "A", .oldSize = 2 * kTerabyte, .dataFile = true}, kTerabyte},
    };
    const std::string journal = folder.File("forged.jnl");
    const auto sizes = [&] {
        std::map<std::string, std::uintmax_t> sizes;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            sizes[entry.path().filename()] = std::filesystem::file_size(entry.path());
        }
        return sizes;
    };
    for (const auto& forged : cases) {
        Forge(journal, forged.file, forged.offset, forged.before);
        const std::string journalBefore = testing_support::ReadFile(journal);
        const auto sizesBefore = sizes();
        const std::string lockFile = testing_support::ReadFile(folder.File("dovudu.lck"));
        const auto files = Files();
        const std::string outsideFile = testing_support::ReadFile(outside.File("C.dat"));
        {
            Workstation station(folder.Path());
            try {
                station.Open(forged.table);
                ADD_FAILURE() << forged.file.name << " opened";
            } catch (const EDOVUDUEngineError& error) {
                EXPECT_EQ(error.ErrorCode(), DOVUDU_HEADERCORRUPT) << forged.file.name;
                EXPECT_NE(std::string_view(error.what()).find("forged.jnl"), std::string_view::npos) << error.what();
            }
            AddTo(station.Open("B"), 1, 1);
        }
        EXPECT_EQ(testing_support::ReadFile(journal), journalBefore) << forged.file.name;
        auto sizesNow = sizes();
        EXPECT_LT(sizesNow["A.dat"] + sizesNow["A.idx"], 1U << 20) << forged.file.name << " at " << forged.offset;
        auto sizesThen = sizesBefore;
        for (const char* written : {"B.dat", "dovudu.lck"}) {
            sizesNow.erase(written);
            sizesThen.erase(written);
        }
        ASSERT_EQ(sizesNow, sizesThen) << forged.file.name << " at " << forged.offset;
        // Opening C adds it to the list.
        if (forged.table == "A") {
            EXPECT_EQ(testing_support::ReadFile(folder.File("dovudu.lck")), lockFile) << forged.file.name;
        }
        EXPECT_EQ(testing_support::ReadFile(outside.File("C.dat")), outsideFile) << forged.file.name;
        auto filesNow = Files();
        filesNow.erase("B.dat");
        auto filesThen = files;
        filesThen.erase("B.dat");
        EXPECT_EQ(filesNow, filesThen) << forged.file.name;
    }
    std::filesystem::remove(journal);
    Workstation station(folder.Path());
    EXPECT_EQ(station.Read("A"), Values{100});
    EXPECT_EQ(station.Read("B"), Values{100 + static_cast<int>(std::size(cases))});
}

// Hears how many bytes each read asks for, which is the room the engine made for it.
class ReadSizes final : public testing_support::ForwardingFileSystem {
public:
    std::size_t Largest() {
        const std::scoped_lock lock(mutex_);
        return largest_;
    }

    std::unique_ptr<OSFile> Open(const std::string& path, FileAccess access) override {
        return std::make_unique<File>(*this, before_.Open(path, access));
    }
    std::unique_ptr<OSFile> OpenOwn(const std::string& path, FileAccess access) override {
        return std::make_unique<File>(*this, before_.OpenOwn(path, access));
    }

private:
    class File final : public testing_support::ForwardingFile {
    public:
        File(ReadSizes& sizes, std::unique_ptr<OSFile> real) : ForwardingFile(std::move(real)), sizes_(sizes) {}

        std::size_t Read(std::int64_t offset, ByteSpan target) override {
            {
                const std::scoped_lock lock(sizes_.mutex_);
                sizes_.largest_ = std::max(sizes_.largest_, target.size());
            }
            return real_->Read(offset, target);
        }
        void Write(std::int64_t offset, ConstByteSpan source) override { real_->Write(offset, source); }
        void SetSize(std::int64_t size) override { real_->SetSize(size); }
        void Flush() override { real_->Flush(); }
        bool WaitsForDisk() const override { return real_->WaitsForDisk(); }
        const Byte* Watch(std::size_t size) override { return real_->Watch(size); }

    private:
        ReadSizes& sizes_;
    };

    std::mutex mutex_;
    std::size_t largest_ = 0;
};

// A piece says how many bytes its commit writes and holds those they overwrite, fewer only where it met the end of a
// file that the commit made longer. What it says is never taken as room to make: a piece that claims 4 GB and holds
// 8 bytes of a file that the commit did not make longer, or of one that ended elsewhere, is forged, and refused as the
// other forgeries are; one that may be a commit's own growth of its file costs what the file holds there.
TEST_F(JournalTest, APiecesLengthIsNeverTakenAsRoomToMake) {
    constexpr std::uint32_t kClaimed = 0xffffffff;
    const auto indexSize = static_cast<std::int64_t>(std::filesystem::file_size(folder.File("A.idx")));
    const JournalFile data{.name = "A.dat", .table = "A", .dataFile = true};
    const JournalFile index{.name = "A.idx", .table = "A", .oldSize = indexSize};
    const auto forged = [&](const JournalFile& file, std::int64_t offset, std::size_t before, int pieces) {
        const JournalImage piece{.file = 0, .offset = offset, .length = kClaimed, .before = Bytes(before, 'X')};
        return JournalContent{.files = {file}, .images = std::vector(pieces, piece), .synced = true};
    };
    const struct {
        const char* what;
        JournalContent content;
        bool refused;
    } cases[] = {
        {"one piece, 64 bytes in all", forged(data, 512, 8, 1), true},
        {"ten pieces", forged(data, 512, 8, 10), true},
        {"a file that ended before its old length", forged(index, 1024, 8, 1), true},
        {"a file that ended after it", forged(index, indexSize, 8, 1), true},
        {"nothing held before the old length", forged(index, indexSize - 8, 0, 1), true},
        {"bytes added to a file made longer", forged(index, indexSize, 0, 10), false},
    };
    const std::string journal = folder.File("forged.jnl");
    for (const auto& piece : cases) {
        const Bytes bytes = EncodeJournal(piece.content);
        testing_support::WriteFile(journal, std::string(bytes.begin(), bytes.end()));
        const auto files = Files();
        ReadSizes reads;
        {
            Workstation station(folder.Path());
            try {
                EXPECT_EQ(ValuesOf(station.Open("A")), Values{100}) << piece.what;
                EXPECT_FALSE(piece.refused) << piece.what << " opened";
            } catch (const EDOVUDUEngineError& error) {
                EXPECT_TRUE(piece.refused) << piece.what << ": " << error.what();
                EXPECT_EQ(error.ErrorCode(), DOVUDU_HEADERCORRUPT) << piece.what;
                EXPECT_NE(std::string_view(error.what()).find("forged.jnl"), std::string_view::npos) << error.what();
            }
        }
        EXPECT_LT(reads.Largest(), std::size_t{1} << 20) << piece.what;
        EXPECT_TRUE(Files() == files) << piece.what << " changed a table file";
        if (piece.refused) {
            EXPECT_EQ(testing_support::ReadFile(journal), std::string(bytes.begin(), bytes.end())) << piece.what;
        } else {
            EXPECT_FALSE(DecodeJournal(AsBytes(testing_support::ReadFile(journal))).content) << piece.what;
        }
    }
}

// A loss of power took the growth of A's data file by an earlier commit that did not go to the disk, and with it what
// a synced commit after it overwrote there. Putting that commit back writes what lies within the file as it is now,
// and makes it no longer: the journal, which gives the file's length before the commit, is no damage. One that does
// not give it is refused, as any other that leads beyond a file.
TEST_F(JournalTest, APieceBeyondWhereAFileNowEndsIsLeftOut) {
    const std::string data = folder.File("A.dat");
    const std::string file = testing_support::ReadFile(data);
    Bytes before(file.end() - 4, file.end());
    before.resize(12, 'X');
    for (const bool lengthGiven : {true, false}) {
        const Bytes bytes = EncodeJournal(
            {.files = {{.name = "A.dat",
                        .table = "A",
                        .dataFile = true,
                        .lengthBefore = lengthGiven ? std::ssize(file) + 8 : -1}},
             .images = {{.file = 0, .offset = std::ssize(file) - 4, .length = 12, .before = before, .afterSum = 0}},
             .synced = true});
        testing_support::WriteFile(folder.File("cut.jnl"), std::string(bytes.begin(), bytes.end()));
        const int error = ErrorOf([&] { EXPECT_EQ(Workstation(folder.Path()).Read("A"), Values{100}); });
        EXPECT_EQ(error, lengthGiven ? 0 : DOVUDU_HEADERCORRUPT);
        EXPECT_EQ(testing_support::ReadFile(data), file);
        EXPECT_EQ(DecodeJournal(AsBytes(testing_support::ReadFile(folder.File("cut.jnl")))).content.has_value(),
                  !lengthGiven);
        std::filesystem::remove(folder.File("cut.jnl"));
    }
    // A piece beyond the length that the journal gives is damage.
    EXPECT_TRUE(DecodeJournal(EncodeJournal({.files = {{.name = "A.dat", .table = "A", .lengthBefore = 4}},
                                             .images = {{.file = 0, .offset = 0, .length = 8, .before = Bytes(8)}},
                                             .synced = true}))
                    .damaged);
}

// The journal of a synced commit with one flipped bit, which a header written by its commit shows to have been on the
// disk whole before it was damaged: it is kept, and its table refused, with nothing put back.
Bytes WithAFlippedBit(Bytes journal) {
    journal.back() ^= 0x10;
    return journal;
}

// The power cut the header's write short inside its sector: its first bytes are the commit's, the rest as before. The
// commit wrote the stamp one above the one before, and a stamp that the tear reached only in part, carried from one
// byte to the next, is still its own; any other shows nothing of the commit, whose journal is a write that never
// finished, and is retired.
TEST_F(JournalTest, AHeaderTornInsideItsSectorIsTheCommitsOwnByItsStamp) {
    const std::string data = folder.File("A.dat");
    const std::string header = testing_support::ReadFile(data).substr(0, 256);
    const auto withStamp = [&](std::uint32_t stamp) {
        Bytes bytes(header.begin(), header.end());
        WriteLE<std::uint32_t>(bytes.data(), stamp);
        return bytes;
    };
    // What the commit wrote: the next stamp, and a record more at offset 41.
    Bytes written = withStamp(0);
    WriteLE<std::int32_t>(&written[41], ReadLE<std::int32_t>(&written[41]) + 1);
    const struct {
        std::uint32_t before;
        std::uint32_t found;
        bool own;
    } cases[] = {
        {0x1fe, 0x1ff, true},            // the stamp whole, the records in use not reached
        {0x1ff, 0x100, true},            // one byte of 0x200
        {0xffff, 0xff00, true},          // one byte of 0x10000
        {0xffff, 0, true},               // two bytes of it
        {0xffffffff, 0xff000000, true},  // three bytes of 0
        {0x1ff, 0x201, false},           // not a stamp that the commit wrote
        {0x1ff, 0x2ff, false},           // no prefix of 0x200 over 0x1ff
        {0xffff, 0x1ffff, false},
    };
    for (const auto& torn : cases) {
        std::string file = testing_support::ReadFile(data);
        const Bytes found = withStamp(torn.found);
        file.replace(0, found.size(), std::string(found.begin(), found.end()));
        testing_support::WriteFile(data, file);
        const Bytes before = withStamp(torn.before);
        WriteLE<std::uint32_t>(written.data(), torn.before + 1);
        const Bytes bytes = WithAFlippedBit(EncodeJournal(
            {.files = {{.name = "A.dat", .table = "A", .dataFile = true}},
             .images = {{.file = 0, .offset = 0, .length = 256, .before = before, .afterSum = FrameChecksum(written)}},
             .synced = true}));
        testing_support::WriteFile(folder.File("torn.jnl"), std::string(bytes.begin(), bytes.end()));

        const int error = ErrorOf([&] { EXPECT_EQ(Workstation(folder.Path()).Read("A"), Values{100}); });
        EXPECT_EQ(error, torn.own ? DOVUDU_HEADERCORRUPT : 0) << std::hex << torn.before << " " << torn.found;
        EXPECT_EQ(ReadLE<std::uint32_t>(AsBytes(testing_support::ReadFile(data)).data()), torn.found)
            << std::hex << torn.before << " " << torn.found;
        std::filesystem::remove(folder.File("torn.jnl"));
    }
}

// The power cut short the header's write by the commit, or by the putting back of a commit that failed: the first
// bytes are the commit's and the rest as before, or the other way round. An emptying commit starts the stamp again
// from 1. Each is the journal's own, at every byte, and shows that the commit had begun; an emptying's header over a
// commit that wrote more than the header is not.
TEST_F(JournalTest, AHeaderTornByTheCommitOrByItsPuttingBackIsTheJournalsOwn) {
    const std::string data = folder.File("A.dat");
    const std::string file = testing_support::ReadFile(data);
    const Bytes before(file.begin(), file.begin() + 256);
    Bytes next = before;
    WriteLE<std::uint32_t>(next.data(), ReadLE<std::uint32_t>(before.data()) + 1);
    WriteLE<std::int32_t>(&next[41], ReadLE<std::int32_t>(&next[41]) + 1);
    HeaderBytes full{};
    std::ranges::copy(file.substr(0, full.size()), full.begin());
    const HeaderBytes emptiedHeader = EmptiedDataHeader(full);
    Bytes emptied(emptiedHeader.begin(), emptiedHeader.begin() + 256);
    WriteLE<double>(&emptied[kDataHeaderTimeOffset], ReadLE<double>(&before[kDataHeaderTimeOffset]) + 0.5);
    // A piece of the first record, which an emptying does not write.
    const Bytes record(file.begin() + 600, file.begin() + 610);
    // Whether the journal is taken for the commit's own, and kept, with the table as it was found.
    const auto own = [&](const Bytes& found, const Bytes& written, bool headerAlone) {
        std::string now = file;
        now.replace(0, found.size(), std::string(found.begin(), found.end()));
        testing_support::WriteFile(data, now);
        JournalContent content{
            .files = {{.name = "A.dat", .table = "A", .dataFile = true}},
            .images = {{.file = 0, .offset = 0, .length = 256, .before = before, .afterSum = FrameChecksum(written)}},
            .synced = true};
        if (!headerAlone) {
            content.images.push_back(
                {.file = 0, .offset = 600, .length = 10, .before = record, .afterSum = FrameChecksum(record)});
        }
        const Bytes bytes = WithAFlippedBit(EncodeJournal(content));
        testing_support::WriteFile(folder.File("torn.jnl"), std::string(bytes.begin(), bytes.end()));
        ErrorOf([&] { Workstation(folder.Path()).Read("A"); });
        EXPECT_EQ(testing_support::ReadFile(data), now);
        // A journal that was taken for a write that never finished is retired.
        const bool kept = ReadLE<std::int32_t>(AsBytes(testing_support::ReadFile(folder.File("torn.jnl"))).data()) > 0;
        std::filesystem::remove(folder.File("torn.jnl"));
        return kept;
    };
    const auto cut = [](const Bytes& first, const Bytes& rest, std::size_t at) {
        Bytes bytes = rest;
        std::copy_n(first.begin(), at, bytes.begin());
        return bytes;
    };
    for (std::size_t at = 1; at < before.size(); ++at) {
        for (const auto& [written, headerAlone] : {std::pair{next, false}, std::pair{emptied, true}}) {
            for (const Bytes& found : {cut(written, before, at), cut(before, written, at)}) {
                if (found != before && found != written) {
                    ASSERT_TRUE(own(found, written, headerAlone)) << at << (headerAlone ? " emptied" : "");
                }
            }
        }
    }
    EXPECT_FALSE(own(emptied, next, false));
    EXPECT_FALSE(own(cut(emptied, before, 64), next, false));
}

// A journal left by a commit that made a table which is gone since, and changed A: a table of that name made later, or
// renamed so, is another, and nothing of the journal goes there. Making it puts the journal back into A and retires
// it; while A is in use elsewhere, the table is not made.
TEST_F(JournalTest, ATableMadeAfterItsJournalTakesNothingOfIt) {
    const std::string aData = testing_support::ReadFile(folder.File("A.dat"));
    const auto left = [&](const std::string& table) {
        const JournalContent content{.files = {{.name = table + ".dat", .table = table, .oldSize = 0, .dataFile = true},
                                               {.name = table + ".idx", .table = table, .oldSize = 0},
                                               {.name = "A.dat", .table = "A", .dataFile = true}},
                                     .images = {{.file = 0, .offset = 0, .length = 4096, .before = {}, .afterSum = 1},
                                                {.file = 1, .offset = 0, .length = 4096, .before = {}, .afterSum = 2},
                                                {.file = 2,
                                                 .offset = 0,
                                                 .length = 256,
                                                 .before = Bytes(aData.begin(), aData.begin() + 256),
                                                 .afterSum = 3}},
                                     .synced = true};
        const Bytes bytes = EncodeJournal(content);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string journal = folder.File("left.jnl");
    {
        Workstation other(folder.Path());
        other.Open("A", {.exclusive = true});
        testing_support::WriteFile(journal, left("N"));
        Workstation station(folder.Path());
        EXPECT_EQ(ErrorOf([&] { station.Create("N"); }), DOVUDU_OSEACCES);
        EXPECT_FALSE(std::filesystem::exists(folder.File("N.dat")));
        EXPECT_EQ(testing_support::ReadFile(journal), left("N"));
    }
    {
        Workstation station(folder.Path());
        station.Create("N");
        Append(station.Open("N"), 7);
    }
    EXPECT_FALSE(DecodeJournal(AsBytes(testing_support::ReadFile(journal))).content);
    testing_support::WriteFile(journal, left("M"));
    Workstation(folder.Path()).database->RenameTable("B", "M");
    EXPECT_FALSE(DecodeJournal(AsBytes(testing_support::ReadFile(journal))).content);

    Workstation next(folder.Path());
    EXPECT_EQ(next.Read("N"), Values{7});
    EXPECT_EQ(next.Read("M"), Values{100});
    EXPECT_EQ(next.Read("A"), Values{100});
}

TEST_F(JournalTest, ARetiredJournalIsCutBackAfterALargeCommit) {
    Workstation station(folder.Path());
    TDOVUDUTableManager& table = station.Open("A");
    station.database->StartTransaction();
    for (int value = 0; value < 40000; ++value) {
        Append(table, value);
    }
    station.database->CommitTransaction(false);
    station.database->StartTransaction();
    for (int record = 1; record <= 40001; ++record) {
        AddTo(table, record, 1);
    }
    std::uintmax_t largest = 0;
    faults.onCall = [&](auto call, const std::string& path) {
        if (call == FaultyFileSystem::kWrite && path.ends_with(".jnl")) {
            largest = std::max(largest, std::filesystem::file_size(path));
        }
    };
    station.database->CommitTransaction(true);
    faults.onCall = {};
    const std::vector<std::string> journals = GetFileNames(AddBS(folder.Path()), false, kJournalExtension);
    ASSERT_EQ(journals.size(), 1U);
    EXPECT_GT(largest, static_cast<std::uintmax_t>(kJournalKept));
    EXPECT_EQ(std::filesystem::file_size(folder.File(journals[0] + ".jnl")), kJournalKept);
    AddTo(table, 1, 1);
    EXPECT_EQ(ValuesOf(table).front(), 102);
}

// A commit that makes a file longer keeps none of the new bytes' places in its journal, only the old length, and a
// writer that dies once it has written leaves the file to be cut back to that.
TEST_F(JournalTest, AFileThatACommitMakesLongerIsCutBackToItsOldLength) {
    const std::string data = folder.File("A.dat");
    const std::int64_t oldSize = static_cast<std::int64_t>(std::filesystem::file_size(data));
    std::string live;
    {
        Workstation station(folder.Path());
        TDOVUDUTableManager& table = station.Open("A");
        station.database->StartTransaction();
        for (int value = 0; value < 2000; ++value) {
            Append(table, value);
        }
        faults.onCall = [&](auto call, const std::string& path) {
            if (live.empty() && call == FaultyFileSystem::kWrite && path.ends_with(".dat")) {
                const auto journals = GetFileNames(AddBS(folder.Path()), false, kJournalExtension);
                live = testing_support::ReadFile(folder.File(journals.at(0) + ".jnl"));
            }
        };
        station.database->CommitTransaction(false);
        faults.onCall = {};
    }
    ASSERT_GT(static_cast<std::int64_t>(std::filesystem::file_size(data)), 8 * oldSize);

    const JournalRead read = DecodeJournal(AsBytes(live));
    ASSERT_TRUE(read.content);
    const auto file = std::ranges::find(read.content->files, "A.dat", &JournalFile::name);
    ASSERT_NE(file, read.content->files.end());
    EXPECT_EQ(file->oldSize, oldSize);
    std::int64_t kept = 0;
    for (const JournalImage& image : read.content->images) {
        if (read.content->files[image.file].name == "A.dat") {
            EXPECT_EQ(static_cast<std::int64_t>(image.before.size()),
                      std::clamp<std::int64_t>(oldSize - image.offset, 0, image.length));
            kept += static_cast<std::int64_t>(image.before.size());
        }
    }
    EXPECT_LE(kept, oldSize);

    // As its writer left it, live: the commit went to no disk, so it is not whole, and it is put back.
    testing_support::WriteFile(folder.File("dead.jnl"), live);
    Workstation station(folder.Path());
    EXPECT_EQ(station.Read("A"), Values{100});
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(data)), oldSize);
}

}  // namespace
}  // namespace dovudu
