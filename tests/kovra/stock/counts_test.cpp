/*
 * Exercises stock counts both by calling the counting functions directly and by driving the
 * windows that use them. A test sets up locations and movements, makes a count, then compares the
 * figures it should have changed: what the shade has free, what its locations hold, and the stock
 * ledger's row for the count. A quantity and its ledger row are written by separate calls, so a
 * movement made by hand needs both before the count. The second fixture derives from the first and
 * adds two bays with open stock takes, for cases where one shade appears in both.
 */
#include <QFileInfo>

#include "fixture.h"
#include "kovra/common/options.h"
#include "kovra/posting/stock/stock_counts.h"
#include "kovra/posting/stock/stock_updates.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/procs/stock/stock_balance.h"
#include "kovra/stock/counts/count_prints.h"
#include "platform/core/paths.h"
#include "tests/support/paper/matchers.h"
#include "tests/support/paper/printout.h"

namespace kovra {
namespace {

// Slate's shade A1 holds 100 square metres, 5 of them on hold for Acme's order.
class CountTest : public StockTest {
protected:
    // With the order placed, a test starts with 100 - 5 = 95 free. Many expected values below are
    // a counted total less these 5.
    CountTest() { order = AddOrder(company, acme, {{slate, 5}}); }

    // Runs after the tests of both fixtures, as the derived one inherits it. A test that moves
    // stock therefore has to leave records that BooksAreInOrder accepts.
    void TearDown() override { EXPECT_TRUE(BooksAreInOrder()); }

    // Shades.InStock leaves out what orders hold, so it differs from the ledger balance by the 5
    // on hold: a balance of 98 goes with 93 free.
    double Free() { return company.Lookup(Shades.InStock, shade); }
    // Quantity and balance of the count's row at 0:00 of today.
    std::pair<double, double> CountRow(Time time = {}) {
        // The time is part of the row's key, so a count finalised at 11:00 is found only when that
        // time is passed. Where no count was put at the time asked for, the quantity is expected
        // to read as 0.
        const Records row = company.Find(StockLedger, {slate, "A1", Today(), time});
        return {row.Get(StockLedger.Qty), row.Get(StockLedger.Balance)};
    }

