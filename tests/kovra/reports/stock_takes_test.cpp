/*
 * Checks the sheets printed for counting stock and the report on what a count changed. The
 * variance report is read from ledger rows that Move inserts directly; the shades' own quantities
 * stay as they were. Rows of different types and dates for one shade show which of them the report
 * picks, and its date, value and quantity limits are then added one after another.
 */
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// The ledger rows that a stock take leaves, written here as it writes them.
class StockTakes : public ReportTest {
protected:
    void Move(int stockId, const QString& shade, Date day, const QString& type, double qty, double balance) {
        company.Insert(StockLedger, {{StockLedger.StockId, stockId},
                                     {StockLedger.Shade, shade},
                                     {StockLedger.MoveDate, day},
                                     {StockLedger.MoveTime, Time(12, ++minute)},
                                     {StockLedger.TransType, type},
                                     {StockLedger.Qty, qty},
                                     {StockLedger.Balance, balance}});
    }

    int minute = 0;
    const int slate = AddItem(company, {.description = "Slate", .cost = 12.5, .shades = {{"A1", 10}, {"B2", 5}}});
    const int marble =
        AddItem(company,
                {.description = "Marble", .shades = {{"M1", 4}}, .more = {{Stock.DateDiscontinued, Date(2024, 1, 1)}}});
};

TEST_F(StockTakes, CountSheetsListEveryShade) {
    company.Find(Shades, {marble, "M1"}).Update({{Shades.InStock, 0}});
    Run("frStockTake");
    // Marble is discontinued and now has no stock, and still gets a line.
    EXPECT_THAT(Printed(), Shows("Slate 500 x 500 M", "B2", "Marble"));
    // Both items are from Terra Ceramics, so it is cbHide that drops Marble.
    user.Check("cbHide").Fill("eManCode", "Terra Ceramics");
    EXPECT_THAT(Printed(), AllOf(Shows("Manufacturer : Terra Ceramics", "Slate"), Lacks("Marble")));
}

TEST_F(StockTakes, TheVarianceIsThatOfEachShadesLatestStockTake) {
    Move(slate, "A1", Date(2024, 3, 10), "StockTake", -2, 8);
    Move(slate, "A1", Date(2024, 3, 12), "Invoice", -1, 7);
    Move(slate, "B2", Date(2024, 3, 10), "StockTake", 1, 6);
    Move(slate, "B2", Date(2024, 3, 11), "StockTake", 0, 6);  // confirmed what the first found
    Move(marble, "M1", Date(2024, 2, 1), "StockTake", -1, 3);
    Run("frStockTakeVar");
    // The stock before a count is the balance less the change: 8 + 2 = 10.00, at 12.50 worth
    // $125.00. The later invoice is passed over. B2's latest count changed nothing, so its earlier
    // 1 is not reported. The total is 25 + 20.
    EXPECT_THAT(Printed(), AllOf(Shows("A1 Slate", "10.00 $125.00 8.00 $100.00 2.00 $25.00", "M1 Marble",
                                       "4.00 $80.00 3.00 $60.00 1.00 $20.00", "Total For Terra Ceramics $45.00"),
                                 Lacks("B2")));
    user.Fill("eDate", "1/3/2024");
    EXPECT_THAT(Printed(), AllOf(Shows("A1 Slate"), Lacks("Marble")));
    // A line stays while its quantity or its value is over the limit. A variance of exactly 2 and
    // $25.00 is over neither once both are set.
    user.Fill("eValue", "25");
    EXPECT_THAT(Printed(), Shows("A1 Slate"));  // the quantity is over its least
    user.Fill("eQty", "2");
    EXPECT_THAT(Printed(), Lacks("Slate"));
}

}  // namespace
}  // namespace kovra
