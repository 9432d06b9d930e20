// Making, deleting and renaming a table, killed at any step or beside another session that makes, deletes or reads
// the same name: the table is whole under one of its names or gone, the one that loses is told so, and nothing is
// left behind.

#include <fmt/format.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "engine/cursor/local_cursor.h"
#include "sample_table.h"
#include "tests/support/engine/child_process.h"
#include "tests/support/engine/fault_runs.h"
#include "tests/support/engine/faulty_file_system.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;

// Ends this process at the `kill`th renaming, deletion, flush or write of a file of `folder`.
void DieAtCall(FaultyFileSystem& faults, const std::string& folder, int kill) {
    faults.onCall = [folder, kill, calls = 0](FaultyFileSystem::Call call, const std::string& path) mutable {
        const unsigned counted =
            FaultyFileSystem::kRename | FaultyFileSystem::kDelete | FaultyFileSystem::kFlush | FaultyFileSystem::kWrite;
        if ((call & counted) != 0 && path.starts_with(folder) && ++calls == kill) {
            _exit(0);
        }
    };
}

// An alteration to a wider text makes new storage, and leaves the rows as they read.
const Row kNewRow{"77", "made meanwhile", std::string(900, 'n')};

// The folder's files but for the lock file and the sessions' journals.
std::set<std::string> TableFileNames(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string name = file.path().filename().string();
        if (name != "dovudu.lck" && !name.ends_with(".jnl")) {
            names.insert(name);
        }
    }
    return names;
}

// As the program's sessions do, a session waits a while for another's use of a table or its name.
void WaitsAsTheProgram(TableUser& user) {
    user.Session().SetSettings({.lockRetries = 100, .lockWait = 5});
}

std::set<std::string> FilesOfTable(const std::string& table) {
    return {table + ".dat", table + ".idx", table + ".blb"};
}

// Whether the table reads as `rows`, and is sound.
bool Whole(TableUser& user, const std::string& table, const std::vector<Row>& rows) {
    bool whole = false;
    const int error = EngineErrorOf([&] {
        whole = AllRows(*user.Open(table)) == rows;
        whole = whole && FaultsOf(*user.Closed(table)).empty();
    });
    return error == 0 && whole;
}

// A change of a table's names or files is killed at each of its calls that changes the folder or syncs a file, in
// turn. The next session finds the table whole under one of its names, or gone where it was dropped; a table made
// under the name that is free takes nothing of it; and once both names have been looked at and the table changed
// again, no file is left but the table's own.
TEST(KilledNameChange, LeavesTheTableWholeUnderOneNameAndNothingBehind) {
    const struct {
        const char* change;
        std::function<void(TableUser&)> make;
        std::vector<std::string> names;  // where the table may be found after it
    } changes[] = {
        {"renamed", [](TableUser& user) { user.Closed("Notes")->RenameTable("Moved"); }, {"Notes", "Moved"}},
        {"dropped", [](TableUser& user) { user.Closed("Notes")->DeleteTable(); }, {"Notes", ""}},
        {"optimised without a backup",
         [](TableUser& user) { user.Closed("Notes")->OptimizeTable("ByText", true); },
         {"Notes"}},
        {"altered without a backup",
         [](TableUser& user) { user.Closed("Notes")->AlterTable(NotesStructure(60), {}, true); },
         {"Notes"}},
    };
    for (const auto& [change, make, names] : changes) {
        bool finished = false;
        for (int kill = 1; !finished; ++kill) {
            const std::string where = fmt::format("{}, killed at call {}", change, kill);
            const TempFolder folder;
            {
                TableUser owner(folder.Path());
                AppendRows(*owner.Create("Notes", NotesStructure()), NoteRows(20, 70));
            }
            ChildProcess changer([&](const ChildProcess::Line&) {
                FaultyFileSystem faults;
                DieAtCall(faults, folder.Path(), kill);
                TableUser user(folder.Path());
                make(user);
                return 1;
            });
            const int exit = changer.Finish();
            ASSERT_TRUE(exit == 0 || exit == 1) << where << ": " << exit;
            finished = exit == 1;

            TableUser next(folder.Path());
            std::string held;
            for (const std::string& name : names) {
                if (!name.empty() && next.Database().TableExists(name)) {
                    EXPECT_TRUE(held.empty()) << where << ": " << held << " and " << name;
                    EXPECT_TRUE(Whole(next, name, NoteRows(20, 70))) << where << ": " << name;
                    held = name;
                }
            }
            EXPECT_TRUE(!held.empty() || names.back().empty()) << where << ": no table";
            for (const std::string& name : names) {
                if (!name.empty() && name != held) {
                    AppendRows(*next.Create(name, NotesStructure()), {kNewRow});
                    EXPECT_TRUE(Whole(next, name, {kNewRow})) << where << ": " << name << " made";
                    next.Closed(name)->DeleteTable();
                }
            }
            // A record that never began, beside the data file, goes with the table's next change.
            if (!held.empty()) {
                EXPECT_TRUE(Whole(next, held, NoteRows(20, 70)))
                    << where << ": " << held << ", once the other was made";
                next.Closed(held)->RenameTable("Again");
                EXPECT_TRUE(Whole(next, "Again", NoteRows(20, 70))) << where << ", renamed again";
            }
            EXPECT_EQ(TableFileNames(folder.Path()), held.empty() ? std::set<std::string>{} : FilesOfTable("Again"))
                << where;
            if (HasFailure()) {
                return;
            }
        }
    }
}