    const int acme = AddCustomer(company, "Acme");
    FakePrinters printers;
    const ShadeKey shade{slate, "A1"};
    // Not const like its neighbours, because the constructor's body assigns it; by then acme has
    // been initialised, and the order needs that customer.
    TranKey order;
};

// Y1 of the Yard is loaded at 20 and never counted, and 4 are sold from it before the count is
// finalised. Writing back the loaded 20 would undo that sale; the test expects 20 - 4 = 16.
TEST_F(CountTest, AnUncountedLocationOfAnotherBayKeepsWhatWasSoldFromItSinceTheBayWasLoaded) {
    company.ChangeSettings(System, {{System.UseWarehouse, true}});
    const int yard = AddBay(company, basics.warehouse, "Yard");
    const int pallets = AddLocation(company, yard, "Y1");
    UpdateShadeLocationQty(company, shade, basics.location, 80);
    UpdateShadeLocationQty(company, shade, pallets, 20);
    const auto unit = [](const Records& item) { return item.Get(Stock.Unit); };
    // The result is 1 although two rows are written, so it must not be read as the number of rows.
    // The stock take of Bay A also takes in the shade's location in the Yard, since the shade's
    // total needs both.
    EXPECT_EQ(BuildBayCount(company, basics.bay, {.date = Today(), .countAsHeld = true, .unit = unit}), 1);
    EXPECT_EQ(company.Range(StockTakeBay, {basics.bay}).Count(), 2) << "the bay's row, and the yard's";

    // The first call takes 4 off the shade and off Y1, the second puts the same 4 in the ledger.
    // Leaving out either would make the quantities and the ledger disagree before the count
    // begins.
    UpdateShadeQty(company, shade, {.inStock = -4}, pallets, -4);
    UpdateStockLedger(company, shade, {.type = "Sales", .qty = -4, .time = Time(10, 0)});
    // The key names a bay twice: first the bay whose stock take it is, then the bay the location
    // lies in. They are equal here, but differ for the Yard's row in the same stock take.
    company.Find(StockTakeBay, {basics.bay, slate, "A1", basics.warehouse, basics.bay, basics.location})
        .Update({{StockTakeBay.NewCount, 78}});
    EXPECT_EQ(FinaliseBayCount(company, basics.bay, CountMode::Holdings, Time(11, 0)), 1);

    EXPECT_EQ(GetShadeLocationQty(company, shade, pallets), 16);
    EXPECT_EQ(GetShadeLocationQty(company, shade, basics.location), 78);
    // 78 counted at A1 plus the 16 left at Y1 make 94; less the 5 on hold, 89 are free.
    EXPECT_EQ(CountRow(Time(11, 0)), std::pair(94.0, 94.0));
    EXPECT_EQ(Free(), 89);
    EXPECT_FALSE(company.All(StockTakeBay));
}

// The runs build on each other, so their order matters: 95 + 5 = 100, then no change because the
// order's only line is of the excluded maker, then 100 - 5 = 95.
TEST_F(CountTest, TheOrdersAdjustmentAddsBackOrTakesOffWhatTheirLinesHoldButNotOfAnExcludedMaker) {
    struct Case {
        int sign;
        std::vector<int> excluded;
        int lines;
        double free;
    };
    for (const Case& run : {Case{1, {}, 1, 100}, Case{-1, {basics.manufacturer}, 0, 100}, Case{-1, {}, 1, 95}}) {
        EXPECT_EQ(AdjustCountForOrders(company, {order.no}, run.sign, run.excluded), run.lines);
        EXPECT_EQ(Free(), run.free);
    }
    const Records adjustments = company.All(StockAdjust);
    // Three runs leave two adjustments: the run whose only line was excluded writes none.
    EXPECT_EQ(adjustments.Count(), 2);
    EXPECT_EQ(adjustments.Get(StockAdjust.Comments), "Stock Take Order Adjustment");
}

// The same 20 means two things. As holdings it includes the 5 on hold, giving 15 free and a ledger
// row of 20; as available stock it excludes them, giving 20 free and a row of 20 + 5 = 25.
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
    // Both counts fall at 0:00 of today and so share a key; the second must overwrite the first
    // instead of adding a row.
    EXPECT_EQ(company.Range(StockLedger, {slate, "A1", Today()}).Count(), 1) << "the opening row lies on another day";
    // An unknown shade is reported by the return value, not by an exception, so a caller has to
    // look at the result.
    EXPECT_FALSE(CountShade(company, {slate, "ZZ"}, 20, CountMode::Available, Today()));
}

// The sale and the count carry the same time, 10:00. The sale must keep its row and be taken off
// after the count: 25 - 3 - 5 = 17. Had the count replaced the sale or come after it, 20 would be
// free.
TEST_F(CountTest, ACountAtTheMomentOfAnotherMovementGoesBeforeItAndReplacesNothing) {
    UpdateShadeQty(company, shade, {.inStock = -3}, kNoLocation, 0);
    UpdateStockLedger(company, shade, {.type = "Sales", .qty = -3, .time = Time(10, 0)});
    // The counted quantity is given in two parts, 20 free and 5 on hold, which together make the
    // 25 of the count.
    WriteStockTakeRow(company, shade, DateTime(Today(), Time(10, 0)), 20, 5);
    FixShadeQty(company, shade, kNoLocation);
    EXPECT_EQ(company.Find(StockLedger, {slate, "A1", Today(), Time(10, 0)}).Get(StockLedger.TransType), "Sales");
    EXPECT_EQ(Free(), 17) << "25 counted, less the 3 sold, less the 5 on hold";
}

// A count without a time stands at 0:00, so a sale at 10:00 still comes off it even though it was
// entered first: 20 + 5 = 25 at midnight, 25 - 3 = 22 after the sale, and 22 - 5 = 17 free.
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
    // Two inputs are refused with a UserError: an empty list of locations, and a list with a null
    // date. The second names a real location with a quantity of 1, so the date alone is the
    // reason.
    EXPECT_THROW(CountShadeLocations(company, shade, {}, CountMode::Holdings, Today()), UserError);
    EXPECT_THROW(CountShadeLocations(company, shade, {{basics.warehouse, basics.bay, basics.location, 1}},
                                     CountMode::Holdings, Date()),
                 UserError);
    EXPECT_EQ(QtyInAllLocations(company, shade), 100) << "a refused count changes nothing";

    const int third = AddLocation(company, basics.bay, "A3");
    // The three cases differ: A1 goes from 60 to an explicit 0, the other location from 40 to 30,
    // and the third, which held none of the shade, gets 10. The sum is 0 + 30 + 10 = 40, of which
    // 40 - 5 = 35 are free.
    CountShadeLocations(company, shade,
                        {{basics.warehouse, basics.bay, basics.location, 0},
                         {basics.warehouse, basics.bay, basics.otherLocation, 30},
                         {basics.warehouse, basics.bay, third, 10}},
                        CountMode::Holdings, Today());
    // A zero is a real count, unlike a location left uncounted: after it, the shade no longer
    // passes the check at that location.
    EXPECT_FALSE(CheckShadeLocationOK(company, shade, basics.location));
    EXPECT_EQ(GetShadeLocationQty(company, shade, third), 10);
    EXPECT_EQ(Free(), 35);
    EXPECT_EQ(CountRow(), std::pair(40.0, 40.0));
}

