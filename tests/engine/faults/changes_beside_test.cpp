// Every change of a table's files keeps each commit that another session makes beside it: from the moment it reads the
// table until it is over, or its swap is, nobody else writes the table's files, whether it had them open before or
// opens them meanwhile.

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <ranges>

#include "engine/base/paths.h"
#include "engine/base/text/strings.h"
#include "engine/cursor/local_cursor.h"
#include "tests/support/engine/busy_table.h"
#include "tests/support/engine/child_process.h"
#include "tests/support/engine/fault_runs.h"
#include "tests/support/engine/forwarding_file.h"

namespace dovudu {
namespace {

using namespace testing_support;

// Notes with a field more, or without it again: the records carried into new files.
TableStructure Widened(bool wider) {
    TableStructure structure = BusyNotes();
    if (wider) {
        structure.fields.push_back(FieldOf("C", DataType::Integer));
        structure.fields.back().fieldNum = 4;
    }
    return structure;
}

// Notes with an index more, or without it again: the new keys built in a copy of the files.
TableStructure Reindexed(bool more) {
    TableStructure structure = BusyNotes();
    if (more) {
        structure.secondaryIndexes.push_back(IndexOn("ById", {-1}));
    }
    return structure;
}

bool Has(TableUser& user, const std::function<bool(TDOVUDUCursor&)>& look) {
    return look(*user.Open("Notes"));
}

struct Change {
    const char* name;
    std::function<void(TableUser&, int)> run;
    bool replaces = false;
    // A restore keeps every writer of the folder out while it runs, and a neighbour that has the table open waits for
    // that, so the two only take turns: it is tried at the swap's last moment alone.
    bool besideCommits = true;
    // It gives the table new files, by renamings; the others write the table's own files, which they have alone.
    bool swaps = true;
};

const Change kChanges[] = {
    {"OPTIMIZE, with and without a backup by turns",
     [](TableUser& user, int round) { user.Closed("Notes")->OptimizeTable("ByText", round % 2 == 0); }},
    {"ALTER that adds a field and drops it by turns, with and without a backup",
     [](TableUser& user, int round) {
         const bool wider = !Has(user, [](TDOVUDUCursor& notes) { return notes.FieldExists("C"); });
         user.Closed("Notes")->AlterTable(Widened(wider), {}, round % 4 < 2);
     }},
    {"ALTER that adds an index and drops it by turns",
     [](TableUser& user, int round) {
         const bool more = !Has(user, [](TDOVUDUCursor& notes) { return notes.IndexExists("ById"); });
         user.Closed("Notes")->AlterTable(Reindexed(more), {}, round % 2 == 0);
     }},
    {"a copy of another table over it",
     [](TableUser& user, int) {
         if (!user.Database().TableExists("Source")) {
             AppendRows(*user.Create("Source", BusyNotes()),
                        {{std::to_string(kFirstOwnId), "own", "own memo"}, {std::to_string(kFirstOwnId + 1), "", ""}});
         }
         user.Open("Source")->CopyTable("", "Notes");
     },
     true},
    {"a restore of it from a backup",
     [](TableUser& user, int) {
         const std::string backup = user.Database().Directory() + "notes.bak";
         if (!std::filesystem::exists(backup) && !user.Database().Backup(backup, "", 0, {"Notes"})) {
             RaiseError(DOVUDU_OSEACCES, {.tableName = "Notes"});
         }
         // A restore reports its failure in its log, and the neighbour's use is the one to expect.
         if (!user.Database().Restore(backup, {"Notes"})) {
             RaiseError(DOVUDU_OSEACCES, {.tableName = "Notes"});
         }
     },
     true, false},
    {"a CREATE over it",
     [](TableUser& user, int) { user.Closed("Notes")->CreateTable(BusyNotes(), {.overwriteExisting = true}); }, true},
    {"CREATE INDEX and DROP INDEX by turns",
     [](TableUser& user, int) {
         const CursorPtr notes = user.Open("Notes", {.exclusive = true});
         if (notes->IndexExists("ById")) {
             notes->DeleteIndex("ById");
         } else {
             notes->AddSecondaryIndex(IndexOn("ById", {-1}));
         }
     },
     false, true, false},
    {"ALTER of the description, written in place",
     [](TableUser& user, int round) {
         TableStructure structure = BusyNotes();
         structure.settings.description = "round " + std::to_string(round);
         user.Closed("Notes")->AlterTable(structure, {}, round % 2 == 0);
     },
     false, true, false},
    {"REPAIR TABLE", [](TableUser& user, int) { user.Closed("Notes")->RepairTable({}); }, false, true, false},
    {"EMPTY TABLE", [](TableUser& user, int) { user.Open("Notes", {.exclusive = true})->EmptyTable(); }, true, true,
     false},
};

TEST(ChangesBeside, KeepEveryCommitOfASessionThatCommitsBesideOrKeepsTheTableOpen) {
    for (const Change& change : kChanges | std::views::filter(&Change::besideCommits)) {
        for (const Neighbour neighbour : {Neighbour::Commits, Neighbour::KeepsOpen}) {
            SCOPED_TRACE(std::string(change.name) + (neighbour == Neighbour::Commits
                                                         ? ", beside commits"
                                                         : ", beside a session that keeps it open"));
            const TempFolder folder;
            const BesideChanges outcome =
                ChangeBeside(folder.Path(), neighbour, FaultRuns(30), change.run, change.replaces);
            EXPECT_EQ(outcome.changeError, 0);
            EXPECT_EQ(outcome.neighbourError, 0);
            EXPECT_EQ(outcome.changes, FaultRuns(30)) << outcome.refusals << " refused";
            EXPECT_GT(outcome.acknowledged, 0);
            EXPECT_EQ(outcome.lost.size(), 0u)
                << "of " << outcome.acknowledged << " acknowledged, beside " << outcome.changes << " changes";
            EXPECT_EQ(outcome.inPart.size(), 0u);
            EXPECT_TRUE(outcome.sound);
        }
    }
}

// Hears the first renaming of the table's data file, which is the swap's, and lets `beside` run just before it. That
// runs in another process: this one's files are held meanwhile.
class BeforeTheSwap final : public testing_support::ForwardingFileSystem {
public:
    explicit BeforeTheSwap(std::function<void()> beside) : beside_(std::move(beside)) {}

