// A writer is killed at random moments. Each of its commits adds a sale, its lines and their sum to three tables.

#include <fmt/format.h>
#include <sys/mman.h>

#include <atomic>
#include <random>
#include <thread>

#include "tests/support/engine/child_process.h"
#include "tests/support/engine/fault_runs.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;

constexpr int kLinesOfASale = 4;
const char* const kTables[] = {"Sales", "Lines", "Total"};

Row Sale(int number) {
    return {std::to_string(number), fmt::format("sale{} {:->{}}", number, "", number * 97 % 1500)};
}

Row Line(int sale, int line) {
    return {std::to_string(sale * kLinesOfASale + line), fmt::format("item {}", (sale * 31 + line * 7) % 50)};
}

void CreateTables(TableUser& user) {
    const auto id = FieldOf("Id", DataType::Integer);
    TableStructure sales = StructureOf({id, FieldOf("Note", DataType::Blob, 0, SubType::Memo)}, IndexOn("", {1}));
    sales.textIndex = IndexOn("", {2});
    user.Create("Sales", sales);
    user.Create("Lines",
                StructureOf({id, FieldOf("Item", DataType::String, 200)}, IndexOn("", {1}), {IndexOn("ByItem", {2})}));
    AppendRows(*user.Create("Total", StructureOf({FieldOf("Sales", DataType::Integer)})), {{"0"}});
}

void Sell(TableUser& user, int firstSale, int lastSale, const std::function<void(int)>& acknowledge) {
    const CursorPtr sales = user.Open("Sales"), lines = user.Open("Lines"), total = user.Open("Total");
    total->LockSemaphore(1);
    for (int sale = firstSale; sale <= lastSale; acknowledge(sale++)) {
        user.Database().StartTransaction();
        total->SetToRecordNumber(1);
        EditCurrentRow(*total, 1, std::to_string(sale));
        AppendRows(*sales, {Sale(sale)});
        for (int line = 0; line < kLinesOfASale; ++line) {
            AppendRows(*lines, {Line(sale, line)});
        }
        user.Database().CommitTransaction(false);
    }
}

class KilledWriter : public TableTest {
protected:
    ~KilledWriter() override { munmap(&acknowledged_, sizeof acknowledged_); }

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

private:
    std::atomic<int>& acknowledged_ =
        *new (mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) std::atomic<int>;
};

TEST_F(KilledWriter, LeavesNoLockAndAfterRepairEveryAcknowledgedCommit) {
    EngineSettings& settings = EngineManager().settings;
    settings.readLockTimeout = settings.writeLockTimeout = settings.transLockTimeout = 1;
    std::mt19937 random(1);
    const int kills = FaultRuns(40);
    int damaged = 0;
    int halfWritten = 0;
    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        const TempFolder shop;
        {
            TableUser owner(shop.Path());
            CreateTables(owner);
        }
        const int sales = SellUntilKilled(shop.Path(), std::chrono::microseconds(random() % 15000));

        TableUser next(shop.Path());
        bool sound = true;
        for (const char* table : kTables) {
            sound &= FaultsOf(*next.Closed(table), {}).empty();
            EXPECT_EQ(FaultsOf(*next.Closed(table)), Row()) << table;
        }
        const std::vector<Row> saleRows = AllRows(*next.Open("Sales")), lineRows = AllRows(*next.Open("Lines"));
        const int total = std::stoi(AllRows(*next.Open("Total")).at(0)[0]);
        ASSERT_GE(total, sales);
        for (int sale = 1; sale <= sales; ++sale) {
            ASSERT_EQ(saleRows.at(sale - 1), Sale(sale));
            for (int line = 0; line < kLinesOfASale; ++line) {
                ASSERT_EQ(lineRows.at((sale - 1) * kLinesOfASale + line), Line(sale, line));
            }
        }
        damaged += sound ? 0 : 1;
        const bool whole = std::ssize(saleRows) == total && std::ssize(lineRows) == total * kLinesOfASale &&
                           saleRows.back() == Sale(total);
        halfWritten += whole ? 0 : 1;

        EXPECT_TRUE(next.Open("Total")->LockSemaphore(1));
        Sell(next, sales + 2, sales + 2, [](int) {});
    }
    fmt::print("Of {} kills, {} left a table to repair and {} a commit half written.\n", kills, damaged, halfWritten);
}

}  // namespace
}  // namespace dovudu
