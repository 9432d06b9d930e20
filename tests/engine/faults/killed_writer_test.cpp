// A writer is killed at random moments, and then while it commits at chosen moments; and one who puts its commit
// back is killed in turn. And writers that keep their tables open, as a shop's counters do, are killed one by one
// while the others go on committing.

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <numeric>
#include <random>
#include <set>
#include <thread>

#include "engine/base/paths.h"
#include "engine/storage/files/journal.h"
#include "sales_shop.h"
#include "tests/support/engine/child_process.h"
#include "tests/support/engine/fault_runs.h"
#include "tests/support/engine/faulty_file_system.h"

namespace dovudu {
namespace {

using namespace testing_support;

class KilledWriter : public TableTest {
protected:
    KilledWriter() {
        EngineSettings& settings = EngineManager().settings;
        settings.readLockTimeout = settings.writeLockTimeout = settings.transLockTimeout = 1;
    }
    ~KilledWriter() override {
        munmap(&acknowledged_, sizeof acknowledged_);
        munmap(&sold_, sizeof sold_);
    }

    static void MakeShop(const std::string& folder) {
        TableUser owner(folder);
        CreateShop(owner);
    }

    // Answers the last sale whose commit had returned.
    int SellUntilKilled(const std::string& shop, std::chrono::microseconds time) {
        acknowledged_ = 0;
        ChildProcess writer([&](const ChildProcess::Line& parent) {
            TableUser clerk(shop);
            Sell(clerk, 1, INT_MAX - 1, [&](int sale) {
                acknowledged_ = sale;
                if (sale == 1) {
                    parent.Signal();
                }
            });
            return 0;
        });
        EXPECT_TRUE(writer.Await());
        std::this_thread::sleep_for(time);
        writer.Kill();
        return acknowledged_;
    }

    // A clerk at another counter, in a process of its own, that has the shop's tables open from before the writer
    // starts until it has sold the next sale, once signalled; `sold_` is then that sale.
    std::unique_ptr<ChildProcess> ClerkBeside(const std::string& shop, bool toDisk) {
        sold_ = 0;
        auto clerk = std::make_unique<ChildProcess>([this, shop, toDisk](const ChildProcess::Line& parent) {
            TableUser beside(shop);
            const CursorPtr sales = beside.Open("Sales"), lines = beside.Open("Lines"), total = beside.Open("Total");
            AllRows(*sales);
            AllRows(*lines);
            parent.Signal();
            parent.Await();
            const int next = std::stoi(AllRows(*total).at(0)[0]) + 1;
            Sell(
                beside, next, next, [this](int sale) { sold_ = sale; }, toDisk);
            return 0;
        });
        EXPECT_TRUE(clerk->Await());
        return clerk;
    }

