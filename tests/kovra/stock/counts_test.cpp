#include "fixture.h"
#include "kovra/posting/stock_counts.h"
#include "kovra/posting/stock_updates.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/procs/stock/stock_balance.h"

namespace kovra {
namespace {

// Slate's shade A1 holds 100 square metres, 5 of them on hold for Acme's order.
class CountTest : public StockTest {
protected:
    CountTest() { AddOrder(company, acme, {{slate, 5}}); }

    void TearDown() override { EXPECT_TRUE(BooksAreInOrder()); }

    double Free() { return company.Lookup(Shades.InStock, shade); }
    // Quantity and balance of the count's row at 0:00 of today.
    std::pair<double, double> CountRow(Time time = {}) {
        const Records row = company.Find(StockLedger, {slate, "A1", Today(), time});
        return {row.Get(StockLedger.Qty), row.Get(StockLedger.Balance)};
    }

    const int acme = AddCustomer(company, "Acme");
    const ShadeKey shade{slate, "A1"};
};

TEST_F(CountTest, ACountIsOfWhatIsHeldOrOfWhatIsFreeAndASecondOneOfTheDayReplacesIt) {
    ASSERT_EQ(Free(), 95);
    struct Case {
        CountMode mode;
        double free;
        std::pair<double, double> row;
    };
    for (const Case& count : {Case{CountMode::Holdings, 15, {20, 20}}, Case{CountMode::Available, 20, {25, 25}}}) {
        EXPECT_TRUE(CountShade(company, shade, 20, count.mode, Today()));
        EXPECT_EQ(Free(), count.free);
        EXPECT_EQ(CountRow(), count.row);
    }
    EXPECT_EQ(company.Range(StockLedger, {slate, "A1", Today()}).Count(), 1) << "the opening row lies on another day";
    EXPECT_FALSE(CountShade(company, {slate, "ZZ"}, 20, CountMode::Available, Today()));
}

TEST_F(CountTest, ASaleOfTheDayIsAppliedAfterTheCountAtMidnight) {
    UpdateShadeQty(company, shade, {.inStock = -3}, kNoLocation, 0);
    UpdateStockLedger(company, shade, {.type = "Sales", .qty = -3, .time = Time(10, 0)});
    EXPECT_TRUE(CountShade(company, shade, 20, CountMode::Available, Today()));
    EXPECT_EQ(CountRow(), std::pair(25.0, 25.0));
    EXPECT_EQ(Free(), 17);
}

TEST_F(CountTest, AShadeCountedByLocationHoldsTheirSumAndNothingCountedIsRefused) {
    company.ChangeSettings(System, {{System.UseWarehouse, true}});
    UpdateShadeLocationQty(company, shade, basics.location, 60);
    UpdateShadeLocationQty(company, shade, basics.otherLocation, 40);
    EXPECT_THROW(CountShadeLocations(company, shade, {}, CountMode::Holdings, Today()), UserError);
    EXPECT_THROW(CountShadeLocations(company, shade, {{basics.warehouse, basics.bay, basics.location, 1}},
                                     CountMode::Holdings, Date()),
                 UserError);
    EXPECT_EQ(QtyInAllLocations(company, shade), 100) << "a refused count changes nothing";

    const int third = AddLocation(company, basics.bay, "A3");
    CountShadeLocations(company, shade,
                        {{basics.warehouse, basics.bay, basics.location, 0},
                         {basics.warehouse, basics.bay, basics.otherLocation, 30},
                         {basics.warehouse, basics.bay, third, 10}},
                        CountMode::Holdings, Today());
    EXPECT_FALSE(CheckShadeLocationOK(company, shade, basics.location));
    EXPECT_EQ(GetShadeLocationQty(company, shade, third), 10);
    EXPECT_EQ(Free(), 35);
    EXPECT_EQ(CountRow(), std::pair(40.0, 40.0));
}

}  // namespace
}  // namespace kovra
