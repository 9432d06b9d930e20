/*
 * Checks what the stock enquiries work out for one item and what their windows show to users with
 * and without certain rights. The fixture stores a customer and an item of 10 in two shades, and
 * the tests add orders, monthly sales or a location row on top. Availability and recent sales are
 * also called directly with an explicit date, so their date limits can be tried without opening a
 * window. The windows are driven by the robot, with printouts caught by fake printers.
 */
#include "fixture.h"
#include "kovra/procs/stock/stock_enquiries.h"
#include "kovra/stock/enquiries/enquiries.h"
#include "platform/core/clock.h"
#include "tests/support/paper/printout.h"

namespace kovra {
namespace {

class StockInfoTest : public StockTest {
protected:
    const int acme = AddCustomer(company, "Acme");
    const int tiles = AddItem(company, {.description = "Terracotta", .shades = {{"A1", 6}, {"B2", 4}}});
};

TEST_F(StockInfoTest, AvailabilityHoldsBackOrdersAndAddsWhatComesInBandByBand) {
    const Date today = Today();
    AddOrder(company, acme, {{tiles, 4}}, {{Tran.RequiredDate, today + 200}, {Tran.ReqExpDateIndicator, "DC"}});
    AddOrder(company, acme, {{tiles, 3}}, {{Tran.RequiredDate, today + 89}});
    AddOrder(company, acme, {{tiles, 2}}, {{Tran.RequiredDate, today + 90}});
    AddOrder(company, acme, {{tiles, 1}}, {{Tran.RequiredDate, Date()}});
    const int supplier = AddSupplier(company, "Kiln Works");
    AddPurchaseOrder(company, supplier, {{tiles, 20}}, {{Tran.RequiredDate, today + 30}, {Tran.POConfirmed, 2}});
    AddPurchaseOrder(company, supplier, {{tiles, 5}}, {{Tran.RequiredDate, today + 31}, {Tran.POConfirmed, 1}});
    AddPurchaseOrder(company, supplier, {{tiles, 7}}, {{Tran.RequiredDate, Date()}});

    // Keyed by row id, so the checks don't depend on row order. A row that is absent reads as a
    // pair of empty optionals and fails its check.
    std::map<QString, std::pair<std::optional<double>, std::optional<double>>> rows;
    for (const AvailabilityRow& row : StockAvailability(company, tiles, today))
        rows[row.rowId] = {row.quantity, row.available};
    EXPECT_EQ(rows["0001"].first, 10);
    EXPECT_EQ(rows["0003"].first, 4);
    EXPECT_EQ(rows["0004"].first, 3);
    EXPECT_EQ(rows["0005"].first, 7);
    // The 10 in stock less the 7 held back leaves 3. The purchase order of 20 raises that to 23
    // and the one of 5 to 28. The undated 7 is listed with no available figure, since it has no
    // place in the running total.
    EXPECT_EQ(rows["0007"].second, 3);
    EXPECT_EQ(rows["0007.21"], std::pair(std::optional(20.0), std::optional(23.0)));
    EXPECT_EQ(rows["0007.42"], std::pair(std::optional(5.0), std::optional(28.0)));
    EXPECT_EQ(rows["0012"], std::pair(std::optional(7.0), std::optional<double>()));
    EXPECT_EQ(rows["0011"].first, 3);
}

TEST_F(StockInfoTest, TheWindowsShowTheItemAndItsAvailability) {
    company.ChangeSettings(System, {{System.CurrMonth, 6}, {System.CurrYear, 2024}});
    company.Insert(StockSales, {{StockSales.StockId, tiles},
                                {StockSales.Year, 2023},
                                {StockSales.Month, 7},
                                {StockSales.Sales, 200.0},
                                {StockSales.Cost, 150.0},
                                {StockSales.SalesUnit, 8.0}});
    Open(Windows::StockInfo, tiles).Screenshot("stock-info");
    EXPECT_EQ(user.Text("lDescription"), "Terracotta");
    EXPECT_EQ(user.Text("gpRetail"), "60.00 %");
    EXPECT_EQ(user.Text("eMetresPerBox"), "1.00") << "four pieces to the metre, four to the box";
    user.Click("bDetails").Screenshot("stock-detail");
    // The two shades, 6 and 4, make 10. A list too short for index 6 gives an empty text, so the
    // check fails without reading out of range.
    EXPECT_EQ(user.Cells("gDetails", "Stock Available\nAt Present").value(6), "10.00");
    EXPECT_EQ(user.Press(Qt::Key_Escape).Title(), "Stock Information");
    EXPECT_NE(user.Press(Qt::Key_Escape).Title(), "Stock Information");
}

TEST_F(StockInfoTest, CostsMarginsAndSalesNeedTheirRights) {
    LogOnWithout({Rights.SeeCostPrice, Rights.SeeGrossMargin, Rights.SeeStockSales});
    Open(Windows::StockInfo, tiles);
    // The cost is blanked, while the margin and the sales tab are hidden. The retail price needs
    // none of the three rights.
    EXPECT_EQ(user.Text("eCostPrice"), "");
    EXPECT_FALSE(user.Visible("gpRetail"));
    EXPECT_FALSE(user.Find<Tabs>("pcMain").isTabVisible(1));
    EXPECT_EQ(user.Text("eRetailPrice"), "$50.00");
}

TEST_F(StockInfoTest, ShadeLocationsCountBoxesAndPrintByShade) {
    company.Insert(ShadesLoc, {{ShadesLoc.StockId, tiles},
                               {ShadesLoc.Shade, QString("A1")},
                               {ShadesLoc.LocationId, basics.location},
                               {ShadesLoc.InStock, 8.0}});
    FakePrinters printers;
    Ask(Windows::ShadeLocations, tiles).Screenshot("shade-locations");
    // At one metre to the box, 8 metres count as 8 boxes.
    EXPECT_THAT(user.Cells("gLocations", "Boxes"), testing::Contains("8.00"));
    user.Click("bPrint");
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_THAT(printers.jobs[0].Text(), testing::HasSubstr("Shade : A1"));
    user.Click("Close");
}

TEST_F(StockInfoTest, RecentSalesCountWholeCalendarMonths) {
    for (const auto& [year, month] : {std::pair{2023, 5}, {2023, 6}, {2024, 2}, {2024, 3}, {2024, 4}, {2024, 5}})
        company.Insert(StockSales, {{StockSales.StockId, tiles},
                                    {StockSales.Year, year},
                                    {StockSales.Month, month},
                                    {StockSales.Sales, 100.0},
                                    {StockSales.SalesUnit, 1.0}});
    const auto sales = [&](Date today) {
        std::vector<double> figures;
        for (const PeriodSales& period : RecentSales(company, tiles, today))
            figures.push_back(period.sales);
        return figures;
    };
    // On 20 May the first period holds May alone, the second March to May, and the last reaches
    // back to June 2023 but not May 2023.
    EXPECT_EQ(sales(Date(2024, 5, 20)), (std::vector<double>{100, 300, 400, 500}));
    // On the first of a month the periods reach one month further back: April joins May, February
    // joins the second period, and May 2023 enters the last, giving 600.
    EXPECT_EQ(sales(Date(2024, 5, 1)), (std::vector<double>{200, 400, 400, 600}));
}

}  // namespace
}  // namespace kovra