TEST_F(CountTest, ABayIsCountedThroughItsWindowAndTheShadesLocationsAndLedgerAgree) {
    company.ChangeSettings(System, {{System.UseWarehouse, true}});
    UpdateShadeLocationQty(company, shade, basics.location, 60);
    UpdateShadeLocationQty(company, shade, basics.otherLocation, 40);
    const int yard = AddBay(company, basics.warehouse, "Yard");
    const int pallets = AddLocation(company, yard, "Y1");
    const int onyx = AddItem(company, {.description = "Onyx", .shades = {}});
    // Lies in the Yard only, so neither loading nor finalising Bay A may reach it; its 12 are
    // checked at the end.
    AddShade(company, onyx, {"B7", 12, pallets});

    // No item has this maker, so the first load must come out empty. The apostrophe in the name
    // also shows that the filter copes with a quote in its value.
    AddListCode(company, CodeKind::Manufacturer, "O'Brien Tiles");
    Run("fStockTakeLoc").Click("bOptions").Fill("eManCode", "O'Brien Tiles").Fill("eBay", "Bay A");
    EXPECT_FALSE(user.Visible("eManCode")) << "loading hides the options";
    EXPECT_TRUE(user.Cells("gLoc", "Location").isEmpty());
    user.Click("bPrint");
    // The filter is cleared and F5 loads the bay again, this time with both of its locations.
    user.Click("bOptions").Type("eManCode", "").Click("bHide").Press(Qt::Key_F5);
    EXPECT_THAT(user.Cells("gLoc", "Location"), ElementsAre("A1", "A2"));
    // Counts of 58 and 40 against 60 and 40 leave a variance of -2.00 at A1 and a new total of 98.
    user.TypeCell("gLoc", "Count", "58").Press(Qt::Key_Down).TypeCell("gLoc", "Count", "40").Press(Qt::Key_Up);
    user.Screenshot("count_bay").Click("bPrint").Click("bVariance");
    ASSERT_EQ(printers.jobs.size(), 3);
    EXPECT_THAT(printers.jobs[0].Text(), Shows("Filter : Manufacturer - O'Brien Tiles"));
    EXPECT_THAT(printers.jobs[1].Text(),
                Shows("Filter : None", "Stock Take For Bay \"Bay A\"", "Location : A1", "Boxes", "Slate"));
    EXPECT_THAT(printers.jobs[2].Text(),
                Shows("Location : A1", "Manufacturer : Terra Ceramics", "-2.00", "Totals:", "Report Totals:"));
    // The pattern wants white space straight after "Total", so "Totals:" and "Report Totals:" do
    // not match it; only a separate total line for a manufacturer would.
    EXPECT_THAT(printers.jobs[2].Text(), testing::Not(testing::ContainsRegex("(^|\\s)Total\\s")))
        << "a manufacturer only heads its rows";
    user.Click("bFinalise").Type("eTime", "2:30 pm").Screenshot("count_bay_time").Click("bYes");

    EXPECT_EQ(CountRow(Time(14, 30)), std::pair(98.0, 98.0)) << "the ledger row is at the time confirmed";
    EXPECT_EQ(GetShadeLocationQty(company, shade, basics.location), 58);
    EXPECT_EQ(Free(), 93) << "98 counted, 5 of them held for Acme";
    EXPECT_EQ(LedgerBalance(company, shade), 98);
    EXPECT_EQ(company.Lookup(Shades.InStock, {onyx, "B7"}), 12) << "another bay's shade is not touched";
    EXPECT_FALSE(company.All(StockTakeBay));
    EXPECT_TRUE(user.Cells("gLoc", "Location").isEmpty());
}

// Slate's shade A1 lies 60 at A1 of Bay A and 40 at Y1 of the Yard, and both bays have a stock take.
class BayCountTest : public CountTest {
protected:
    // The members declared below are initialised before this body runs, so yard and pallets exist
    // when it uses them. Each of the two stock takes then gets a row for A1 and one for Y1, four
    // rows in all.
    BayCountTest() {
        company.ChangeSettings(System, {{System.UseWarehouse, true}});
        UpdateShadeLocationQty(company, shade, basics.location, 60);
        UpdateShadeLocationQty(company, shade, pallets, 40);
        for (const int bay : {basics.bay, yard})
            BuildBayCount(company, bay, {.date = Today(), .countAsHeld = true, .unit = unit});
    }