// A renaming killed at each of its calls, then a DROP of the table under either name, the one it is found under: the
// drop leaves no record of the renaming under the other, which is free to be made again, and reads as no table.
TEST(KilledNameChange, ADropAfterAKilledRenamingLeavesNoRecordUnderEitherName) {
    bool finished = false;
    for (int kill = 1; !finished; ++kill) {
        for (const auto& [first, second] : {std::pair{"Moved", "Notes"}, std::pair{"Notes", "Moved"}}) {
            const std::string where = fmt::format("killed at call {}, dropped as {} first", kill, first);
            const TempFolder folder;
            {
                TableUser owner(folder.Path());
                AppendRows(*owner.Create("Notes", NotesStructure()), NoteRows(20, 70));
            }
            ChildProcess renamer([&](const ChildProcess::Line&) {
                FaultyFileSystem faults;
                DieAtCall(faults, folder.Path(), kill);
                TableUser user(folder.Path());
                user.Closed("Notes")->RenameTable("Moved");
                return 1;
            });
            const int exit = renamer.Finish();
            ASSERT_TRUE(exit == 0 || exit == 1) << where << ": " << exit;
            finished = exit == 1;

            TableUser next(folder.Path());
            int dropped = 0;
            for (const char* name : {first, second}) {
                const int error = EngineErrorOf([&] { next.Closed(name)->DeleteTable(); });
                EXPECT_TRUE(error == 0 || error == DOVUDU_OSENOENT) << where << ": " << name << ", " << error;
                if (error == 0) {
                    ++dropped;
                    break;
                }
            }
            EXPECT_EQ(dropped, 1) << where;
            std::set<std::string> made;
            for (const char* name : {"Notes", "Moved"}) {
                EXPECT_EQ(EngineErrorOf([&] { next.Open(name); }), DOVUDU_OSENOENT) << where << ": " << name;
                EXPECT_EQ(EngineErrorOf([&] { AppendRows(*next.Create(name, NotesStructure()), {kNewRow}); }), 0)
                    << where << ": " << name << " made";
                EXPECT_TRUE(Whole(next, name, {kNewRow})) << where << ": " << name;
                made.merge(FilesOfTable(name));
            }
            EXPECT_EQ(TableFileNames(folder.Path()), made) << where;
            if (HasFailure()) {
                return;
            }
        }
    }
}

