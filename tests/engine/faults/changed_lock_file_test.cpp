// The folder's lock file is changed from outside while writers and readers work, each in a process of its own with
// its table open, as a copy or sync tool or a person may do: cut, or deleted. Writers start new sessions every few
// commits, so that sessions opened before and after the change meet. Nobody dies of it, a session that finds its lock
// file gone says so, and every commit that was acknowledged stands in a sound table.

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "engine/cursor/local_cursor.h"
#include "engine/storage/locks/lock_layout.h"
#include "tests/support/engine/acknowledged_posts.h"
#include "tests/support/engine/child_process.h"
#include "tests/support/engine/faulty_file_system.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;

constexpr int kWriters = 3;
constexpr int kReaders = 2;
constexpr int kMostPosts = 1 << 16;
constexpr int kCommitsOfASession = 10;

// What the processes share.
struct Board {
    std::atomic<bool> stop;
    std::atomic<int> commits;
    std::atomic<int> told;  // errors that said that the lock file changed
    std::atomic<int> otherErrors;
    char firstOtherError[512];
    std::atomic<bool> acknowledged[kWriters][kMostPosts];
};

int PostId(int writer, int post) {
    return writer * kMostPosts + post;
}

TableStructure Posts() {
    return StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Note", DataType::String, 40)}, IndexOn("", {1}));
}

void Note(Board& board, const std::exception& error) {
    const auto* engine = dynamic_cast<const EDOVUDUEngineError*>(&error);
    if (engine != nullptr && engine->ErrorCode() == kErrorLockFileChanged) {
        ++board.told;
        return;
    }
    if (board.otherErrors++ == 0) {
        std::strncpy(board.firstOtherError, error.what(), sizeof board.firstOtherError - 1);
    }
}