    // The row of `bay`'s stock take for the shade at `location`.
    Records Row(int bay, int location) {
        // The location's own bay is looked up because it can differ from the bay of the stock
        // take. Row(yard, basics.location) finds Bay A's location within the Yard's stock take.
        const WarehouseBay where = GetWarehouseBay(company, location);
        return company.Find(StockTakeBay, {bay, slate, "A1", where.warehouseId, where.bayId, location});
    }

    static QString unit(const Records& item) { return item.Get(Stock.Unit); }
    // Has to be declared before pallets: members are initialised in order of declaration, and
    // pallets passes yard to AddLocation.
    const int yard = AddBay(company, basics.warehouse, "Yard");
    const int pallets = AddLocation(company, yard, "Y1");
};

// Each pass starts its bar at the number of rows it goes over and ends on it: loading reads bay A's one location and
// then its one shade; finalising writes the two rows of the stock take (Y1 of the yard too) and then the shade.
TEST_F(BayCountTest, EachPassReportsItsRowsFromStartToEnd) {
    std::vector<std::string> steps;
    // A step is kept as "pass:done/total", so "1:2/2" is the first pass with both of its rows
    // done.
    const BayCountProgress record = [&steps](int pass, int done, int total) {
        steps.push_back(QString("%1:%2/%3").arg(pass).arg(done).arg(total).toStdString());
    };
    // Bay A already has a stock take from the fixture. The finalising below still goes over two
    // rows, so building again replaces the earlier rows and does not add to them.
    BuildBayCount(company, basics.bay, {.date = Today(), .countAsHeld = true, .unit = unit, .progress = record});
    EXPECT_THAT(steps, ElementsAre("1:0/1", "1:1/1", "2:0/1", "2:1/1"));
    steps.clear();
    FinaliseBayCount(company, basics.bay, CountMode::Holdings, Time(11, 0), record);
    EXPECT_THAT(steps, ElementsAre("1:0/2", "1:1/2", "1:2/2", "2:0/1", "2:1/1"));
}

// A count belongs to a location, not to one bay's stock take: 35 typed for Y1 in the Yard's stock
// take must also appear in Bay A's, and 55 typed for A1 in both. Finalising the Yard then writes
// both locations, 55 + 35 = 90 in the ledger and 90 - 5 = 85 free.
TEST_F(BayCountTest, ACountTypedInOneStockTakeCountsInEveryOneThatHasTheLocation) {
    Run("fStockTakeLoc").Fill("eBay", "Yard");
    user.Answer("A stock take for this bay has been started. Use the data already loaded ?", Yes);
    EXPECT_THAT(user.Cells("gLoc", "Location"), ElementsAre("Y1"));
    user.TypeCell("gLoc", "Count", "35").Choose("pcStockTake", "Product StockTake");
    EXPECT_EQ(user.Text("lProduct"), QString("%1 : A1").arg(slate));
    EXPECT_EQ(user.Text("lDescription"), "Slate");
    EXPECT_THAT(user.Cells("gProduct", "Location"), ElementsAre("A1", "Y1")) << "the other bay's location too";
    // Finalising is not offered on the product page, so the test goes back to the bay page before
    // it clicks the button.
    EXPECT_FALSE(user.Enabled("bFinalise"));
    EXPECT_EQ(Row(basics.bay, pallets).Get(StockTakeBay.NewCount), 35) << "Bay A's stock take has Y1 too";
    EXPECT_TRUE(company.Setting(System.StockTakeStarted));
    user.Screenshot("count_bay_product");

    // With the date to follow the count, a count typed changes the date counted, unless the user gave one.
    user.Click("bOptions")
        .Check("cbUpdateDate")
        .Screenshot("count_bay_options")
        .Click("bHide")
        .Type("eDate", "10/03/2024");
    user.TypeCell("gProduct", "Count", "50").Press(Qt::Key_Up);
    EXPECT_EQ(Row(yard, basics.location).Get(StockTakeBay.DateCounted), Date(2024, 3, 10));
    // The date is typed before the count on purpose: the count of 55 that follows must leave 12
    // March alone and not bring back the 10 March of eDate.
    user.TypeCell("gProduct", "Date Counted", "12/03/2024").TypeCell("gProduct", "Count", "55").Press(Qt::Key_Down);
    EXPECT_EQ(Row(yard, basics.location).Get(StockTakeBay.DateCounted), Date(2024, 3, 12));
    EXPECT_EQ(Row(basics.bay, basics.location).Get(StockTakeBay.NewCount), 55);

    user.Choose("pcStockTake", "Bay StockTake").Click("bFinalise").Type("eTime", "9:00 am").Click("bYes");
    EXPECT_EQ(GetShadeLocationQty(company, shade, basics.location), 55);
    EXPECT_EQ(GetShadeLocationQty(company, shade, pallets), 35);
    EXPECT_EQ(CountRow(Time(9, 0)).first, 0) << "the date counted of the shade's first row, 12 March, has it";
    EXPECT_EQ(company.Find(StockLedger, {slate, "A1", Date(2024, 3, 12), Time(9, 0)}).Get(StockLedger.Qty), 90);
    EXPECT_EQ(Free(), 85);
    // Finalising closes only the Yard's stock take. Bay A's rows outlive it, although the
    // quantities of the same two locations have been written.
    EXPECT_TRUE(Row(basics.bay, pallets)) << "Bay A's stock take goes on";
    CancelBayCount(company, basics.bay);
}

