// A table's files changed from outside while sessions of other processes keep the table open, as a copy, sync or
// restore tool working in the folder may do: a file replaced by a copy of itself, or cut. No commit made after the
// change is acknowledged, the session is told which file another program changed, and every commit that was
// acknowledged stands.

#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "tests/support/engine/acknowledged_posts.h"
#include "tests/support/engine/child_process.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;

enum class Change { DataReplaced, MemoReplaced, IndexReplaced, DataCutTo100, DataCutIntoItsHeader };

struct Case {
    const char* what;
    Change change;
    const char* file;  // the one that is changed

    friend void PrintTo(const Case& test, std::ostream* out) { *out << test.what; }
};

bool Replaces(Change change) {
    return change == Change::DataReplaced || change == Change::MemoReplaced || change == Change::IndexReplaced;
}

TableStructure Notes() {
    return StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Memo", DataType::Blob, 0, SubType::Memo)},
                       IndexOn("", {1}));
}

Row NoteRow(int id) {
    return {std::to_string(id), "memo of note " + std::to_string(id) + std::string(300, 'm')};
}

void ChangeFile(const std::string& path, Change change) {
    namespace fs = std::filesystem;
    switch (change) {
        case Change::DataReplaced:
        case Change::MemoReplaced:
        case Change::IndexReplaced:
            fs::copy_file(path, path + ".copy");
            fs::rename(path + ".copy", path);
            break;
        case Change::DataCutTo100: fs::resize_file(path, 100); break;
        case Change::DataCutIntoItsHeader: fs::resize_file(path, 20); break;
    }
}

// Whether the failure says that another program changed this very file.
bool TellsOfTheChange(const EDOVUDUEngineError& error, const std::string& file) {
    return error.ErrorCode() == kErrorTableFileChanged && error.Context().tableName.ends_with(file) &&
           std::string(error.what()).find("another program") != std::string::npos;
}

class ChangedTableFile : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        TableUser owner(folder.Path());
        const CursorPtr notes = owner.Create("Notes", Notes());
        for (int id = 1; id <= kBefore; ++id) {
            AppendRows(*notes, {NoteRow(id)});
        }
    }

    static constexpr int kBefore = 20;
    TempFolder folder;
};

// One session that has read every row, its memos too, is to write a row of its own, then one in a transaction, once
// the file has changed. Before, both were acknowledged and written into a file that nobody read again, or over the
// cut; the table then lacked them, and its index, where it stayed, led to records that were not there.
TEST_P(ChangedTableFile, IsToldToTheQuietSessionThatHasTheTableOpen) {
    ChildProcess clerk([&](const ChildProcess::Line& parent) {
        TableUser user(folder.Path());
        const CursorPtr notes = user.Open("Notes");
        if (AllRows(*notes).size() != kBefore) {
            return 10;
        }
        parent.Signal();
        parent.Await();
        int told = 0;
        for (const bool transaction : {false, true}) {
            try {
                if (transaction) {
                    user.Database().StartTransaction();
                }
                AppendRows(*notes, {NoteRow(kBefore + 1 + int{transaction})});
                if (transaction) {
                    user.Database().CommitTransaction(false);
                }
                // Acknowledged.
                return 20 + int{transaction};
            } catch (const EDOVUDUEngineError& error) {
                if (transaction) {
                    user.Database().RollbackTransaction();
                }
                if (!TellsOfTheChange(error, GetParam().file)) {
                    std::fprintf(stderr, "%s\n", error.what());
                    return 30 + int{transaction};
                }
                ++told;
            }
        }
        // Reads are refused too: what this session holds is of a file that is no longer the table's.
        if (told != 2 || EngineErrorOf([&] { AllRows(*notes); }) != kErrorTableFileChanged) {
            return 40;
        }
        // A session that opens the table now works on the folder's file, though this process still has the old one.
        if (Replaces(GetParam().change)) {
            TableUser after(folder.Path());
            if (EngineErrorOf([&] { AppendRows(*after.Open("Notes"), {NoteRow(kBefore + 1)}); }) != 0) {
                return 50;
            }
        }
        return 0;
    });
    ASSERT_TRUE(clerk.Await());
    ChangeFile(folder.File(GetParam().file), GetParam().change);
    clerk.Signal();
    EXPECT_EQ(clerk.Finish(), 0);
    if (!Replaces(GetParam().change)) {
        return;
    }
    // The copy holds every row acknowledged before, memos included, and the one written after, in a sound table.
    TableUser next(folder.Path());
    EXPECT_EQ(FaultsOf(*next.Closed("Notes")), std::vector<std::string>{});
    const std::vector<Row> rows = AllRows(*next.Open("Notes"));
    ASSERT_EQ(rows.size(), std::size_t{kBefore + 1});
    for (int id = 1; id <= kBefore + 1; ++id) {
        EXPECT_EQ(rows[id - 1], NoteRow(id));
    }
}

