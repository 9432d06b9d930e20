// A writer is killed at random moments, and then while it commits at chosen moments; and one who puts its commit
// back is killed in turn.

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <random>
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
    ~KilledWriter() override { munmap(&acknowledged_, sizeof acknowledged_); }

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

    std::atomic<int>& acknowledged_ =
        *new (mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) std::atomic<int>;
};

// Whether a call writes a block of a table.
bool WritesTable(FaultyFileSystem::Call call, const std::string& path) {
    const std::string_view extension = ExtractFileExt(path);
    return call == FaultyFileSystem::kWrite && (extension == ".dat" || extension == ".idx" || extension == ".blb");
}

TEST_F(KilledWriter, LeavesEveryAcknowledgedCommitAndNoneInPart) {
    std::mt19937 random(1);
    const int kills = FaultRuns(40);
    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        const TempFolder shop;
        MakeShop(shop.Path());
        const int sales = SellUntilKilled(shop.Path(), std::chrono::microseconds(random() % 15000));

        const ShopState state = InspectShop(shop.Path());
        EXPECT_TRUE(state.sound) << "kill " << kill;
        EXPECT_TRUE(state.whole) << "kill " << kill;
        EXPECT_TRUE(state.salesInOrder) << "kill " << kill;
        EXPECT_GE(state.sales, sales) << "kill " << kill;

        TableUser next(shop.Path());
        EXPECT_TRUE(next.Open("Total")->LockSemaphore(1));
        Sell(next, state.sales + 1, state.sales + 1, [](int) {});
        EXPECT_EQ(InspectShop(shop.Path()).sales, state.sales + 1);
    }
}

// The writer dies before its n-th write of a table's block, for each n that a commit makes; then whoever puts its
// commit back dies before its m-th, and a third finishes it.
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
        ChildProcess writer([&](const ChildProcess::Line&) {
            const auto faults = dieBeforeWrite(nth);
            TableUser clerk(shop.Path());
            Sell(clerk, 3, 3, [](int) {});
            return 1;
        });
        const bool committed = writer.Finish() == 1;
        ChildProcess putter([&](const ChildProcess::Line&) {
            const auto faults = dieBeforeWrite(1 + static_cast<int>(random() % 4));
            InspectShop(shop.Path());
            return 1;
        });
        putter.Finish();

        const ShopState state = InspectShop(shop.Path());
        EXPECT_TRUE(state.sound) << nth;
        EXPECT_TRUE(state.whole && state.salesInOrder) << nth;
        EXPECT_EQ(state.sales, committed ? 3 : 2) << nth;
        for (const std::string& journal : GetFileNames(AddBS(shop.Path()), false, ".jnl")) {
            EXPECT_FALSE(ReadLeftJournal({AddBS(shop.Path()) + journal + ".jnl"}).content) << nth;
        }
    }
}

}  // namespace
}  // namespace dovudu