TEST_F(BayCountTest, AStartedStockTakeKeepsOthersOutAndTheZZZBayAsksFirst) {
    // With this setting on and two stock takes open, a third bay is refused. The second message
    // lists the open ones by bay number.
    company.ChangeSettings(System, {{System.StockTakeStarted, true}});
    const int kitchen = AddBay(company, basics.warehouse, "Kitchen");
    AddLocation(company, kitchen, "K1");
    Run("fStockTakeLoc").Fill("eBay", "Kitchen");
    user.Dismiss(
        "One or more stocktakes have already been started. You need to finalise all stocktakes before "
        "starting more.");
    user.Dismiss(QString("Currently open stocktakes are : \r\n%1\r\n%2\r\n").arg(basics.bay).arg(yard));
    EXPECT_FALSE(company.Exists(StockTakeBay.iTheBays, {kitchen, kitchen}));

    // The setting has to be off again, or the ZZZ bay could meet the same refusal before its own
    // question.
    company.ChangeSettings(System, {{System.StockTakeStarted, false}});
    AddBay(company, basics.warehouse, "ZZZ");
    user.Fill("eBay", "ZZZ")
        .Answer(
            "It is not recommended choosing the 'ZZZ' bay without a manufacturer filter. It could take a long time "
            "displaying the information.\r\nDo you want to continue ?",
            No);
    EXPECT_EQ(user.Text("eBay"), "");
    user.Click("bCancel");
    // Stands in for the bay search window and picks the kitchen at once. F5 reaches it because
    // answering No has left eBay empty.
    registry.Add(Windows::BaySearch, [&](Office&, const Nothing&) { return std::optional(kitchen); });
    user.Press(Qt::Key_F5);
    EXPECT_EQ(user.Text("eBay"), "Kitchen") << "without a bay, the search chooses one";
    for (const int bay : {basics.bay, yard, kitchen})
        CancelBayCount(company, bay);
}

TEST_F(BayCountTest, GoingOnWithAStockTakeTakesBackTheFiltersItWasBuiltWith) {
    // Builds the Yard's stock take again, now with a manufacturer and the date option. The window
    // is opened only afterwards, so what it shows for them must come from the stored stock take.
    BuildBayCount(company, yard, {.date = Today(), .manCodeId = basics.manufacturer, .updateDate = true, .unit = unit});
    Run("fStockTakeLoc").Fill("eBay", "Yard");
    user.Answer("A stock take for this bay has been started. Use the data already loaded ?", Yes);
    user.Click("bOptions");
    EXPECT_EQ(user.Text("eManCode"), "Terra Ceramics");
    EXPECT_TRUE(user.Checked("cbUpdateDate"));
    for (const int bay : {basics.bay, yard})
        CancelBayCount(company, bay);
}

