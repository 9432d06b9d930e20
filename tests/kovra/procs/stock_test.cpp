/*
 * Tests the rules for stock items and their shades: converting between units, order totals,
 * lookups, creating and removing shades, average cost, and whether an item is still in use. Most
 * tests start from one item with two shades and one customer, and read back the rows that a call
 * wrote as well as its answer. Some steps change that shared item or the settings, so their order
 * within a test matters.
 */
#include "kovra/procs/in_use.h"
#include "kovra/procs/stock/costs.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "tests/support/company/company_fixture.h"

namespace kovra {
namespace {

class StockRules : public testing_support::CompanyTest {
protected:
    const int slate = AddItem(company, {.description = "Slate",
                                        .shades = {{"A1", 100}, {"B2", 100}},
                                        .more = {{Stock.PConv, 5.5}, {Stock.QtyInBox, 8}, {Stock.BarCode, "sl1"}}});
    const int acme = AddCustomer(company, "Acme");
};

TEST_F(StockRules, QuantitiesConvertBetweenUnitsBothWays) {
    const int border = AddItem(company, {.description = "Border", .unit = "P", .more = {{Stock.MConv, 0.25}}});
    company.Find(Shades, {slate, "B2"}).Update({{Shades.QtyInBox, 11}});
    // Slate has 5.5 pieces to the metre and 8 to the box, so 3 boxes of A1 are 3 * 8 / 5.5 = 4.36,
    // while B2's own 11 to the box makes 6. Border is kept in pieces of 0.25 m, so 3 m are 12. A
    // text item and an unknown unit give the quantity back unchanged.
    const struct {
        ShadeKey shade;
        const char* unit;
        double qty;
        double defQty;
    } cases[] = {{{slate, "A1"}, "P", 11, 2},    {{slate, "A1"}, "M", 2.5, 2.5}, {{slate, "A1"}, "B", 3, 4.36},
                 {{slate, "A1"}, "L", 1, 58.18}, {{slate, "B2"}, "B", 3, 6},     {{border, "A1"}, "M", 3, 12},
                 {{border, "A1"}, "B", 3, 12},   {{kTextItem, ""}, "M", 7, 7},   {{slate, "A1"}, "X", 7, 7}};
    for (const auto& [shade, unit, qty, defQty] : cases) {
        EXPECT_EQ(DefaultQty(company, shade, unit, qty), defQty) << qty << unit;
        // The way back has to round too: 4.36 * 5.5 / 8 is 2.9975, and 3 is expected.
        EXPECT_EQ(ConvertDefaultQty(company, shade, unit, defQty), qty) << qty << unit;
    }
}

TEST_F(StockRules, AMissingFactorGivesNothingAndMarksTheTotals) {
    const int loose = AddItem(company, {.description = "Loose", .more = {{Stock.PConv, 0.0}, {Stock.QtyInBox, 0}}});
    EXPECT_EQ(DefaultQty(company, {loose, "A1"}, "B", 3), 0);
    EXPECT_EQ(ConvertDefaultQty(company, {loose, "A1"}, "B", 3), 0);
    EXPECT_EQ(ValidUnits(company, loose), "M");
    EXPECT_EQ(ValidUnits(company, slate), "MPBL");

    const TranKey order = AddOrder(company, acme, {{slate, 3}, {loose, 1}});
    const OrderTotals totals = GetOrderTotals(company, order);
    // Slate's 3 * 5.5 = 16.5 pieces are rounded up to 17, and the star marks that the loose item
    // could not be counted. Metres need no factor here, so 3 + 1 carries no star.
    EXPECT_EQ(totals.pieces, "*17.00");
    EXPECT_EQ(totals.metres, "4.00");
    EXPECT_EQ(totals.weight, "*42.50");
    // Here the star follows the figure, where the order totals put it in front.
    EXPECT_EQ(TransactionWeight(company, order.no), "42.50*");
}

TEST(ProductSize, FollowsTheMeasure) {
    EXPECT_EQ(ProductSize("Area", 300, 600, 0), "300 x 600");
    EXPECT_EQ(ProductSize("Area", 300, 600, 9.5), "300 x 600 x 9.5");
    // A half rounds up, and a size of one dimension ignores the others.
    EXPECT_EQ(ProductSize("Length - mm", 12.5, 0, 0), "13 mm");
    EXPECT_EQ(ProductSize("Weight - kg", 20, 0, 0), "20.00 kg");
    EXPECT_EQ(ProductSize("Each", 1, 0, 0), "");
}

TEST_F(StockRules, ItemsAreFoundAndTheirStatusTold) {
    EXPECT_EQ(GetProductFromBarCode(company, "sl1").stockId, slate);
    // Bar codes match by exact case, descriptions in any case. The id given to
    // StockDescriptionExists is the item left out of the search, and 0 leaves out none.
    EXPECT_EQ(GetProductFromBarCode(company, "SL1").stockId, 0);
    EXPECT_FALSE(StockDescriptionExists(company, "Slate", slate));
    EXPECT_TRUE(StockDescriptionExists(company, "SLATE", 0));
    EXPECT_EQ(GetDefaultShade(company, slate), "");
    company.Find(Stock, {slate}).Update({{Stock.Unavailable, true}, {Stock.DateDiscontinued, Today()}});
    EXPECT_EQ(GetStockStatus(company, slate), StockStatus::Discontinued);
}

TEST_F(StockRules, ANewShadeGetsItsPackingAndAnOpeningRow) {
    CheckShadeExists(company, {slate, "C3"}, {.container = "MSC1", .boxWeight = 31}, {.onOrder = 12.345});
    // For a shade that exists, the packing is replaced but the quantities are not: the 99 is
    // ignored and no second ledger row is written.
    CheckShadeExists(company, {slate, "C3"}, {.container = "MSC2", .boxWeight = 32}, {.onOrder = 99});
    const Records shade = company.Find(Shades, {slate, "C3"});
    EXPECT_EQ(shade.Get(Shades.OnOrder), 12.35);
    EXPECT_EQ(shade.Get(Shades.Container), "MSC2");
    EXPECT_EQ(shade.Get(Shades.BoxWeight), 32);
    // Not given in either call, so it comes from the item.
    EXPECT_EQ(shade.Get(Shades.QtyInBox), 8);
    const Records ledger = company.Range(StockLedger, {slate, "C3"});
    EXPECT_EQ(ledger.Count(), 1);
    EXPECT_EQ(ledger.Get(StockLedger.MoveDate), Today() - 62);
}

TEST_F(StockRules, OnlyAnUntouchedDefaultShadeIsRemoved) {
    const auto survives = [&](int stockId) {
        RemoveUnusedDefaultShade(company, {stockId, "NA"});
        return VerifyShade(company, {stockId, "NA"});
    };
    const int sold = AddItem(company, {.description = "Sold", .shades = {{"A1", 5}}});
    company.Insert(Shades, {{Shades.StockId, sold}, {Shades.Shade, "NA"}});  // its one ledger row will be the sale
    AddInvoice(company, acme, {{sold, 3, "NA"}});
    EXPECT_TRUE(survives(sold));
    // An item's only shade stays, even with nothing in stock.
    EXPECT_TRUE(survives(AddItem(company, {.description = "Alone", .shades = {{"NA", 0}}})));

    // The same untouched shade is tried under both settings, and the trial that keeps it has to
    // come first.
    AddShade(company, slate, {"NA", 0});
    company.ChangeSettings(System, {{System.UseShadesAsWarehouse, true}});
    EXPECT_TRUE(survives(slate));
    company.ChangeSettings(System, {{System.UseShadesAsWarehouse, false}});
    EXPECT_FALSE(survives(slate));
    EXPECT_FALSE(company.Exists(StockLedger, {slate, "NA"}));
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(StockRules, AverageCostWeighsWhatWasHeldBefore) {
    // The stock held includes the goods just received at 7. With 20 held and 10 received, the
    // earlier 10 at 5 give (50 + 70) / 20 = 6. With 4 held, the earlier stock is -6, which counts
    // as none, so the average is 7. A negative receipt gives 0 and leaves the cost price at 5.
    const struct {
        double held;  // with the goods
        double qty;
        double average;
        double costPrice;
    } cases[] = {{20, 10, 6, 6}, {10, 10, 7, 7}, {4, 10, 7, 7}, {0, -10, 0, 5}};
    for (const auto& [held, qty, average, costPrice] : cases) {
        const int item = AddItem(company, {.description = "Tile", .cost = 5, .shades = {{"A1", held}}});
        // The call also writes the cost price and the landed cost to the item, so each case needs
        // a new one.
        EXPECT_EQ(AveragePrice(company, item, 7, qty, qty), average) << held;
        EXPECT_EQ(company.Lookup(Stock.CostPrice, {item}), costPrice) << held;
        EXPECT_EQ(company.Lookup(Stock.LandCost, {item}), 7) << held;
    }
}

TEST_F(StockRules, AnItemStaysWhileAnyShadeIsBookedOrItHasMovedLately) {
    const Date tomorrow = Today() + 1;
    EXPECT_FALSE(StockIsInUse(company, slate));
    const TranKey order = AddOrder(company, acme, {{slate, 1, "B2"}});
    EXPECT_TRUE(StockIsInUse(company, slate));
    // One booked shade holds the whole item, but not its other shades.
    EXPECT_TRUE(ShadeNotInLiveUse(company, {slate, "A1"}));
    EXPECT_FALSE(ShadeNotInLiveUse(company, {slate, "B2"}));
    EXPECT_FALSE(StockOkToArchive(company, slate, tomorrow));

    Finalise(company, order);
    // With the order invoiced, only the date decides: the last movement has to be before the day
    // given, so tomorrow passes and today does not.
    EXPECT_TRUE(StockOkToArchive(company, slate, tomorrow));
    EXPECT_FALSE(StockOkToArchive(company, slate, Today()));
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace kovra
