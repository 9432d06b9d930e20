/*
 * Checks the two reorder reports, one comparing free stock with an item's level and the other
 * projecting recent sales over the lead time.
 */
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

class ReOrders : public ReportTest {
protected:
    const int acme = AddCustomer(company, "Acme");
};

TEST_F(ReOrders, AnItemIsListedWhenWhatIsFreeIsUnderItsLevel) {
    const int slate =
        AddItem(company, {.description = "Slate", .shades = {{"A1", 14}}, .more = {{Stock.MinLevel, 10}}});
    AddItem(company, {.description = "Unstocked", .shades = {}, .more = {{Stock.MinLevel, 10}}});
    AddOrder(company, acme, {{slate, 5}});
    Run("frReOrder");
    EXPECT_THAT(Printed(), AllOf(Shows("Slate 500 x 500 M 0.00 10.00 9.00"), Lacks("Unstocked")));
    // InStock already allows for the order: 14 less 5 gave the 9.00 above. At 10 the item equals
    // its level, is not under it and drops out.
    company.Find(Shades, {slate, "A1"}).Update({{Shades.InStock, 10}});
    EXPECT_THAT(Printed(), Lacks("Slate"));
}

TEST_F(ReOrders, BySalesTheStockIsProjectedOverTheLeadTime) {
    const int slate = AddItem(company, {.description = "Slate",
                                        .shades = {{"A1", 174}},
                                        .more = {{Stock.MinLevel, 40}, {Stock.MaxLevel, 100}, {Stock.LeadTime, 10}}});
    AddItem(company, {.description = "Marble", .shades = {{"M1", 50}}, .more = {{Stock.MinLevel, 40}}});
    // Moved to 1 November, these 31 fall outside the past three months but inside six, giving
    // 93.00 and 124.00.
    const TranKey earlier = AddInvoice(company, acme, {{slate, 31}});
    company.Find(Tran, earlier).Update({{Tran.FinalisedDate, Date(2023, 11, 1)}});
    AddInvoice(company, acme, {{slate, 93}});
    AddPurchaseOrder(company, AddSupplier(company, "Quarry"), {{slate, 5}});

    // The 174 less 124 sold leaves 50, and 5 on purchase makes 55.00. Sales of 93 in three months
    // are about 1 a day, so ten days leave 40, and 60 more reach the maximum of 100; the slower
    // six month rate gives 57.
    Run("frReOrderSales");
    EXPECT_THAT(Printed(), AllOf(Shows("Slate 500 x 500 M 40.00 100.00 55.00 0.00 93.00 124.00 10.00 60.00 57.00",
                                       "Past 3 Past 6"),
                                 Lacks("Marble")));
    user.Fill("eMonths1", "0");
    ExpectRefusal("Please enter a number of months of sales, at least 1.");
}

}  // namespace
}  // namespace kovra