// Two writers of processes of their own commit, single writes and transactions by turns, keeping the table open and
// starting a new session whenever one is refused; the file is changed between two commits. Before, rows acknowledged
// after the replacement were gone; after a cut, writers went on committing from their caches over it.
TEST_P(ChangedTableFile, LosesNoCommitAcknowledgedByTwoWriters) {
    constexpr int kWriters = 2;
    constexpr int kMostPosts = 1 << 14;
    struct Board {
        std::atomic<bool> stop;
        std::atomic<bool> changed;
        std::atomic<int> commits;
        std::atomic<int> told;
        std::atomic<int> afterTheCut;  // acknowledged commits that began after a cut
        std::atomic<int> otherErrors;
        char firstOtherError[512];
        std::atomic<bool> acknowledged[kWriters][kMostPosts];
    };
    auto& board =
        *new (mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) Board{};
    const auto idOf = [](int writer, int post) { return 1000 + writer * kMostPosts + post; };
    const auto write = [&](int writer) {
        int post = 0;
        while (!board.stop && post + 1 < kMostPosts) {
            try {
                TableUser user(folder.Path());
                user.Session().SetSettings({.lockWait = 10});
                const CursorPtr notes = user.Open("Notes");
                while (!board.stop && post + 1 < kMostPosts) {
                    ++post;
                    const bool afterTheChange = board.changed;
                    if (post % 2 == 0) {
                        user.Database().StartTransaction();
                        AppendRows(*notes, {NoteRow(idOf(writer, post))});
                        user.Database().CommitTransaction(false);
                    } else {
                        AppendRows(*notes, {NoteRow(idOf(writer, post))});
                    }
                    board.acknowledged[writer][post] = true;
                    board.afterTheCut += afterTheChange && !Replaces(GetParam().change) ? 1 : 0;
                    ++board.commits;
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                }
            } catch (const EDOVUDUEngineError& error) {
                if (TellsOfTheChange(error, GetParam().file)) {
                    ++board.told;
                } else if (!board.changed || Replaces(GetParam().change)) {
                    // A table cut from outside may well be refused as damaged by a session that opens it afresh.
                    if (board.otherErrors++ == 0) {
                        std::strncpy(board.firstOtherError, error.what(), sizeof board.firstOtherError - 1);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return 0;
    };
    const auto awaitCommits = [&](int more) {
        const int commits = board.commits;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (board.commits < commits + more && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    {
        ChildProcess first([&](const ChildProcess::Line&) { return write(0); });
        ChildProcess second([&](const ChildProcess::Line&) { return write(1); });
        awaitCommits(60);
        {
            // Between two commits, so that the copy holds whole ones: a change that lands in a commit's own writes is
            // left to chance.
            TableUser tool(folder.Path());
            tool.Session().SetSettings({.lockWait = 100});
            const CursorPtr notes = tool.Open("Notes");
            notes->LockTable();
            ChangeFile(folder.File(GetParam().file), GetParam().change);
            board.changed = true;
        }
        // Until both writers that had the table open have met the change, and, where the file was replaced, new
        // sessions have committed for a while.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (board.told < kWriters && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (Replaces(GetParam().change)) {
            awaitCommits(60);
        }
        board.stop = true;
        EXPECT_EQ(first.Finish(), 0) << "a negative number is the signal that ended it";
        EXPECT_EQ(second.Finish(), 0) << "a negative number is the signal that ended it";
    }
    EXPECT_GE(board.told, kWriters);
    EXPECT_EQ(board.otherErrors, 0) << board.firstOtherError;
    EXPECT_EQ(board.afterTheCut, 0);
    if (Replaces(GetParam().change)) {
        TableUser next(folder.Path());
        EXPECT_EQ(FaultsOf(*next.Closed("Notes")), std::vector<std::string>{});
        std::set<int> held;
        for (const std::string& id : ColumnOf(*next.Open("Notes"), 1)) {
            held.insert(std::stoi(id));
        }
        const auto [acknowledged, lost] = CountAcknowledged(
            board.acknowledged, [&](int writer, int post) { return held.contains(idOf(writer, post)); });
        EXPECT_EQ(lost, 0) << "of " << acknowledged << " acknowledged";
        EXPECT_GE(acknowledged, 120);
    }
    munmap(&board, sizeof(Board));
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedTableFile,
                         testing::Values(Case{"DataReplaced", Change::DataReplaced, "Notes.dat"},
                                         Case{"MemoReplaced", Change::MemoReplaced, "Notes.blb"},
                                         Case{"IndexReplaced", Change::IndexReplaced, "Notes.idx"},
                                         Case{"DataCutTo100", Change::DataCutTo100, "Notes.dat"},
                                         Case{"DataCutIntoItsHeader", Change::DataCutIntoItsHeader, "Notes.dat"}),
                         [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace dovudu