    std::atomic<int>& acknowledged_ =
        *new (mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) std::atomic<int>;
    std::atomic<int>& sold_ =
        *new (mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) std::atomic<int>;
};

// Whether a call writes a block of a table.
bool WritesTable(FaultyFileSystem::Call call, const std::string& path) {
    const std::string_view extension = ExtractFileExt(path);
    return call == FaultyFileSystem::kWrite && (extension == ".dat" || extension == ".idx" || extension == ".blb");
}

// A clerk beside, who had the tables open all the while, sells the next sale before anyone opens them afresh.
TEST_F(KilledWriter, LeavesEveryAcknowledgedCommitAndNoneInPart) {
    std::mt19937 random(1);
    const int kills = FaultRuns(40);
    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        const TempFolder shop;
        MakeShop(shop.Path());
        const std::unique_ptr<ChildProcess> beside = ClerkBeside(shop.Path(), kill % 2 == 0);
        const int sales = SellUntilKilled(shop.Path(), std::chrono::microseconds(random() % 15000));
        beside->Signal();
        EXPECT_EQ(beside->Finish(), 0) << "kill " << kill;

        const ShopState state = InspectShop(shop.Path());
        EXPECT_TRUE(state.sound) << "kill " << kill;
        EXPECT_TRUE(state.whole) << "kill " << kill;
        EXPECT_TRUE(state.salesInOrder) << "kill " << kill;
        EXPECT_GE(state.sales, sales + 1) << "kill " << kill;
        EXPECT_EQ(state.sales, sold_) << "the sale beside, kill " << kill;

        TableUser next(shop.Path());
        EXPECT_TRUE(next.Open("Total")->LockSemaphore(1));
        Sell(next, state.sales + 1, state.sales + 1, [](int) {});
        EXPECT_EQ(InspectShop(shop.Path()).sales, state.sales + 1);
    }
}

// The writer dies before its n-th write of a table's block, for each n that a commit makes; then whoever puts its
// commit back dies before its m-th. A clerk that had the tables open all the while sells the next sale, and a session
// that opens them afresh looks.
TEST_F(KilledWriter, WhoeverPutsACommitBackMayDieToo) {
    std::mt19937 random(2);
    const auto dieBeforeWrite = [](int nth) {
        auto faults = std::make_unique<FaultyFileSystem>();
        faults->onCall = [nth, seen = 0](FaultyFileSystem::Call call, const std::string& path) mutable {
            if (WritesTable(call, path) && ++seen == nth) {
                _exit(0);
            }
        };
        return faults;
    };
    for (int nth = 1; nth <= FaultRuns(24) && !HasFailure(); ++nth) {
        const TempFolder shop;
        MakeShop(shop.Path());
        {
            TableUser clerk(shop.Path());
            Sell(clerk, 1, 2, [](int) {});
        }
        const std::unique_ptr<ChildProcess> beside = ClerkBeside(shop.Path(), nth % 2 == 0);
        ChildProcess writer([&](const ChildProcess::Line&) {
            const auto faults = dieBeforeWrite(nth);
            TableUser clerk(shop.Path());
            Sell(clerk, 3, 3, [](int) {});
            return 1;
        });
        const bool committed = writer.Finish() == 1;
        ChildProcess putter([&](const ChildProcess::Line&) {
            const auto faults = dieBeforeWrite(1 + static_cast<int>(random() % 4));
            TableUser looker(shop.Path());
            for (const char* table : {"Sales", "Lines", "Total"}) {
                AllRows(*looker.Open(table));
            }
            return 1;
        });
        putter.Finish();
        beside->Signal();
        EXPECT_EQ(beside->Finish(), 0) << nth;

        const ShopState state = InspectShop(shop.Path());
        EXPECT_TRUE(state.sound) << nth;
        EXPECT_TRUE(state.whole && state.salesInOrder) << nth;
        EXPECT_EQ(state.sales, committed ? 4 : 3) << nth;
        for (const std::string& journal : GetFileNames(AddBS(shop.Path()), false, ".jnl")) {
            EXPECT_FALSE(ReadLeftJournal({AddBS(shop.Path()) + journal + ".jnl"}).content) << nth;
        }
    }
}

// Each commit of a counter adds a sale to Head and its line to Line, under one key, with COMMIT FLUSH; between commits
// the counter pauses and reads. Counters keep both tables open from start to end.
class KilledCounters : public TableTest {
protected:
    static constexpr int kMostCounters = 8;
    static constexpr int kKeysOfACounter = 1'000'000;

    KilledCounters() {
        EngineSettings& settings = EngineManager().settings;
        settings.readLockTimeout = settings.writeLockTimeout = settings.transLockTimeout = 5;
    }
    ~KilledCounters() override { munmap(&shared_, sizeof shared_); }

    struct Shared {
        std::atomic<int> acknowledged[kMostCounters];
        std::atomic<int> error[kMostCounters];  // an engine error other than one of a lock
        // Told to die at its next write of a table's file in a commit, its journal written; and it did.
        std::atomic<bool> dieInWindow[kMostCounters];
        std::atomic<bool> diedInWindow[kMostCounters];
        // Statements refused for a table's or the transaction's lock, and the longest statement, in milliseconds.
        std::atomic<int> refused[kMostCounters];
        std::atomic<int> longest[kMostCounters];
    };