    void Rename(const std::string& path, const std::string& newPath) override {
        Hear(path);
        before_.Rename(path, newPath);
    }
    void RenameHeld(const std::string& path, const std::string& newPath) override {
        Hear(path);
        before_.RenameHeld(path, newPath);
    }

    bool heard = false;

private:
    void Hear(const std::string& path) {
        if (!heard && SameText(ExtractFileName(path), "Notes.dat")) {
            heard = true;
            beside_();
        }
    }

    std::function<void()> beside_;
};

// The moment before the swap's renamings, once the old table has been read and its cursor closed, is the last at which
// another session could slip in: one that opens the table then is refused, and nothing that it acknowledges is lost.
TEST(ChangesBeside, KeepOutASessionThatOpensTheTableJustBeforeTheSwap) {
    for (const Change& change : kChanges | std::views::filter(&Change::swaps)) {
        SCOPED_TRACE(change.name);
        const TempFolder folder;
        {
            TableUser owner(folder.Path());
            owner.Create("Notes", BusyNotes());
            owner.Create("Heads", StructureOf({FieldOf("Id", DataType::Integer)}, IndexOn("", {1})));
        }
        auto& refusal = *new (mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
                            std::atomic<int>(-1);
        ChildProcess neighbour([&](const ChildProcess::Line& parent) {
            if (!parent.Await()) {
                return 1;
            }
            TableUser user(folder.Path());
            refusal = EngineErrorOf([&] {
                const CursorPtr notes = user.Open("Notes"), heads = user.Open("Heads");
                user.Database().StartTransaction();
                AppendRows(*notes, {{"7", "beside", "a memo beside"}});
                AppendRows(*heads, {{"7"}});
                user.Database().CommitTransaction(true);
            });
            parent.Signal();
            return 0;
        });
        {
            TableUser user(folder.Path());
            BeforeTheSwap swap([&] {
                neighbour.Signal();
                neighbour.Await();
            });
            change.run(user, 0);
            EXPECT_TRUE(swap.heard);
        }
        EXPECT_EQ(neighbour.Finish(), 0);
        TableUser after(folder.Path());
        const Row notes = ColumnOf(*after.Open("Notes"), 1), heads = ColumnOf(*after.Open("Heads"), 1);
        if (refusal == 0) {
            EXPECT_NE(std::ranges::find(notes, "7"), notes.end()) << "the acknowledged commit is lost";
        } else {
            EXPECT_EQ(refusal, DOVUDU_OSEACCES);
            EXPECT_EQ(heads, Row{});
        }
        EXPECT_EQ(FaultsOf(*after.Closed("Notes")), std::vector<std::string>{});
        munmap(&refusal, sizeof(int));
    }
}

}  // namespace
}  // namespace dovudu