TEST_F(BayCountTest, AnAddedLocationIsCountedAndTheSameOneTwiceIsRefused) {
    const int third = AddLocation(company, basics.bay, "A3");
    // Replaces the location search and returns A3 on both additions, which is what makes the
    // second one a duplicate. It also checks that the search is limited to the bay chosen.
    registry.Add(Windows::WarehouseLocationSearch, [&](Office&, const LocationSearchArgs& args) {
        EXPECT_EQ(args.bayId, basics.bay);
        return std::optional(third);
    });
    Run("fStockTakeLoc").Click("bAdd").Dismiss("Please choose a bay before adding stock items.");
    user.Fill("eBay", "Bay A").Answer("A stock take for this bay has been started. Use the data already loaded ?", Yes);
    user.Click("bAdd").Keys("Slate").Press(Qt::Key_Return).Press(Qt::Key_Return);  // the item, then its shade
    EXPECT_THAT(user.Cells("gLoc", "Location"), ElementsAre("A1", "A3"));
    EXPECT_EQ(user.Cell("gLoc", "Location"), "A3");
    user.Click("bAdd")
        .Keys("Slate")
        .Press(Qt::Key_Return)
        .Press(Qt::Key_Return)
        .Dismiss("This stock item and shade are in the stock take at that location already.");
    // Only A3 gets a count. A1 and the Yard's Y1 keep their 60 and 40, so the ledger comes to 60 +
    // 40 + 5 = 105.
    user.TypeCell("gLoc", "Count", "5").Press(Qt::Key_Up).Click("bFinalise").Click("bYes");
    EXPECT_EQ(GetShadeLocationQty(company, shade, third), 5);
    EXPECT_EQ(GetShadeLocationQty(company, shade, basics.location), 60);
    EXPECT_EQ(LedgerBalance(company, shade), 105);
    CancelBayCount(company, yard);
}

TEST_F(CountTest, AProductIsCountedLocationByLocationThroughItsWindow) {
    company.ChangeSettings(System, {{System.UseWarehouse, true}});
    UpdateShadeLocationQty(company, shade, basics.location, 60);
    UpdateShadeLocationQty(company, shade, basics.otherLocation, 40);
    Run("fStockTakeProd").Click("bFinalise").Dismiss("Please choose a product before finalising.");
    user.Fill("eProduct", "Slate").Press(Qt::Key_F5);
    EXPECT_EQ(user.Text("eShade"), "A1");
    EXPECT_THAT(user.Cells("gProduct", "Location"), ElementsAre("A1", "A2"));
    user.TypeCell("gProduct", "Count", "55").Press(Qt::Key_Down).TypeCell("gProduct", "Count", "40");
    user.Screenshot("count_product").Click("bFinalise").Answer("Finalise the stocktake of this product ?", Yes);

    EXPECT_EQ(GetShadeLocationQty(company, shade, basics.location), 55);
    EXPECT_EQ(Free(), 90);
    // 55 + 40 = 95, with 95 - 5 = 90 free. This window asks for no time, and its count stands at
    // 0:00.
    EXPECT_EQ(CountRow(), std::pair(95.0, 95.0));
    EXPECT_TRUE(user.Cells("gProduct", "Location").isEmpty());
}

// Counting 10 and 30 as available stock gives 40 free, and the 5 on hold must still lie somewhere.
// They are added to the last row, 30 + 5 = 35, so that the locations sum to the ledger's 10 + 35 =
// 45.
TEST_F(CountTest, AProductCountOfWhatIsFreeLeavesWhatIsHeldAtTheLastLocationCounted) {
    company.ChangeSettings(System, {{System.UseWarehouse, true}});
    UpdateShadeLocationQty(company, shade, basics.location, 60);
    UpdateShadeLocationQty(company, shade, basics.otherLocation, 40);
    Run("fStockTakeProd").Fill("eProduct", "Slate").Click("bOptions");
    user.Choose("rgCounted", "Total Available Stock").Choose("rgUnit", "All Counted As Pieces");
    user.Screenshot("count_product_options").Press(Qt::Key_F5);
    EXPECT_FALSE(user.Visible("rgUnit")) << "loading hides the options";
    EXPECT_THAT(user.Cells("gProduct", "Unit"), ElementsAre("P", "P"));
    // A change of unit shows in the grid after loading again, hence the second F5.
    user.Click("bOptions").Choose("rgUnit", "Stock Item Default").Click("bHide").Press(Qt::Key_F5);
    EXPECT_THAT(user.Cells("gProduct", "Unit"), ElementsAre("M", "M"));
    user.TypeCell("gProduct", "Count", "10").Press(Qt::Key_Down).TypeCell("gProduct", "Count", "30");
    user.Click("bFinalise").Answer("Finalise the stocktake of this product ?", Yes);

    EXPECT_EQ(Free(), 40);
    EXPECT_EQ(CountRow(), std::pair(45.0, 45.0));
    EXPECT_EQ(GetShadeLocationQty(company, shade, basics.location), 10);
    EXPECT_EQ(GetShadeLocationQty(company, shade, basics.otherLocation), 35) << "the 5 on hold go to the last row";
}