    static void MakeTables(const std::string& folder) {
        TableUser owner(folder);
        owner.Create("Head",
                     StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Note", DataType::Blob, 0, SubType::Memo)},
                                 IndexOn("", {1})));
        owner.Create("Line", StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Item", DataType::String, 40)},
                                         IndexOn("", {1}), {IndexOn("ByItem", {2})}));
    }

    static Row HeadRow(int key) { return {std::to_string(key), "sale " + std::string(key % 700, 'h')}; }
    static Row LineRow(int key) { return {std::to_string(key), "item " + std::to_string(key % 37)}; }

    // Commits until it is killed, or dies in a commit once told to.
    int Count(const std::string& folder, int counter, const ChildProcess::Line& parent) {
        std::minstd_rand random(counter * 7919 + 1);
        bool committing = false;
        FaultyFileSystem faults(FaultyFileSystem::Headers::Watched);
        faults.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
            if (committing && shared_.dieInWindow[counter] && WritesTable(call, path)) {
                shared_.diedInWindow[counter] = true;
                _exit(0);
            }
        };
        const auto timed = [&](const std::function<void()>& statement) {
            const auto start = std::chrono::steady_clock::now();
            statement();
            const int took = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                    .count());
            shared_.longest[counter] = std::max<int>(shared_.longest[counter], took);
        };
        TableUser clerk(folder);
        const CursorPtr head = clerk.Open("Head"), line = clerk.Open("Line");
        AllRows(*head);
        parent.Signal();
        for (int sale = 1;;) {
            const int key = counter * kKeysOfACounter + sale;
            try {
                timed([&] {
                    clerk.Database().StartTransaction();
                    AppendRows(*head, {HeadRow(key)});
                    AppendRows(*line, {LineRow(key)});
                    committing = true;
                    clerk.Database().CommitTransaction(true);
                    committing = false;
                });
                shared_.acknowledged[counter] = sale++;
            } catch (const EDOVUDUEngineError& error) {
                committing = false;
                clerk.Database().RollbackTransaction();
                const int code = error.ErrorCode();
                if (code == DOVUDU_WRITELOCK || code == DOVUDU_READLOCK || code == DOVUDU_TRANSLOCK) {
                    ++shared_.refused[counter];
                }
                if (code != DOVUDU_WRITELOCK && code != DOVUDU_READLOCK && code != DOVUDU_TRANSLOCK &&
                    code != DOVUDU_OSEACCES && code != DOVUDU_RECLOCKFAILED && code != DOVUDU_LOCKED) {
                    shared_.error[counter] = code;
                    return 1;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
            try {
                timed([&] { AllRows(*line); });
            } catch (const EDOVUDUEngineError& error) {
                const int code = error.ErrorCode();
                if (code != DOVUDU_WRITELOCK && code != DOVUDU_READLOCK && code != DOVUDU_TRANSLOCK) {
                    throw;
                }
                ++shared_.refused[counter];
            }
        }
    }

    // Starts the counters, and lets them go one by one, each after a while of the others' commits: killed where
    // `inWindow` is false, else told to die in its next commit once its journal is written.
    std::vector<int> RunCounters(const std::string& folder, int counters, bool inWindow, std::mt19937& random) {
        std::vector<std::unique_ptr<ChildProcess>> running;
        for (int counter = 0; counter < counters; ++counter) {
            shared_.acknowledged[counter] = 0;
            shared_.error[counter] = 0;
            shared_.dieInWindow[counter] = shared_.diedInWindow[counter] = false;
            shared_.refused[counter] = shared_.longest[counter] = 0;
            running.push_back(std::make_unique<ChildProcess>(
                [&, counter](const ChildProcess::Line& parent) { return Count(folder, counter, parent); }));
            EXPECT_TRUE(running.back()->Await());
        }
        std::vector<int> order(counters);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        for (const int counter : order) {
            std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
            if (inWindow) {
                shared_.dieInWindow[counter] = true;
                // A counter stalled by the others would not die at once; past that it is killed all the same.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!shared_.diedInWindow[counter] && std::chrono::steady_clock::now() < until) {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
            running[counter]->Kill();
            running[counter].reset();
        }
        return order;
    }

    // What the next session finds: every acknowledged commit, each whole, and the tables sound.
    void Inspect(const std::string& folder, int counters, const std::string& at) {
        TableUser next(folder);
        for (const char* table : {"Head", "Line"}) {
            EXPECT_EQ(FaultsOf(*next.Closed(table)), std::vector<std::string>{}) << table << ", " << at;
        }
        std::set<int> heads, lines;
        for (const Row& row : AllRows(*next.Open("Head"))) {
            EXPECT_EQ(row, HeadRow(std::stoi(row.at(0)))) << at;
            heads.insert(std::stoi(row.at(0)));
        }
        for (const Row& row : AllRows(*next.Open("Line"))) {
            EXPECT_EQ(row, LineRow(std::stoi(row.at(0)))) << at;
            lines.insert(std::stoi(row.at(0)));
        }
        EXPECT_EQ(heads, lines) << "a commit there in part, " << at;
        for (int counter = 0; counter < counters; ++counter) {
            EXPECT_EQ(shared_.error[counter], 0) << "counter " << counter << ", " << at;
            for (int sale = 1; sale <= shared_.acknowledged[counter]; ++sale) {
                EXPECT_TRUE(heads.contains(counter * kKeysOfACounter + sale))
                    << "counter " << counter << " lost acknowledged sale " << sale << ", " << at;
            }
            // At most the commit that was under way when it died is there beyond what it had been told.
            EXPECT_FALSE(heads.contains(counter * kKeysOfACounter + shared_.acknowledged[counter] + 2)) << at;
        }
    }

    Shared& shared_ =
        *new (mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) Shared{};
};

TEST_F(KilledCounters, LoseNoAcknowledgedCommitAsTheyDieOneByOne) {
    std::mt19937 random(3);
    for (int round = 0; round < FaultRuns(40) && !HasFailure(); ++round) {
        const TempFolder shop;
        MakeTables(shop.Path());
        const int counters = 2 + static_cast<int>(random() % (kMostCounters - 1));
        RunCounters(shop.Path(), counters, false, random);
        Inspect(shop.Path(), counters,
                "round " + std::to_string(round) + ", " + std::to_string(counters) + " counters");
    }
}

// Each counter dies in a commit of both tables once its journal is written, while the others go on. Those that meet
// its marks settle its journal at once: none of them is refused for a lock, nor waits near a lock's time-out.
class KilledCountersInTheWindow : public KilledCounters, public testing::WithParamInterface<int> {};

TEST_P(KilledCountersInTheWindow, StallNobodyAndLoseNoAcknowledgedCommit) {
    const int counters = GetParam();
    std::mt19937 random(static_cast<unsigned>(counters));
    int died = 0;
    for (int round = 0; round < FaultRuns(6) && !HasFailure(); ++round) {
        const TempFolder shop;
        MakeTables(shop.Path());
        RunCounters(shop.Path(), counters, true, random);
        const std::string at = "round " + std::to_string(round);
        for (int counter = 0; counter < counters; ++counter) {
            died += shared_.diedInWindow[counter] ? 1 : 0;
            EXPECT_EQ(shared_.refused[counter], 0) << "counter " << counter << ", " << at;
            EXPECT_LT(shared_.longest[counter], 2500) << "counter " << counter << " waited, " << at;
        }
        Inspect(shop.Path(), counters, at);
    }
    // Those that go first die in their window; the last may have none beside it to stall it.
    EXPECT_GT(died, 0);
    RecordProperty("diedInTheWindow", died);
}

INSTANTIATE_TEST_SUITE_P(, KilledCountersInTheWindow, testing::Values(3, 8));

}  // namespace
}  // namespace dovudu
