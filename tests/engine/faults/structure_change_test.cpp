// A table whose files are being replaced stays there for every other session, and a swap of its files that died
// halfway is finished by the next.

#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "engine/cursor/local_cursor.h"
#include "engine/storage/session/swap_record.h"
#include "sample_table.h"
#include "tests/support/engine/child_process.h"
#include "tests/support/engine/fault_runs.h"
#include "tests/support/engine/faulty_file_system.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        names.insert(file.path().filename().string());
    }
    return names;
}

// Optimises the table `count` times, alternately keeping a backup, until `done`: 0 when all went through.
int Optimise(const std::string& folder, int count, std::atomic<int>& done) {
    TableUser user(folder);
    int made = 0;
    const auto start = std::chrono::steady_clock::now();
    while (made < count && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        // Another session's read may hold the table just then.
        const int error = EngineErrorOf([&] { user.Closed("Notes")->OptimizeTable("ByText", made % 2 == 0); });
        if (error == 0) {
            ++made;
        } else if (error != DOVUDU_OSEACCES) {
            done = 1;
            return error;
        }
    }
    done = 1;
    return made == count ? 0 : 1;
}

TEST(StructureChange, LeavesTheTableThereForEveryOtherSession) {
    for (const bool inAnotherProcess : {true, false}) {
        SCOPED_TRACE(inAnotherProcess ? "optimised in another process" : "optimised in another thread");
        const TempFolder folder;
        {
            TableUser owner(folder.Path());
            AppendRows(*owner.Create("Notes", NotesStructure()), NoteRows(30, 40));
        }
        auto& done = *new (mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
                         std::atomic<int>(0);
        const int optimisations = FaultRuns(200);
        std::unique_ptr<ChildProcess> process;
        std::atomic<int> threadResult = -1;
        std::thread thread;
        if (inAnotherProcess) {
            process = std::make_unique<ChildProcess>(
                [&](const ChildProcess::Line&) { return Optimise(folder.Path(), optimisations, done) == 0 ? 0 : 2; });
        } else {
            thread = std::thread([&] { threadResult = Optimise(folder.Path(), optimisations, done); });
        }

        std::atomic<int> reads = 0, inUse = 0, wrongReads = 0, otherError = 0, creations = 0, otherRefusal = 0;
        std::vector<Row> sorted = NoteRows(30, 40);
        std::ranges::sort(sorted, [](const Row& a, const Row& b) { return a[1] < b[1]; });
        const auto read = [&] {
            TableUser reader(folder.Path());
            while (done == 0) {
                std::vector<Row> rows;
                const int error = EngineErrorOf([&] {
                    const CursorPtr notes = reader.Open("Notes");
                    notes->SetIndexName("ByText");
                    rows = AllRows(*notes);
                });
                if (error != 0 && error != DOVUDU_OSEACCES) {
                    otherError = error;
                }
                ++(error == 0 ? reads : inUse);
                if (error == 0 && rows != sorted) {
                    ++wrongReads;
                }
                // Now and then the optimiser finds the table free.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        };
        std::thread create([&] {
            TableUser creator(folder.Path());
            while (done == 0) {
                const int error = EngineErrorOf([&] { creator.Create("Notes", NotesStructure()); });
                if (error == 0) {
                    ++creations;
                } else if (error != DOVUDU_TABLEEXISTS) {
                    otherRefusal = error;
                }
            }
        });
        std::thread first(read), second(read);
        if (process) {
            EXPECT_EQ(process->Finish(), 0);
        } else {
            thread.join();
            EXPECT_EQ(threadResult, 0);
        }
        first.join();
        second.join();
        create.join();
        munmap(&done, sizeof(int));

        EXPECT_EQ(otherError, 0) << "the last error of a read; " << reads << " reads, " << inUse << " in use";
        EXPECT_EQ(wrongReads, 0) << reads << " reads";
        EXPECT_GT(reads, 0);
        EXPECT_EQ(creations, 0);
        EXPECT_EQ(otherRefusal, 0);
        TableUser after(folder.Path());
        EXPECT_EQ(FaultsOf(*after.Closed("Notes")), std::vector<std::string>{});
        const std::vector<Row> rows = AllRows(*after.Open("Notes"));
        EXPECT_TRUE(rows == NoteRows(30, 40)) << rows.size() << " rows";
    }
}

// A swap died after it had renamed the table's data file: the name is left without one, beside the record. The next
// session to open the table finishes the swap. A record that does not hold together, that moves anything but the
// table's own files and its own swap's, within the folder, or whose renamings made are not its first ones, is
// followed by nobody: the table does not open, nor is it made, optimised, renamed or deleted, and the record is named.
// Nothing of another table is touched.
TEST(StructureChange, FinishesASwapThatDiedAndFollowsNoOtherRecord) {
    const auto plan = [](std::vector<SwapRenaming> renamings, std::vector<std::string> discards = {}) {
        return SwapPlan{.table = "Notes", .renamings = std::move(renamings), .discards = std::move(discards)};
    };
    const std::vector<SwapRenaming> whole{{"Notes.dat", "Notes.dbk"},      {"Notes.idx", "Notes.ibk"},
                                          {"Notes.blb", "Notes.bbk"},      {"Notes~1234.blb", "Notes.blb"},
                                          {"Notes~1234.idx", "Notes.idx"}, {"Notes~1234.dat", "Notes.dat"}};
    const auto broken = [&] {
        Bytes record = EncodeSwapRecord(plan(whole));
        record.back() ^= 1;
        return record;
    };
    const auto cut = [&] {
        Bytes record = EncodeSwapRecord(plan(whole));
        record.resize(record.size() - 3);
        return record;
    };
    const auto ofTable = [&](std::string table, std::vector<SwapRenaming> renamings) {
        SwapPlan forged = plan(std::move(renamings));
        forged.table = std::move(table);
        return EncodeSwapRecord(forged);
    };
    const auto renamedTo = [&](std::string name) {
        SwapPlan forged = plan({{"Notes.dbk", "Notes~1.dat"}, {"Notes~1.dat", name + ".dat"}});
        forged.renamedTo = std::move(name);
        return EncodeSwapRecord(forged);
    };
    const struct {
        const char* record;
        Bytes bytes;
        bool followed;
    } cases[] = {
        {"whole", EncodeSwapRecord(plan(whole)), true},
        {"with a flipped bit", broken(), false},
        {"cut short", cut(), false},
        {"leading out of the folder",
         EncodeSwapRecord(plan({{"Notes.dat", "Notes.dbk"}, {"../Notes~1234.dat", "Notes.dat"}})), false},
        {"renaming the lock file", EncodeSwapRecord(plan({{"Notes.dat", "Notes.dbk"}, {"dovudu.lck", "Notes.dat"}})),
         false},
        {"giving its new file another table's name",
         EncodeSwapRecord(plan({{"Notes.dat", "Notes.dbk"}, {"Notes~1234.dat", "Other.dat"}})), false},
        {"moving another table's data file in", EncodeSwapRecord(plan({{"Other.dat", "Notes.dat"}})), false},
        {"moving another table's index file in", EncodeSwapRecord(plan({{"Other.idx", "Notes.idx"}})), false},
        {"moving another table's backup in", EncodeSwapRecord(plan({{"Other.dbk", "Notes.dat"}})), false},
        {"moving a table named as a number in",
         EncodeSwapRecord(plan({{"Notes.dat", "Notes.dbk"}, {"1234.idx", "Notes.idx"}, {"1234.dat", "Notes.dat"}})),
         false},
        {"deleting another table's backups", EncodeSwapRecord(plan(whole, {"Other.dbk", "Other.ibk", "Other.bbk"})),
         false},
        {"renaming nothing and deleting another table's files",
         EncodeSwapRecord(plan({}, {"Notes~1234.dat", "Other.dat", "Other.idx"})), false},
        {"deleting a name with a NUL in it", EncodeSwapRecord(plan(whole, {std::string("Other.dat\0.dbk", 14)})),
         false},
        {"with a NUL in a renamed name",
         EncodeSwapRecord(plan({{"Notes.dat", "Notes.dbk"}, {std::string("Other.dat\0~1.dat", 17), "Notes.dat"}})),
         false},
        {"of a table named otherwise", ofTable("Other", whole), false},
        {"of the table in another case, moving another's file",
         ofTable("NOTES", {{"Notes.dat", "Notes.dbk"}, {"Other.dat", "Notes.dat"}}), false},
        {"renaming the table to its own name", renamedTo("Notes"), false},
        {"renaming the table without moving its data file first", renamedTo("Fresh"), false},
        {"with its renamings out of order",
         EncodeSwapRecord(plan({{"Notes.idx", "Notes.ibk"},
                                {"Notes.dat", "Notes.dbk"},
                                {"Notes~1234.idx", "Notes.idx"},
                                {"Notes~1234.dat", "Notes.dat"}})),
         false},
    };
    std::vector<Row> newRows = NoteRows(30, 40);
    newRows.resize(7);
    std::vector<Row> otherRows = NoteRows(30, 40);
    otherRows.resize(5);
    const std::pair<const char*, std::function<void(TableUser&)>> uses[] = {
        {"open", [](TableUser& next) { next.Open("Notes"); }},
        {"create", [](TableUser& next) { next.Create("Notes", NotesStructure()); }},
        {"optimise", [](TableUser& next) { next.Closed("Notes")->OptimizeTable("", false); }},
        {"rename", [](TableUser& next) { next.Closed("Notes")->RenameTable("Fresh"); }},
        {"drop", [](TableUser& next) { next.Closed("Notes")->DeleteTable(); }},
    };
    for (const auto& [record, bytes, followed] : cases) {
        for (const auto& [use, action] : uses) {
            if (followed && use != std::string_view("open")) {
                continue;
            }
            SCOPED_TRACE(fmt::format("{}, then {}", record, use));
            const TempFolder folder;
            {
                TableUser owner(folder.Path());
                AppendRows(*owner.Create("Notes", NotesStructure()), NoteRows(30, 40));
                AppendRows(*owner.Create("Made", NotesStructure()), newRows);
                AppendRows(*owner.Create("1234", NotesStructure()), newRows);
                AppendRows(*owner.Create("Other", NotesStructure()), otherRows);
            }
            // The swap's new files, which no table is made under.
            for (const char* extension : {".dat", ".idx", ".blb"}) {
                std::filesystem::rename(folder.File(std::string("Made") + extension),
                                        folder.File(std::string("Notes~1234") + extension));
            }
            for (const char* extension : {".dbk", ".ibk", ".bbk"}) {
                WriteFile(folder.File(std::string("Other") + extension), "an earlier Other");
            }
            std::filesystem::rename(folder.File("Notes.dat"), folder.File("Notes.dbk"));
            WriteFile(folder.File("Notes.swp"), AsText(bytes));
            const std::set<std::string> before = Names(folder.Path());

            TableUser next(folder.Path());
            if (followed) {
                EXPECT_EQ(AllRows(*next.Open("Notes")), newRows);
                EXPECT_EQ(FaultsOf(*next.Closed("Notes")), std::vector<std::string>{});
                EXPECT_FALSE(std::filesystem::exists(folder.File("Notes.swp")));
                EXPECT_TRUE(std::filesystem::exists(folder.File("Notes.dbk")));
                continue;
            }
            try {
                action(next);
                ADD_FAILURE() << "done";
            } catch (const EDOVUDUEngineError& error) {
                if (use == std::string_view("create")) {
                    EXPECT_EQ(error.ErrorCode(), DOVUDU_TABLEEXISTS);
                } else {
                    EXPECT_EQ(error.ErrorCode(), DOVUDU_HEADERCORRUPT) << error.what();
                    EXPECT_EQ(error.Context().tableName, folder.File("Notes.swp"));
                }
            }
            EXPECT_EQ(Names(folder.Path()), before);
            EXPECT_EQ(AllRows(*next.Open("Other")), otherRows);
        }
    }
}

// Another session makes the table after this one has found its name free, and before this one's files are made: the
// other's files simply take the name then. This one's CREATE is refused as existing, and leaves the other's table
// whole, its index and BLOB files too.
TEST(StructureChange, ACreateThatFindsItsNameTakenLeavesTheTableThatTookItWhole) {
    const TempFolder folder;
    {
        TableUser owner(folder.Path());
        AppendRows(*owner.Create("Made", NotesStructure()), NoteRows(30, 40));
    }
    // The folder's names once the other's files have taken the name.
    std::set<std::string> names;
    for (const std::string& name : Names(folder.Path())) {
        names.insert(name.starts_with("Made.") ? "Notes" + name.substr(4) : name);
    }
    FaultyFileSystem faults;
    bool taken = false;
    faults.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
        if (taken || call != FaultyFileSystem::kOpen || !path.starts_with(folder.File("Notes."))) {
            return;
        }
        taken = true;
        for (const auto& file : std::filesystem::directory_iterator(folder.Path())) {
            const std::string name = file.path().filename().string();
            if (name.starts_with("Made.")) {
                std::filesystem::rename(file.path(), folder.File("Notes" + name.substr(4)));
            }
        }
    };
    {
        TableUser creator(folder.Path());
        EXPECT_EQ(EngineErrorOf([&] { creator.Create("Notes", NotesStructure()); }), DOVUDU_TABLEEXISTS);
    }
    faults.onCall = {};
    ASSERT_TRUE(taken);
    EXPECT_EQ(Names(folder.Path()), names);
    TableUser after(folder.Path());
    EXPECT_EQ(FaultsOf(*after.Closed("Notes")), std::vector<std::string>{});
    const std::vector<Row> rows = AllRows(*after.Open("Notes"));
    EXPECT_TRUE(rows == NoteRows(30, 40)) << rows.size() << " rows";
}

// An OPTIMIZE without a backup, killed where it has begun its new files: at the sync of its record, which names them
// all first, or at the first sync of one of them.
std::string KilledOptimisation(const std::string& folder, const std::string& killedAt) {
    ChildProcess optimiser([&](const ChildProcess::Line&) {
        FaultyFileSystem faults;
        faults.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
            if (call == FaultyFileSystem::kFlush && path.starts_with(folder + "/" + killedAt)) {
                _exit(0);
            }
        };
        TableUser user(folder);
        user.Closed("Notes")->OptimizeTable("ByText", true);
        return 1;
    });
    EXPECT_EQ(optimiser.Finish(), 0) << killedAt;
    const std::optional<SwapPlan> plan = DecodeSwapRecord(AsBytes(ReadFile(folder + "/Notes.swp")), "Notes");
    if (!plan || plan->discards.empty()) {
        ADD_FAILURE() << killedAt << ": no record of the new files";
        return {};
    }
    return std::filesystem::path(plan->discards.front()).stem().string();
}

std::set<std::string> SwapFilesIn(const std::string& folder) {
    std::set<std::string> names = Names(folder);
    std::erase_if(names, [](const std::string& name) { return !name.starts_with("Notes~"); });
    return names;
}

// A swap's files have names that no table is given, so a table made under one of them after the swap died is none
// whose files the next change of the swap's table deletes. A record whose rewriting a loss of power cut short, that
// holds its first form under the length of its second, still names the files that the swap began, and whoever clears
// it deletes them.
TEST(StructureChange, NoTableHasASwapsNamesAndTheSwapsFilesGoWithItsRecord) {
    {
        const TempFolder folder;
        {
            TableUser owner(folder.Path());
            AppendRows(*owner.Create("Notes", NotesStructure()), NoteRows(30, 40));
            AppendRows(*owner.Create("Other", NotesStructure()), {NoteRows(1, 1)});
        }
        const std::string swapName = KilledOptimisation(folder.Path(), "Notes.swp");
        ASSERT_FALSE(swapName.empty());
        TableUser next(folder.Path());
        for (const auto& [change, action] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
                 {"made", [&] { AppendRows(*next.Create(swapName, NotesStructure()), {NoteRows(1, 1)}); }},
                 {"renamed to", [&] { next.Closed("Other")->RenameTable(swapName); }}}) {
            try {
                action();
                ADD_FAILURE() << swapName << " " << change;
            } catch (const EDOVUDUEngineError& error) {
                EXPECT_EQ(error.ErrorCode(), DOVUDU_OSEACCES) << change << ": " << error.what();
                EXPECT_EQ(error.Context().tableName, swapName) << change;
            }
        }
        next.Closed("Notes")->OptimizeTable("ByText", true);
        EXPECT_EQ(SwapFilesIn(folder.Path()), std::set<std::string>{});
        EXPECT_EQ(AllRows(*next.Open("Notes")), NoteRows(30, 40));
        EXPECT_EQ(AllRows(*next.Open("Other")), NoteRows(1, 1));
    }
    for (const auto& [afterwards, action] : std::initializer_list<std::pair<const char*, void (*)(TableUser&)>>{
             {"optimised", [](TableUser& next) { next.Closed("Notes")->OptimizeTable("ByText", true); }},
             {"dropped", [](TableUser& next) { next.Closed("Notes")->DeleteTable(); }}}) {
        SCOPED_TRACE(afterwards);
        const TempFolder folder;
        {
            TableUser owner(folder.Path());
            AppendRows(*owner.Create("Notes", NotesStructure()), NoteRows(30, 40));
        }
        ASSERT_FALSE(KilledOptimisation(folder.Path(), "Notes~").empty());
        ASSERT_NE(SwapFilesIn(folder.Path()), std::set<std::string>{});
        // The record's second form is longer; the loss kept its length and not its bytes.
        const std::string record = ReadFile(folder.File("Notes.swp"));
        WriteFile(folder.File("Notes.swp"), record + std::string(120, '\0'));
        TableUser next(folder.Path());
        action(next);
        EXPECT_EQ(SwapFilesIn(folder.Path()), std::set<std::string>{});
        EXPECT_FALSE(std::filesystem::exists(folder.File("Notes.swp")));
    }
}