// Another process works on the name in the moment that this one's change holds it: as a DROP has moved or deleted the
// data file, or as a CREATE makes its files. Each is whole, and the one that loses is told so.
TEST(NameChangeBesideAnother, TakesTurnsAndTouchesNothingOfTheWinner) {
    const struct {
        const char* race;
        bool tableBefore;
        std::function<void(TableUser&)> change;
        std::string heldUpAt;  // the file whose rename or delete, or creation, is held up
        unsigned calls;
        std::function<void(TableUser&)> other;
        int otherLoses;  // the error that the other is given where this one wins
    } races[] = {
        {"a DROP, and a CREATE that inserts a row", true, [](TableUser& user) { user.Closed("Notes")->DeleteTable(); },
         "Notes.idx", FaultyFileSystem::kRename | FaultyFileSystem::kDelete,
         [](TableUser& user) { AppendRows(*user.Create("Notes", NotesStructure()), {kNewRow}); }, DOVUDU_TABLEEXISTS},
        {"two CREATEs, the other inserting a row", false,
         [](TableUser& user) { user.Closed("Notes")->CreateTable(NotesStructure()); }, "Notes.idx",
         FaultyFileSystem::kOpen,
         [](TableUser& user) { AppendRows(*user.Create("Notes", NotesStructure()), {kNewRow}); }, DOVUDU_TABLEEXISTS},
        {"a CREATE, and a DROP", false, [](TableUser& user) { user.Closed("Notes")->CreateTable(NotesStructure()); },
         "Notes.idx", FaultyFileSystem::kOpen, [](TableUser& user) { user.Closed("Notes")->DeleteTable(); },
         DOVUDU_OSENOENT},
    };
    for (const auto& race : races) {
        SCOPED_TRACE(race.race);
        const TempFolder folder;
        if (race.tableBefore) {
            TableUser owner(folder.Path());
            AppendRows(*owner.Create("Notes", NotesStructure()), NoteRows(20, 70));
        }
        ChildProcess other([&](const ChildProcess::Line& parent) {
            if (!parent.Await()) {
                return 3;
            }
            TableUser user(folder.Path());
            // A table that is being dropped is there until it is gone; one that is being made is not there yet.
            const std::vector<std::string> listed = user.Database().ListTableNames();
            const int error = EngineErrorOf([&] { race.other(user); });
            parent.Signal();
            if (listed != (race.tableBefore ? std::vector<std::string>{"Notes"} : std::vector<std::string>{})) {
                return 4;
            }
            return error == 0 ? 0 : error == race.otherLoses ? 1 : 100 + error % 100;
        });
        bool heldUp = false;
        int error = 0;
        {
            FaultyFileSystem faults;
            faults.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
                if (!heldUp && (call & race.calls) != 0 && path == folder.File(race.heldUpAt)) {
                    heldUp = true;
                    other.Signal();
                    other.Await();
                }
            };
            TableUser user(folder.Path());
            error = EngineErrorOf([&] { race.change(user); });
        }
        const int otherResult = other.Finish();
        ASSERT_TRUE(heldUp);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(otherResult, 1) << "0: the other went through as well";
        TableUser after(folder.Path());
        if (race.tableBefore) {
            EXPECT_FALSE(after.Database().TableExists("Notes"));
            EXPECT_EQ(TableFileNames(folder.Path()), std::set<std::string>{});
        } else {
            EXPECT_TRUE(Whole(after, "Notes", {}));
            EXPECT_EQ(TableFileNames(folder.Path()), FilesOfTable("Notes"));
        }
    }
}

