/*
 * Checks the slow and fast movement report and two lists of stock adjustments. Sold and Adjust
 * write the monthly sales and adjustment rows straight into their tables, so the tests choose
 * dates, units and codes freely and the stock stays at its opening 100. The rows are placed on and
 * just beyond the ends of the ranges asked for, which shows what a limit takes in.
 */
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

class StockMovements : public ReportTest {
protected:
    void Sold(int stockId, int year, int month, double qty) {
        company.Insert(StockSales, {{StockSales.StockId, stockId},
                                    {StockSales.Year, year},
                                    {StockSales.Month, month},
                                    {StockSales.SalesUnit, qty}});
    }
    // Rows differ only in item, day, quantity, code and unit. A negative quantity takes stock
    // away, and it is counted in the unit given, not in the item's own.
    void Adjust(int stockId, Date day, double qty, int code, const QString& unit = QtyUnit::Metres) {
        company.Insert(StockAdjust, {{StockAdjust.StockId, stockId},
                                     {StockAdjust.Shade, "A1"},
                                     {StockAdjust.AdjDate, day},
                                     {StockAdjust.AdjTime, Time(9, 0)},
                                     {StockAdjust.AdjCodeId, code},
                                     {StockAdjust.Unit, unit},
                                     {StockAdjust.Qty, qty},
                                     {StockAdjust.Comments, "Counted again"}});
    }

    const int acme = AddCustomer(company, "Acme");
    const int slate = AddItem(company, {.description = "Slate", .cost = 12.5});
    const int marble = AddItem(company, {.description = "Marble"});
};

TEST_F(StockMovements, SlowAndFastCoverWholeMonths) {
    Sold(slate, 2023, 11, 4);
    Sold(slate, 2024, 2, 4);
    Sold(slate, 2024, 3, 50);
    Sold(marble, 2023, 10, 9);
    // The dates widen to whole months, the end to 29 February in a leap year. Slate then has 4 + 4
    // = 8.00, without March's 50, and a limit of 8 still lists it as slow. Marble's sale in
    // October falls outside and leaves 0.00.
    Run("frSlowFast").Fill("eFrom", "15/11/2023").Fill("eTo", "10/2/2024").Fill("eQty", "8");
    EXPECT_EQ(user.Text("eFrom"), "01/11/2023");
    EXPECT_EQ(user.Text("eTo"), "29/02/2024");
    EXPECT_THAT(Printed(), AllOf(Shows("Slow Stock Report", "1 Nov 2023 to 29 Feb 2024",
                                       "Slate 500 x 500 M 100.00 8.00 $12.50", "Marble 500 x 500 M 100.00 0.00"),
                                 Lacks("Fast")));
    // Now the quantity is a least one: Slate's 8 reaches 1 and Marble's 0 does not.
    user.Choose("rgType", "Fast Movement").Fill("eQty", "1");
    EXPECT_THAT(Printed(), AllOf(Shows("Fast Stock Report", "Slate"), Lacks("Marble")));
}

TEST_F(StockMovements, AdjustmentsAreCountedAndValuedAtTheCostOfToday) {
    const int broken = AddListCode(company, CodeKind::Adjustment, "Broken");
    Adjust(slate, Date(2024, 3, 1), 2, basics.adjustment);
    Adjust(slate, Date(2024, 3, 15), -8, broken, QtyUnit::Pieces);
    Adjust(marble, Date(2024, 2, 1), 1, broken);
    // Both end days carry a row and both count. Broken closes with 1 adjustment and the report
    // with 2; Marble's row is from February.
    Run("frSAdjustments").Fill("eFrom", "1/3/2024").Fill("eTo", "15/3/2024");
    EXPECT_EQ(user.Find<QAbstractButton>("bClose").text(), "&Closed");
    EXPECT_THAT(Printed(), AllOf(Shows("Adjustment Code : Broken", "Slate 15/03/2024 Counted again P -8.00",
                                       "No. of Adjustments : 1\nNo. of Adjustments : 2"),
                                 Lacks("Marble")));
    Run("frStockAdjList").Fill("eAdjCode", "Broken");
    EXPECT_EQ(user.Find<QAbstractButton>("bPreview").text(), "Preview");
    // At 4 pieces to the metre, -8 pieces are -2 metres, and at 12.50 that is -$25.00. Marble adds
    // 1 metre at 20, giving -$5.00. No dates are filled in, so its February row belongs here.
    EXPECT_THAT(Printed(), AllOf(Shows("Adjustment : Broken", "Slate A1", "-8.00 P -$25.00", "Marble",
                                       "Report Totals No. Of Adjustments : 2 Total Value : -$5.00"),
                                 Lacks("Correction")));
}

}  // namespace
}  // namespace kovra