// An empty record that a copy or a restore made write-protected, where the table has no data file: each look at the
// name ends, refused with the record named, rather than clear it again and again.
TEST(StructureChange, AWriteProtectedRecordIsRefusedAndNamed) {
    const TempFolder folder;
    WriteFile(folder.File("Notes.swp"), "");
    chmod(folder.File("Notes.swp").c_str(), 0444);
    const std::pair<const char*, std::function<void(TableUser&)>> uses[] = {
        {"open", [](TableUser& next) { next.Open("Notes"); }},
        {"optimise", [](TableUser& next) { next.Closed("Notes")->OptimizeTable("", true); }},
        {"create", [](TableUser& next) { next.Create("Notes", NotesStructure()); }},
    };
    for (const auto& [use, action] : uses) {
        ChildProcess user([&](const ChildProcess::Line&) {
            // Write protection holds for anyone but the superuser.
            if (geteuid() == 0 && (chmod(folder.Path().c_str(), 0777) != 0 || setresuid(65534, 65534, 65534) != 0)) {
                return 2;
            }
            alarm(20);
            TableUser next(folder.Path());
            try {
                action(next);
                return 3;
            } catch (const EDOVUDUEngineError& error) {
                return error.ErrorCode() == DOVUDU_OSEACCES && error.Context().tableName == folder.File("Notes.swp")
                           ? 0
                           : 100 + error.ErrorCode() % 100;
            }
        });
        EXPECT_EQ(user.Finish(), 0) << use << ": -14 where it went on for 20 s";
    }
}

}  // namespace
}  // namespace dovudu