// A session opens the table in the moment after a CREATE has given the data file its name, and holds the data file
// as it goes on to the other files. The CREATE says that it made the table, and had the folder synced before it
// answered.
TEST(NameChangeBesideAnother, ACreateBesideAReaderSaysItMadeTheTable) {
    const TempFolder folder;
    ChildProcess reader([&](const ChildProcess::Line& parent) {
        if (!parent.Await()) {
            return 3;
        }
        FaultyFileSystem faults;
        bool stopped = false;
        faults.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
            if (!stopped && call == FaultyFileSystem::kOpen && path == folder.File("Notes.idx")) {
                stopped = true;
                parent.Signal();
                parent.Await();
            }
        };
        TableUser user(folder.Path());
        // The maker may still have the other files open alone.
        const int error = EngineErrorOf([&] { user.Open("Notes"); });
        return error == 0 || error == DOVUDU_OSEACCES ? 0 : 1;
    });
    bool renamed = false, heldUp = false, syncedAfter = false;
    int error = -1;
    {
        FaultyFileSystem faults;
        faults.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
            if (renamed && !heldUp) {
                heldUp = true;
                reader.Signal();
                reader.Await();
            }
            syncedAfter |=
                renamed && call == FaultyFileSystem::kFlush && (path == folder.Path() || path == folder.Path() + "/");
            renamed |= call == FaultyFileSystem::kRename && path == folder.File("Notes.dat.new");
        };
        TableUser user(folder.Path());
        error = EngineErrorOf([&] { user.Closed("Notes")->CreateTable(NotesStructure()); });
    }
    reader.Signal();
    EXPECT_EQ(reader.Finish(), 0);
    ASSERT_TRUE(heldUp);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(syncedAfter);
    TableUser after(folder.Path());
    EXPECT_TRUE(Whole(after, "Notes", {}));
}