TEST_F(CountTest, ShadesAreCountedInTurnAndAManufacturerNamedOBrienFiltersAsAValue) {
    const int brien = AddListCode(company, CodeKind::Manufacturer, "O'Brien Tiles");
    // Kept so that the clock can be put back before the window opens; the date checks below depend
    // on today being the usual day.
    const DateTime now = Now();
    clock.Set(now.DatePart().AddDays(-1));  // its opening stock is not of the day counted
    const int onyx = AddItem(company, {.description = "Onyx", .more = {{Stock.ManCodeId, brien}}});
    clock.Set(now);
    Run("fStockTake").Fill("eManCode", "O'Brien Tiles");
    EXPECT_EQ(user.Text("lProduct"), QString("%1  Onyx").arg(onyx));
    // A date after today is refused, and the field falls back to the date it had.
    user.Type("eDate", "16/03/2024").Press(Qt::Key_Tab).Dismiss("The date chosen cannot be greater than today");
    EXPECT_EQ(user.Text("eDate"), "15/03/2024");
    user.Type("eQty", "80").Press(Qt::Key_Return);
    EXPECT_EQ(company.Lookup(Shades.InStock, {onyx, "A1"}), 80);

    user.Type("eManCode", "").Press(Qt::Key_Tab);
    EXPECT_EQ(user.Focused(), "eStockCode") << "Tab goes on to the next filter";
    EXPECT_EQ(user.Text("eQty"), "80.00") << "it starts with what the shade holds";
    user.Focus("eQty").Press(Qt::Key_Return).Screenshot("count_shades");
    EXPECT_EQ(user.Text("lProduct"), QString("%1  Slate").arg(slate)) << "Terra Ceramics sorts after O'Brien Tiles";
    user.Click("bNext");
    EXPECT_EQ(CountRow(), std::pair(95.0, 95.0)) << "Next counts a shade whose count was left as it stood";
    // The window stays on Slate, the last shade, after Next, so a further count can be typed. It
    // replaces the 95 just written for the same day.
    user.Type("eQty", "20").Press(Qt::Key_Return);  // on the last row too
    EXPECT_EQ(Free(), 15) << "20 counted, 5 of them held for Acme";
    EXPECT_EQ(CountRow(), std::pair(20.0, 20.0));
}

// The choice not to be shown the explanation is kept for each way of counting separately. Ticking
// it for available stock leaves the one for holdings to appear, and the info button ignores it.
TEST_F(CountTest, ChoosingAWayOfCountingExplainsItUntilTheUserAsksNotTo) {
    Run("fStockTake").Choose("rgCounted", "Total Available Stock");
    EXPECT_EQ(user.Title(), "Kovra Zandor Information");
    EXPECT_TRUE(user.Text("cbHelp").startsWith("Do not automatically display"));
    user.Check("cbHelp").Click("bClose").Choose("rgCounted", "Total Stock Holdings");
    EXPECT_EQ(user.Title(), "Kovra Zandor Information") << "the other way has its own explanation";
    user.Click("bClose").Choose("rgCounted", "Total Available Stock");
    EXPECT_EQ(user.Title(), "Stock Take Maintenance");
    user.Click("sbInfo");
    EXPECT_EQ(user.Title(), "Kovra Zandor Information") << "the button explains it whenever asked";
    user.Click("bClose");
}

TEST_F(CountTest, AVarianceBeyondTheMinimumsIsListedAndACorrectionReachesTheShade) {
    EXPECT_TRUE(CountShade(company, shade, 20, CountMode::Holdings, Today()));
    struct Case {
        const char* qty;
        const char* value;
        bool shown;
    };
    Run("fStockTakeVar");
    EXPECT_FALSE(user.Visible("bBack"));
    // Counting 20 where 100 stood is a variance of 80. It must exceed a minimum, not merely reach
    // it: 80 is listed against 79 but not against 80. Exceeding either minimum is enough, as the
    // last case is listed for its value alone.
    for (const Case& minimums : {Case{"79", "2000", true}, Case{"80", "2000", false}, Case{"80", "1599", true}}) {
        if (user.Visible("bBack"))
            user.Click("bBack");
        user.Type("eQty", minimums.qty).Type("eValue", minimums.value).Click("bNext");
        EXPECT_FALSE(user.Visible("bNext")) << "the grid has its own page";
        EXPECT_EQ(user.Cells("gVar", "Old Qty"), minimums.shown ? QStringList{"100.00"} : QStringList{})
            << minimums.qty << ' ' << minimums.value;
    }
    user.Screenshot("count_variances");
    // The correction replaces the counted quantity instead of adding to it: the ledger row goes
    // from 20 to 30, and 30 - 5 = 25 are free.
    user.TypeCell("gVar", "New Qty", "30").Press(Qt::Key_Return);
    EXPECT_EQ(CountRow(), std::pair(30.0, 30.0));
    EXPECT_EQ(Free(), 25);
}

