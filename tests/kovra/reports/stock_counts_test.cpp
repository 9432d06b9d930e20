/*
 * Checks three stock count reports, one for the whole company and two split by warehouse, on a
 * metre item and a piece item. The fixture spreads them over two main locations and one in the
 * yard, and the tests then change flags or quantities, tick boxes on the open report and print
 * again. Ticks carry over from one print to the next within a test, so the steps can't be
 * reordered.
 */
#include "kovra/procs/stock/shades.h"
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// Tiles by the metre and trim by the piece, in two warehouses.
class StockCounts : public ReportTest {
protected:
    StockCounts() {
        company.ChangeSettings(System, {{System.UseWarehouse, true}});
        // Set here and not in an initialiser, so that the warehouse setting is on before the items
        // are added. Slate ends with 6 + 4 of A1 in the main warehouse and 3 of B2 in the yard.
        tiles =
            AddItem(company, {.description = "Slate", .shades = {{"A1", 6, basics.location}, {"B2", 3, yardLocation}}});
        AddShade(company, tiles, {"A1", 4, basics.otherLocation});
        trim =
            AddItem(company, {.description = "Trim", .unit = QtyUnit::Pieces, .shades = {{"T1", 12.9, yardLocation}}});
        // Splits the 12.9 pieces into free and held without changing their sum.
        company.Find(Shades, {trim, "T1"}).Update({{Shades.InStock, 10.4}, {Shades.OnHold, 2.5}});
    }

    void Change(int stockId, const Changes& changes) { company.Find(Stock, {stockId}).Update(changes); }

    const int yard = AddListCode(company, CodeKind::Warehouse, "Yard");
    const int yardLocation = AddLocation(company, AddBay(company, yard, "Bay Y"), "Y1");
    int tiles = 0;
    int trim = 0;
};

TEST_F(StockCounts, PiecesAreWholeAndMetresHaveTwoPlaces) {
    // Slate has 10.4 + 3 = 13.40 free, 2.50 held and 15.90 in total. The same fractions in pieces
    // print as 10, 3 and 13, a half being rounded up.
    company.Find(Shades, {tiles, "A1"}).Update({{Shades.InStock, 10.4}, {Shades.OnHold, 2.5}});
    Run("frStockCount");
    EXPECT_THAT(Printed(), Shows("Slate 13.40 2.50 15.90\n2 Trim 10 3 13\n", "Totals 10 3 13 13.40 2.50 15.90"));
}

TEST_F(StockCounts, TheTicksChooseTheKindsOfItem) {
    Change(trim, {{Stock.Hide, true}});
    Change(tiles, {{Stock.Hide, true}, {Stock.Unavailable, true}});
    Run("frStockCount");
    EXPECT_THAT(Printed(), Lacks("Trim", "Slate"));
    // cbCurrent starts ticked. Adding cbUnavailable brings in Trim as well, which is hidden but
    // not unavailable.
    user.Check("cbUnavailable");
    EXPECT_THAT(Printed(), Shows("Trim", "Slate"));
    user.Check("cbDisc").Check("cbHidden");
    EXPECT_THAT(Printed(), Shows("Trim", "Slate"));  // all four: every item
    // Slate is unavailable as well as hidden, so it goes although cbHidden stays ticked.
    user.Check("cbUnavailable", false);
    EXPECT_THAT(Printed(), AllOf(Shows("Trim"), Lacks("Slate")));
    for (const char* box : {"cbCurrent", "cbDisc", "cbHidden"})
        user.Check(box, false);
    ExpectRefusal("Please choose either current, discontinued, hidden or unavailable.");
}

TEST_F(StockCounts, WarehousesAreCountedInTheOrderTicked) {
    Run("frStockCountWH");
    EXPECT_THAT(Printed(), Lacks("Slate", "Trim"));  // none ticked, and no quantity
    user.Choose("lbWarehouse", "Yard");
    EXPECT_THAT(Printed(), Shows("Unit Yard\n", "Slate M 3.00 0.00", "Trim P 12.90 0.00"));
    user.Choose("lbWarehouse", "Main Warehouse");
    // The second choice adds a column to the first, and Main Warehouse stands before Yard. The
    // yard's 15.90 is 3 metres of Slate plus 12.9 pieces of Trim.
    EXPECT_THAT(Printed(), Shows("Unit Main Warehouse Yard\n", "Slate M 10.00 3.00", "Stock Count Totals 10.00 15.90"));
}

TEST_F(StockCounts, ShadesAreSummedPerWarehouse) {
    Run("frShadeCountWH");
    EXPECT_THAT(Printed(), Lacks("Slate"));
    // An entry in this list is the warehouse's name, a tab and its code.
    user.Choose("lbWarehouse", QString("Main Warehouse\t%1").arg(basics.warehouse))
        .Choose("lbWarehouse", QString("Yard\t%1").arg(yard));
    EXPECT_THAT(Printed(), Shows("Shade : A1 Warehouse : Main Warehouse 10.00", "Shade : B2 Warehouse : Yard 3.00"));
}

}  // namespace
}  // namespace kovra