// A CREATE beside a session of another process that keeps trying to read the table, missing until then: each look of
// the reader at the name may meet the hold that the CREATE has just made. The CREATE makes the table every time.
TEST(NameChangeBesideAnother, ACreateBesideAReaderOfTheMissingTableMakesIt) {
    const TempFolder folder;
    auto& round = *new (mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
                      std::atomic<int>(0);
    const int rounds = FaultRuns(400);
    const auto read = [&](const ChildProcess::Line&) {
        TableUser user(folder.Path());
        for (int now = round; now >= 0; now = round) {
            const int error = EngineErrorOf([&] { user.Open(fmt::format("T{}", now)); });
            if (error != 0 && error != DOVUDU_OSENOENT && error != DOVUDU_OSEACCES) {
                return 100 + error % 100;
            }
        }
        return 0;
    };
    std::vector<std::unique_ptr<ChildProcess>> readers;
    for (int reader = 0; reader < 3; ++reader) {
        readers.push_back(std::make_unique<ChildProcess>(read));
    }
    TableUser creator(folder.Path());
    WaitsAsTheProgram(creator);
    std::vector<int> refusals;
    for (int made = 0; made < rounds; ++made) {
        round = made;
        // The readers are at it before the CREATE begins.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        const int error =
            EngineErrorOf([&] { creator.Closed(fmt::format("T{}", made))->CreateTable(NotesStructure()); });
        if (error != 0) {
            refusals.push_back(error);
        }
    }
    round = -1;
    for (const auto& reader : readers) {
        EXPECT_EQ(reader->Finish(), 0);
    }
    munmap(&round, sizeof(int));
    EXPECT_EQ(refusals, std::vector<int>{}) << "of " << rounds << " rounds";
    // Each is there, and nothing else is left.
    std::set<std::string> names;
    std::vector<int> missing;
    for (int made = 0; made < rounds; ++made) {
        names.merge(FilesOfTable(fmt::format("T{}", made)));
        if (!std::filesystem::exists(folder.File(fmt::format("T{}.dat", made)))) {
            missing.push_back(made);
        }
    }
    EXPECT_EQ(missing, std::vector<int>{});
    EXPECT_EQ(TableFileNames(folder.Path()).size(), names.size());
    EXPECT_TRUE(Whole(creator, fmt::format("T{}", rounds - 1), {}));
}

// The one that loses a race for a name is told the truth once the winner is done: a renaming onto a name that another
// renaming has just taken finds the table there, and a DROP of a table that another session is renaming away finds
// none. A session that has the table open when another asks to change it is named as the cause.
TEST(NameChangeBesideAnother, TheLoserIsToldWhyOnceTheWinnerIsDone) {
    const struct {
        const char* race;
        std::function<void(TableUser&)> other;
        int told;
    } races[] = {
        {"a RENAME onto the same name", [](TableUser& user) { user.Closed("Other")->RenameTable("Moved"); },
         DOVUDU_TABLEEXISTS},
        {"a DROP of the table renamed", [](TableUser& user) { user.Closed("Notes")->DeleteTable(); }, DOVUDU_OSENOENT},
    };
    for (const auto& race : races) {
        SCOPED_TRACE(race.race);
        const TempFolder folder;
        {
            TableUser owner(folder.Path());
            AppendRows(*owner.Create("Notes", NotesStructure()), NoteRows(20, 70));
            AppendRows(*owner.Create("Other", NotesStructure()), {kNewRow});
        }
        ChildProcess other([&](const ChildProcess::Line& parent) {
            if (!parent.Await()) {
                return 3;
            }
            TableUser user(folder.Path());
            WaitsAsTheProgram(user);
            parent.Signal();
            const int error = EngineErrorOf([&] { race.other(user); });
            return error == race.told ? 0 : 100 + error % 100;
        });
        bool heldUp = false;
        int error = -1;
        {
            FaultyFileSystem faults;
            faults.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
                if (!heldUp && call == FaultyFileSystem::kRename && path == folder.File("Notes.idx")) {
                    heldUp = true;
                    other.Signal();
                    other.Await();
                    // The other is at its change meanwhile.
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            };
            TableUser user(folder.Path());
            error = EngineErrorOf([&] { user.Closed("Notes")->RenameTable("Moved"); });
        }
        EXPECT_EQ(other.Finish(), 0) << "100 + the last two digits of what the other was told";
        ASSERT_TRUE(heldUp);
        EXPECT_EQ(error, 0);
        TableUser after(folder.Path());
        EXPECT_TRUE(Whole(after, "Moved", NoteRows(20, 70)));
        EXPECT_TRUE(Whole(after, "Other", {kNewRow}));
    }

    const TempFolder folder;
    {
        TableUser owner(folder.Path());
        AppendRows(*owner.Create("Notes", NotesStructure()), NoteRows(20, 70));
    }
    TableUser reader(folder.Path());
    const CursorPtr open = reader.Open("Notes");
    TableUser changer(folder.Path());
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"OPTIMIZE", [&] { changer.Closed("Notes")->OptimizeTable("ByText", true); }},
        {"ALTER", [&] { changer.Closed("Notes")->AlterTable(NotesStructure(60), {}, true); }},
        {"DROP", [&] { changer.Closed("Notes")->DeleteTable(); }},
        {"RENAME", [&] { changer.Closed("Notes")->RenameTable("Moved"); }},
        {"EMPTY", [&] { changer.Open("Notes", {.exclusive = true})->EmptyTable(); }},
        {"REPAIR", [&] { changer.Open("Notes", {.exclusive = true})->RepairTable({}); }},
        {"CREATE INDEX",
         [&] { changer.Open("Notes", {.exclusive = true})->AddSecondaryIndex(IndexOn("ByMemo", {3})); }},
    };
    for (const auto& [change, action] : changes) {
        try {
            action();
            ADD_FAILURE() << change << ": done";
        } catch (const EDOVUDUEngineError& error) {
            EXPECT_EQ(error.ErrorCode(), DOVUDU_OSEACCES) << change;
            EXPECT_NE(std::string_view(error.what()).find("another session has it in use"), std::string_view::npos)
                << change << ": " << error.what();
        }
    }
    EXPECT_EQ(AllRows(*open), NoteRows(20, 70));
}

}  // namespace
}  // namespace dovudu