// Every other commit is a transaction, the others single writes.
int Write(Board& board, const std::string& folder, int writer) {
    for (int post = 0; !board.stop && post + kCommitsOfASession < kMostPosts;) {
        try {
            TableUser clerk(folder);
            // Waits for a record that another holds, as the program does.
            clerk.Session().SetSettings({.lockWait = 5});
            const CursorPtr posts = clerk.Open("Posts");
            for (int commit = 0; commit < kCommitsOfASession && !board.stop; ++commit) {
                ++post;
                const Row row{std::to_string(PostId(writer, post)), "post " + std::to_string(post)};
                if (post % 2 == 0) {
                    clerk.Database().StartTransaction();
                    AppendRows(*posts, {row});
                    clerk.Database().CommitTransaction(false);
                } else {
                    AppendRows(*posts, {row});
                }
                board.acknowledged[writer][post] = true;
                ++board.commits;
                // As a counter's commits come, with time between them.
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        } catch (const std::exception& error) {
            Note(board, error);
        }
    }
    return 0;
}

int Read(Board& board, const std::string& folder) {
    while (!board.stop) {
        try {
            TableUser reader(folder);
            const CursorPtr posts = reader.Open("Posts");
            for (int read = 0; read < 50 && !board.stop; ++read) {
                AllRows(*posts);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } catch (const std::exception& error) {
            Note(board, error);
        }
    }
    return 0;
}

enum class Change { CutEmpty, CutToTheList, Deleted, CopyOfItself, AnotherFolders };

void ChangeLockFile(const std::string& lockFile, Change change, const std::string& another) {
    namespace fs = std::filesystem;
    const std::string copy = lockFile + ".copy";
    if (!fs::exists(lockFile)) {
        return;
    }
    switch (change) {
        case Change::CutEmpty: fs::resize_file(lockFile, 0); break;
        case Change::CutToTheList: fs::resize_file(lockFile, kJournalMarks); break;
        case Change::Deleted: fs::remove(lockFile); break;
        case Change::CopyOfItself:
        case Change::AnotherFolders:
            fs::copy_file(change == Change::CopyOfItself ? lockFile : another, copy,
                          fs::copy_options::overwrite_existing);
            fs::rename(copy, lockFile);
            break;
    }
}

// Until the writers have made some commits since the last change: a stall shows as too few in all.
constexpr int kCommitsBetweenChanges = 60;

void AwaitCommits(const Board& board) {
    const int commits = board.commits;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (board.commits < commits + kCommitsBetweenChanges && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

struct Case {
    const char* what;
    std::vector<Change> changes;  // made in turn, twice

    friend void PrintTo(const Case& test, std::ostream* out) { *out << test.what; }
};

class ChangedLockFile : public testing::TestWithParam<Case> {};

TEST_P(ChangedLockFile, KillsNobodyAndLosesNoAcknowledgedCommit) {
    EngineSettings& settings = EngineManager().settings;
    const EngineSettings before = settings;
    settings.readLockTimeout = settings.writeLockTimeout = settings.transLockTimeout = 10;
    const TempFolder folder, other;
    {
        TableUser owner(folder.Path());
        owner.Create("Posts", Posts());
        // The other folder's list gives the table another ID.
        TableUser stranger(other.Path());
        stranger.Create("Before", Posts());
        stranger.Create("Posts", Posts());
    }
    const std::string lockFile = folder.File(settings.lockFileName);
    const std::string anotherLockFile = other.File(settings.lockFileName);
    auto& board =
        *new (mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) Board{};
    {
        std::vector<std::unique_ptr<ChildProcess>> workers;
        for (int writer = 0; writer < kWriters; ++writer) {
            workers.push_back(std::make_unique<ChildProcess>(
                [&, writer](const ChildProcess::Line&) { return Write(board, folder.Path(), writer); }));
        }
        for (int reader = 0; reader < kReaders; ++reader) {
            workers.push_back(
                std::make_unique<ChildProcess>([&](const ChildProcess::Line&) { return Read(board, folder.Path()); }));
        }
        for (int round = 0; round < 2; ++round) {
            for (const Change change : GetParam().changes) {
                AwaitCommits(board);
                ChangeLockFile(lockFile, change, anotherLockFile);
            }
        }
        AwaitCommits(board);
        board.stop = true;
        for (const auto& worker : workers) {
            EXPECT_EQ(worker->Finish(), 0) << "a negative number is the signal that ended it";
        }
    }
    settings = before;

    EXPECT_GT(board.told, 0);
    EXPECT_EQ(board.otherErrors, 0) << board.firstOtherError;
    TableUser next(folder.Path());
    EXPECT_EQ(FaultsOf(*next.Closed("Posts")), std::vector<std::string>{});
    std::vector<bool> held(kWriters * kMostPosts);
    for (const std::string& id : ColumnOf(*next.Open("Posts"), 1)) {
        held.at(std::stoi(id)) = true;
    }
    const auto [acknowledged, lost] =
        CountAcknowledged(board.acknowledged, [&](int writer, int post) { return held[PostId(writer, post)]; });
    EXPECT_EQ(lost, 0) << "of " << acknowledged << " acknowledged";
    const auto waits = static_cast<int>(2 * GetParam().changes.size() + 1);
    EXPECT_GE(acknowledged, waits * kCommitsBetweenChanges);
    munmap(&board, sizeof(Board));
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedLockFile,
                         testing::Values(Case{"cut", {Change::CutEmpty, Change::CutToTheList, Change::CutEmpty}},
                                         Case{"deleted", {Change::Deleted, Change::Deleted, Change::Deleted}}));

// The lock file is cut while a writer is between its check of the lock file and the clearing of its marks, which then
// writes past the cut: the file is long again, with no list. The writer is told, and the next session works.
TEST(CutLockFile, InACommitLeavesTheFolderToTheNextSession) {
    const TempFolder folder;
    {
        TableUser owner(folder.Path());
        AppendRows(*owner.Create("Posts", Posts()), {{"1", "before"}});
    }
    const std::string lockFile = folder.File(EngineManager().settings.lockFileName);
    {
        FaultyFileSystem faults;
        bool cut = false;
        faults.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
            if (call == FaultyFileSystem::kWrite && path.ends_with(".dat") && !std::exchange(cut, true)) {
                std::filesystem::resize_file(lockFile, 0);
            }
        };
        TableUser writer(folder.Path());
        const CursorPtr posts = writer.Open("Posts");
        EXPECT_EQ(EngineErrorOf([&] { AppendRows(*posts, {{"2", "in the cut"}}); }), kErrorLockFileChanged);
        EXPECT_TRUE(cut);
    }
    TableUser next(folder.Path());
    EXPECT_EQ(EngineErrorOf([&] { AppendRows(*next.Open("Posts"), {{"3", "after"}}); }), 0);
    EXPECT_EQ(FaultsOf(*next.Closed("Posts")), std::vector<std::string>{});
    const Row ids = ColumnOf(*next.Open("Posts"), 1);
    EXPECT_TRUE(std::ranges::find(ids, "1") != ids.end() && std::ranges::find(ids, "3") != ids.end());
}

// In one process: a session that has the folder open while its lock file is replaced, or deleted, is told; one that
// opens the folder afterwards works through the folder's file, though the first is still open.
TEST(ChangedLockFileInOneProcess, LeavesTheOldFileToTheSessionThatHasItOpen) {
    for (const Change change : {Change::CopyOfItself, Change::Deleted}) {
        const TempFolder folder;
        TableUser before(folder.Path());
        const CursorPtr posts = before.Create("Posts", Posts());
        AppendRows(*posts, {{"1", "before"}});
        ChangeLockFile(folder.File(EngineManager().settings.lockFileName), change, "");
        EXPECT_EQ(EngineErrorOf([&] { AppendRows(*posts, {{"2", "under the old file"}}); }), kErrorLockFileChanged);
        {
            TableUser after(folder.Path());
            EXPECT_EQ(EngineErrorOf([&] { AppendRows(*after.Open("Posts"), {{"3", "after"}}); }), 0);
        }
        EXPECT_EQ(EngineErrorOf([&] {
                      AppendRows(*posts, {{"4", "still under the old file"}});
                  }),
                  kErrorLockFileChanged);
        TableUser next(folder.Path());
        EXPECT_EQ(ColumnOf(*next.Open("Posts"), 1), (Row{"1", "3"}));
    }
}

// A writer has checked its lock file and begun to write its row when the file is replaced, or deleted; a session of
// another process opens the folder then, which locks another file, and appends a row of its own meanwhile. It must
// not write beside the first. Before the writer byte it waited only for the record slot that both had chosen, and
// then wrote over the first's row, which was gone though its key still led there.
class WriterBesideANewLockFile : public testing::TestWithParam<Change> {};

TEST_P(WriterBesideANewLockFile, NeverWritesTheTableAtOnceWithIt) {
    const TempFolder folder;
    {
        TableUser owner(folder.Path());
        AppendRows(*owner.Create("Posts", Posts()), {{"1", "before"}});
    }
    const std::string lockFile = folder.File(EngineManager().settings.lockFileName);
    ChildProcess newcomer([&](const ChildProcess::Line& parent) {
        if (!parent.Await()) {
            return 2;
        }
        return EngineErrorOf([&] {
                   TableUser clerk(folder.Path());
                   // Waits for the record that the writer holds, as the program does.
                   clerk.Session().SetSettings({.lockWait = 100});
                   AppendRows(*clerk.Open("Posts"), {{"3", "through the new file"}});
               }) == 0
                   ? 0
                   : 1;
    });
    {
        FaultyFileSystem faults;
        bool changed = false;
        faults.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
            if (call == FaultyFileSystem::kWrite && path.ends_with(".dat") && !std::exchange(changed, true)) {
                ChangeLockFile(lockFile, GetParam(), lockFile);
                newcomer.Signal();
                // Time enough for the newcomer's whole write, were it not kept out.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        };
        TableUser writer(folder.Path());
        const CursorPtr posts = writer.Open("Posts");
        EXPECT_EQ(EngineErrorOf([&] { AppendRows(*posts, {{"2", "under the old file"}}); }), kErrorLockFileChanged);
        EXPECT_TRUE(changed);
    }
    EXPECT_EQ(newcomer.Finish(), 0);
    TableUser next(folder.Path());
    EXPECT_EQ(FaultsOf(*next.Closed("Posts")), std::vector<std::string>{});
    Row ids = ColumnOf(*next.Open("Posts"), 1);
    std::ranges::sort(ids);
    // The first writer's row was not acknowledged, but stands.
    EXPECT_EQ(ids, (Row{"1", "2", "3"}));
}

INSTANTIATE_TEST_SUITE_P(Changes, WriterBesideANewLockFile, testing::Values(Change::CopyOfItself, Change::Deleted),
                         [](const testing::TestParamInfo<Change>& change) {
                             return change.param == Change::Deleted ? "Deleted" : "Replaced";
                         });

// A session walks the table's index under a lock file that a copy tool has since replaced; a writer of the folder's new
// lock file, which that session's locks do not keep out, adds rows and has written its index pages but not yet retired
// its journal, and then dies there or goes on. The walk meets that commit inside its read, after its lock was taken and
// looked at. It must be told that its lock file changed, or be given no key of that commit; never told that the index
// is damaged, as a walk that met the commit half written was (8965).
class ReaderBesideANewLockFile : public testing::TestWithParam<bool> {};

TEST_P(ReaderBesideANewLockFile, IsGivenNoPartOfACommitUnderWay) {
    const bool writerDies = GetParam();
    // More than the index file's cache holds, so that the walk goes to the file again.
    constexpr int kRows = 30000, kChanged = 300;
    const TempFolder folder;
    {
        TableUser owner(folder.Path());
        const CursorPtr posts = owner.Create("Posts", Posts());
        std::vector<Row> rows;
        for (int id = 1; id <= kRows; ++id) {
            rows.push_back({std::to_string(id), "before"});
        }
        AppendRows(*posts, rows);
    }
    constexpr char kHeld = 'h', kGoOn = 'g', kDie = 'd';
    ChildProcess reader([&](const ChildProcess::Line& parent) {
        FaultyFileSystem faults(FaultyFileSystem::Headers::Watched);
        bool armed = false;
        faults.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
            if (armed && call == FaultyFileSystem::kRead && path.ends_with(".idx")) {
                armed = false;
                parent.Send(kHeld);
                parent.Receive();
            }
        };
        TableUser clerk(folder.Path());
        const CursorPtr posts = clerk.Open("Posts");
        parent.Signal();
        if (!parent.Await()) {
            return 2;
        }
        armed = true;
        int keys = 0, changed = 0;
        const int error = EngineErrorOf([&] {
            dynamic_cast<TDOVUDULocalCursor&>(*posts).ForEachVisibleKey({}, [&](ConstByteSpan, std::int32_t record) {
                ++keys;
                changed += record > kRows;
                return true;
            });
        });
        if (changed != 0) {
            return 10 + changed;
        }
        if (error != 0) {
            fmt::print(stderr, "The walk was refused: {}\n", error);
        }
        return (error == 0 && keys == kRows) || error == kErrorLockFileChanged ? 0 : 3;
    });
    ASSERT_TRUE(reader.Await());
    ChangeLockFile(folder.File(EngineManager().settings.lockFileName), Change::CopyOfItself, "");
    ChildProcess writer([&](const ChildProcess::Line& parent) {
        FaultyFileSystem faults;
        // The journal is written, then the table; the journal's next write after that is its retiring.
        int step = 0;
        faults.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
            if (call != FaultyFileSystem::kWrite) {
                return;
            }
            if ((step == 0 && path.ends_with(".jnl")) || (step == 1 && path.ends_with(".dat"))) {
                ++step;
            } else if (step == 2 && path.ends_with(".jnl")) {
                ++step;
                parent.Send(kHeld);
                if (parent.Receive() != kGoOn) {
                    _exit(0);
                }
            }
        };
        TableUser clerk(folder.Path());
        const CursorPtr posts = clerk.Open("Posts");
        parent.Signal();
        if (!parent.Await()) {
            return 2;
        }
        clerk.Database().StartTransaction();
        for (int id = kRows + 1; id <= kRows + kChanged; ++id) {
            AppendRows(*posts, {{std::to_string(id), "changed"}});
        }
        clerk.Database().CommitTransaction(false);
        return step == 3 ? 0 : 3;
    });
    ASSERT_TRUE(writer.Await());
    // The reader has taken its lock and looked at the table, and is about to read the rows when they are written.
    reader.Signal();
    ASSERT_EQ(reader.Receive(), kHeld);
    writer.Signal();
    ASSERT_EQ(writer.Receive(), kHeld);
    reader.Send(kGoOn);
    // Time enough for the reader to take what it read, were it not stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    writer.Send(writerDies ? kDie : kGoOn);
    EXPECT_EQ(writer.Finish(), 0);
    EXPECT_EQ(reader.Finish(), 0) << "3: refused otherwise; 10 and more: given 10 fewer keys of the commit";
    TableUser next(folder.Path());
    EXPECT_EQ(FaultsOf(*next.Closed("Posts")), std::vector<std::string>{});
    EXPECT_EQ(std::ssize(ColumnOf(*next.Open("Posts"), 1)), kRows + (writerDies ? 0 : kChanged));
}

INSTANTIATE_TEST_SUITE_P(Writers, ReaderBesideANewLockFile, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& dies) {
                             return dies.param ? "ThatDies" : "ThatGoesOn";
                         });

// Another file put under the name: sessions that opened the folder before and after lock different files, and only
// the writer byte in the table's data file keeps their writes apart. Without it a commit acknowledged through the new
// file was now and then read twice, the index one key longer than the records.
INSTANTIATE_TEST_SUITE_P(
    Replaced, ChangedLockFile,
    testing::Values(Case{"by a copy of itself", {Change::CopyOfItself, Change::CopyOfItself, Change::CopyOfItself}},
                    Case{"by another folder's",
                         {Change::AnotherFolders, Change::AnotherFolders, Change::AnotherFolders}}));

}  // namespace
}  // namespace dovudu
