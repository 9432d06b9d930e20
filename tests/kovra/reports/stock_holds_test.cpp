/*
 * Checks what customer orders hold, what purchase orders will bring and what was sold, on four
 * reports. The fixture places the orders through the shared helpers, while Sold writes monthly
 * sales rows directly and leaves the stock alone. Slate therefore starts each test with 100 in
 * stock, 5 + 7.5 + 1 = 13.50 held, 86.50 free and 30 on order. The tests differ in how they split
 * those figures: by branch, by month or by sales period.
 */
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// Slate is held by two branches' orders, and comes on two purchase orders. Marble has no orders.
class StockHolds : public ReportTest {
protected:
    StockHolds() {
        // The text line has no stock item, so its 30 must not show up in any quantity held.
        AddOrder(company, acme, {{slate, 5}, TextLine("Cutting", 30)}, {{Tran.RequiredDate, Date(2024, 3, 20)}});
        // 30 pieces are 7.5 square metres
        AddOrder(company, acme, {{.stockId = slate, .qty = 30, .more = {{TranDetail.Unit, QtyUnit::Pieces}}}},
                 {{Tran.RequiredDate, Date(2024, 6, 1)}});
        AddOrder(company, acme, {{slate, 1}}, {{Tran.BranchId, north}, {Tran.RequiredDate, Date(2024, 8, 1)}});
        const int quarry = AddSupplier(company, "Quarry");
        AddPurchaseOrder(company, quarry, {{slate, 20}}, {{Tran.RequiredDate, Date(2024, 5, 10)}});
        AddPurchaseOrder(company, quarry, {{slate, 10}}, {{Tran.RequiredDate, Date(2024, 4, 3)}});
    }

    void Sold(int stockId, int year, int month, double qty) {
        company.Insert(StockSales, {{StockSales.StockId, stockId},
                                    {StockSales.Year, year},
                                    {StockSales.Month, month},
                                    {StockSales.SalesUnit, qty}});
    }

    // These initialisers run before the constructor's body, which needs the ids for its orders.
    const int acme = AddCustomer(company, "Acme");
    const int north = AddBranch(company, "North");
    const int slate = AddItem(company, {.description = "Slate", .shades = {{"A1", 50}, {"B2", 50}}});
    const int marble = AddItem(company, {.description = "Marble", .shades = {{"M1", 8}}});
};

TEST_F(StockHolds, OnHoldComesFromTheShadesOrFromTheOrdersInTheItemsUnit) {
    Run("frStockOnHold");
    EXPECT_THAT(Printed(), AllOf(Shows("Slate 500 x 500 M 13.50 86.50"), Lacks("Marble")));

    Run("frStockOnHoldByBranch");
    EXPECT_THAT(Printed(), AllOf(Shows("All Branches", "Slate 500 x 500 M 13.50 86.50"), Lacks("Marble", "-99")));
    // Leaves out the 1 ordered by North: 5 + 7.5 = 12.50.
    user.Fill("eBranch", "Head Office");
    EXPECT_THAT(Printed(), Shows("Branch : \"Head Office\"", "Slate 500 x 500 M 12.50"));
}

TEST_F(StockHolds, HoldAndOrderSumsTheMonthsOfTheCustomerLedger) {
    Sold(slate, 2024, 3, 1);
    Sold(slate, 2024, 1, 2);
    Sold(slate, 2023, 10, 4);
    Sold(slate, 2023, 4, 8);
    Sold(slate, 2023, 3, 16);
    Sold(marble, 2023, 3, 16);
    Run("frHoldOrder");
    // 3.00 is the 1 of March and the 2 of January 2024; 7.00 adds the 4 of October 2023. The date
    // is the earlier of the two purchase orders', though that order was entered last.
    EXPECT_THAT(Printed(),
                AllOf(Shows("Slate M 86.50 13.50 100.00 30.00 03/04/2024 0.00 3.00 7.00"), Lacks("Marble", "-99")));
    // Brings in Marble, which has nothing held or on order; its sale in March 2023 was not enough
    // to list it.
    user.Check("cbComplete");
    EXPECT_THAT(Printed(), Shows("Marble M 8.00 0.00 8.00 0.00 0.00 0.00 0.00"));
    user.Choose("eOptions", "Negative Stocks");
    EXPECT_THAT(Printed(), Lacks("Slate", "Marble"));
    // Stock of 8 against a level of 8 shows that the limit itself counts.
    company.Find(Stock, {marble}).Update({{Stock.MinLevel, 8}});
    user.Choose("eOptions", "SOH <= Re-Order Level");
    EXPECT_THAT(Printed(), AllOf(Shows("Marble"), Lacks("Slate")));

    // The periods are checked in turn, and the refusal names the first one missing.
    user.Choose("eSales1", "5");
    ExpectRefusal("Please choose the second sales period.");
    user.Choose("eSales2", "6");
    ExpectRefusal("Please choose the third sales period.");
}

TEST_F(StockHolds, TheDetailedReportSpreadsWhatIsHeldByTheMonthRequired) {
    Run("frHoldOrderDetail");
    // After 100.00 in stock and 13.50 held come March 5, April 0, May 0, June 7.5 and the 1
    // required in August, then 86.50 free and 30 on order.
    EXPECT_THAT(Printed(), Shows("Slate M 100.00 13.50 5.00 0.00 0.00 7.50 1.00 86.50 30.00"));
    // No third period is chosen, yet this report prints where frHoldOrder refuses.
    user.Choose("eSales1", "2").Choose("eSales2", "3");
    EXPECT_THAT(Printed(), Shows("Slate"));  // the later periods count as none
}

}  // namespace
}  // namespace kovra
