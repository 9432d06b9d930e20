#include <QDir>
#include <filesystem>
#include <functional>
#include <vector>

#include "kovra/procs/company/datasets.h"
#include "platform/core/paths.h"
#include "program_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;

constexpr int kAdjustments = 600;
const Date kDay(2024, 3, 1);

// Stock adjustments of one shade, a minute apart: the unique index iStockShadeDT holds each item, shade, date and time
// once. Their index file is made again by an open when it is lost.
class LostIndexFile : public ProgramTest {
protected:
    LostIndexFile() {
        Transaction transaction(company);
        for (int n = 0; n < kAdjustments; ++n)
            company.Insert(StockAdjust, Adjustment(n));
        transaction.Commit();
        company.CloseIdleTables();
    }

    static Changes Adjustment(int n) {
        return {{StockAdjust.StockId, 1},
                {StockAdjust.Shade, "A1"},
                {StockAdjust.AdjDate, kDay},
                {StockAdjust.AdjTime, Time(n / 60, n % 60)},
                {StockAdjust.Qty, 1}};
    }

    std::filesystem::path IndexFile() const {
        return std::filesystem::path(JoinPath(companyFolder, "stockadjust.idx").toStdString());
    }

    // Whether the table refuses a second adjustment at the time of the first, and still has every one.
    static void ExpectTheKeyHolds(Database& database) {
        EXPECT_ANY_THROW(database.Insert(StockAdjust, Adjustment(0)));
        EXPECT_EQ(database.All(StockAdjust).Count(), kAdjustments);
        EXPECT_TRUE(database.Exists(StockAdjust.iStockShadeDT, {1, "A1", kDay, Time(9, 59)}));
    }
};

TEST_F(LostIndexFile, KovraRebuildsTheDeclaredIndexesWhenItOpensTheCompany) {
    struct Case {
        const char* loss;
        std::function<void(const std::filesystem::path&)> damage;
        bool openedElsewhereFirst;  // the file is made again by another program's open, before Kovra's
    };
    const std::vector<Case> cases{
        {"cut short", [](const auto& file) { std::filesystem::resize_file(file, 4096); }, true},
        {"missing", [](const auto& file) { std::filesystem::remove(file); }, false},
        {"emptied", [](const auto& file) { std::filesystem::resize_file(file, 0); }, true},
    };
    for (const Case& lost : cases) {
        SCOPED_TRACE(lost.loss);
        lost.damage(IndexFile());
        if (lost.openedElsewhereFirst) {
            EXPECT_EQ(OtherWorkstation()->All(StockAdjust).Count(), kAdjustments);
        }

        StartAndLogOn();
        EXPECT_EQ(user.Title(), "Kovra Zandor 5.0  [ Company : Test Company ]");
        ExpectTheKeyHolds(OpenCompany());
        ExpectTheKeyHolds(*OtherWorkstation());
        user.Do([this] { window.reset(); });
    }
}

TEST_F(LostIndexFile, KovraRebuildsNothingWhereTheIndexesAreSound) {
    StartAndLogOn();
    EXPECT_EQ(user.Title(), "Kovra Zandor 5.0  [ Company : Test Company ]");
    EXPECT_TRUE(QDir(companyFolder).entryList({"*.dbk"}).isEmpty());
}

TEST_F(LostIndexFile, KovraRefusesTheCompanyWhileTheTableCannotBeRebuilt) {
    std::filesystem::resize_file(IndexFile(), 4096);
    int duplicate = 0;
    {
        // Another workstation has the table open, with nothing enforcing its key.
        const Records held = company.All(StockAdjust);
        Start().Dismiss(
            "The table StockAdjust lacks indexes that Kovra Zandor needs, and they cannot be rebuilt while another "
            "computer has it open.\nPlease check Kovra Zandor is not open on any computer, then run KovraDB and click "
            "\"Update Database Structure\".");
        EXPECT_EQ(user.Title(), "Choose Company To Open");
        user.Click("Cancel");
        EXPECT_TRUE(ended);
        duplicate = company.Insert(StockAdjust, Adjustment(0)).Get(StockAdjust.StockAdjustId);
    }
    company.CloseIdleTables();
    Start().Dismiss(
        "The table StockAdjust has been left as it was. Some of its rows have the same key in the index "
        "\"iStockShadeDT\".");
    user.Click("Cancel");
    EXPECT_TRUE(ended);

    CompanyQuery(company, "DELETE FROM StockAdjust WHERE StockAdjustId = :Id", {{"Id", duplicate}}).ExecSQL();
    company.CloseIdleTables();
    StartAndLogOn();
    ExpectTheKeyHolds(OpenCompany());
}

}  // namespace
}  // namespace testing_support
