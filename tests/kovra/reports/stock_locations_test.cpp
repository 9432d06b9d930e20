/*
 * Checks three reports on where stock lies: shades found in several places, locations running low,
 * and the location grid. The fixture puts shade A1 of Slate in three locations, B2 and the trim in
 * one each, and sets the figures that turn metres into pieces and boxes. A1 names both a shade and
 * a location here, so the expected lines have to be read by their position. Each test narrows one
 * open report step by step.
 */
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// Slate lies in A1, A2 and the yard; trim in the yard only.
class StockLocations : public ReportTest {
protected:
    StockLocations() {
        company.ChangeSettings(System, {{System.UseWarehouse, true}});
        // At 2.5 pieces to the metre and 10 to the box, a box of Slate is 4 metres. Trim's box
        // size of 0 tests the division.
        slate = AddItem(company, {.description = "Slate",
                                  .shades = {{"A1", 12, basics.location}, {"B2", 20, basics.otherLocation}},
                                  .more = {{Stock.PConv, 2.5}, {Stock.QtyInBox, 10}}});
        AddShade(company, slate, {"A1", 4, basics.otherLocation});
        AddShade(company, slate, {"A1", 6, yardLocation});
        trim = AddItem(company, {.description = "Trim",
                                 .unit = QtyUnit::Pieces,
                                 .shades = {{"T1", 8, yardLocation}},
                                 .more = {{Stock.QtyInBox, 0}}});
    }

    const int yard = AddListCode(company, CodeKind::Warehouse, "Yard");
    const int yardLocation = AddLocation(company, AddBay(company, yard, "Bay Y"), "Y1");
    int slate = 0;
    int trim = 0;
};

TEST_F(StockLocations, AShadeInSeveralLocationsIsListedAtEach) {
    Run("frStockLocDup");
    EXPECT_THAT(
        Printed(),
        AllOf(Shows("1 A1 Slate 500 x 500 M", "Warehouse : Main Warehouse Bay : Bay A Loc : A1 Quantity : 12.00",
                    "Loc : A2 Quantity : 4.00", "Warehouse : Yard Bay : Bay Y Loc : Y1 Quantity : 6.00"),
              Lacks("B2", "Trim")));
}

TEST_F(StockLocations, ALocationWithLittleOfAShadeIsListedWhole) {
    Run("frLocQuants").Fill("eQty", "10");
    // In A2 the 4 metres of A1 make 10 pieces or 1.00 box. That is little enough to list the
    // location, and B2 comes along with its 50 pieces. Trim, with no box size, prints 0.00 boxes.
    EXPECT_THAT(Printed(),
                AllOf(Shows("Location : A2\n1 : A1 Slate 500 x 500 M 10 1.00\n1 : B2 Slate 500 x 500 M 50 5.00",
                            "Location : Y1\n1 : A1 Slate 500 x 500 M 15 1.50\n2 : T1 Trim P 8 0.00"),
                      Lacks("Location : A1")));
    user.Fill("eQty", "0").Fill("eBoxes", "3");
    // Location A1 holds 12 metres, or 30 pieces, which is exactly 3 boxes: the limit is included.
    EXPECT_THAT(Printed(), Shows("Location : A1", "1 : A1 Slate 500 x 500 M 30 3.00", "Location : A2"));
    // The location outweighs the warehouse: A2 is printed though it is not in the yard.
    user.Fill("eLocation", "A2").Fill("eWarehouse", "Yard");
    EXPECT_THAT(Printed(), AllOf(Shows("Location : A2"), Lacks("Location : A1", "Location : Y1")));
}

TEST_F(StockLocations, TheGridPrintsWhatItShows) {
    Run("frStockLocation");
    // 14.00 is the yard's total, 6 metres of Slate plus 8 pieces of Trim.
    EXPECT_THAT(Printed(), Shows("Warehouse : Main Warehouse", "Warehouse : Yard", "Total : 14.00"));
    user.Fill("eWarehouse", "Yard").Press(Qt::Key_F5);
    EXPECT_THAT(Printed(), AllOf(Shows("Bay : Bay Y", "Y1 2 Trim P T1 8.00", "Total : 14.00"), Lacks("Main")));
    user.Screenshot("stock-location");
}

}  // namespace
}  // namespace kovra