TEST_F(CountTest, TheOrdersAdjustmentWizardAsksForAChoiceAndAnOrderAndAddsBackWhatItHolds) {
    Run("fStockTakeOrderAdj").Click("bNext").Click("bNext").Dismiss("Please choose an option.");
    user.Click("rb1").Click("bNext").Click("bNext").Click("bNext").Dismiss("Please choose at least one order.");
    user.ClickCell("lbOrders", 0, "Include").Screenshot("count_order_adjustment").Click("bNext");
    user.Click("bProcess").Answer("Process the chosen orders ?", Yes);
    EXPECT_EQ(Free(), 100);
    EXPECT_EQ(company.All(StockAdjust).Get(StockAdjust.Qty), 5);
    // Nothing marks an order as already adjusted, so the same 5 are added once more: 95, then 100,
    // then 105.
    user.Click("bProcess").Answer("Process the chosen orders ?", Yes);
    EXPECT_EQ(Free(), 105) << "each run adjusts again";
    EXPECT_EQ(user.Text("lOrderNo"), "");
    user.Screenshot("count_order_adjustment_process");

    user.Click("bRestart").Answer("Cancel this stock take adjustment ?", No);
    EXPECT_TRUE(user.Visible("bProcess"));
    user.Click("bRestart").Answer("Cancel this stock take adjustment ?", Yes);
    EXPECT_FALSE(user.Visible("bBack")) << "back on the first page";
    // Restarting also forgets the option chosen before, as the wizard asks for one again at the
    // same step.
    user.Click("bNext").Click("bNext").Dismiss("Please choose an option.");
}

TEST_F(CountTest, ABigBaysSheetsRunOverPagesWithTheirHeadings) {
    company.ChangeSettings(System, {{System.UseWarehouse, true}});
    // 44 locations of 2 and one of 12 make 88 + 12 = 100, so the locations agree with the shade.
    // The numbers are padded to two digits, R01 to R45.
    for (int n = 1; n <= 45; ++n)
        UpdateShadeLocationQty(company, shade,
                               AddLocation(company, basics.bay, QString("R%1").arg(n, 2, 10, QChar('0'))),
                               n < 45 ? 2 : 12);  // 100 in all, as the shade holds
    const auto unit = [](const Records& item) { return item.Get(Stock.Unit); };
    BuildBayCount(company, basics.bay, {.date = Today(), .unit = unit});
    for (const BaySheet sheet : {BaySheet::Count, BaySheet::Variance})
        user.Do([&] { PrintBaySheet(company, sheet, SheetAction::Print, basics.bay, "Filter : None"); });
    ASSERT_EQ(printers.jobs.size(), 2);
    for (const FakePrinters::Job& job : printers.jobs) {
        const Printout printout(job.document);
        ASSERT_GT(printout.PageCount(), 1);
        // Page 2 is read because it shows whether the headings are repeated; page 1 has them in
        // any case.
        EXPECT_THAT(printout.Text(2), Shows("Stock Take For Bay", "Product", "Location : R"));
    }
    company.Range(StockTakeBay, {basics.bay}).DeleteAll();
}

// A sheet's preview offers to export where the documents' PDF files go.
TEST_F(CountTest, ASheetIsExportedIntoThePdfFolder) {
    company.ChangeSettings(System, {{System.UseWarehouse, true}});
    UpdateShadeLocationQty(company, shade, basics.location, 100);
    const auto unit = [](const Records& item) { return item.Get(Stock.Unit); };
    BuildBayCount(company, basics.bay, {.date = Today(), .unit = unit});
    const QString pdfFolder = JoinPath(company.Folder(), "OutputFiles");
    Options::PdfFolder.Set(pdfFolder);
    user.Do([&] { PrintBaySheet(company, BaySheet::Variance, SheetAction::Preview, basics.bay, "Filter : None"); });
    user.Command("PDF Document...");
    // Has to be an ASSERT, since the next line dereferences the path request.
    ASSERT_TRUE(user.PathAsked());
    EXPECT_EQ(QFileInfo(user.PathAsked()->start).path(), pdfFolder);
    // Answers the file dialog without a path, so nothing is exported, and then closes the preview.
    user.AnswerPath(std::nullopt).CloseBox();
    company.Range(StockTakeBay, {basics.bay}).DeleteAll();
}

}  // namespace
}  // namespace kovra
