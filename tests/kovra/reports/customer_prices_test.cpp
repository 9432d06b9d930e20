/*
 * Checks that the price list uses retail prices for an ordinary customer and wholesale prices for
 * type "W", each followed by the price with 10 percent tax: 50 and 55, or 40 and 44.
 */
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

TEST_F(ReportTest, EachCustomerHasThePricesOfItsPriceType) {
    AddItem(company, {.description = "Slate", .retail = 50, .wholesale = 40});
    AddCustomer(company, "Acme");
    AddCustomer(company, "Builders", {{Debtors.DebtorType, "W"}});
    Run("frDebPrice");
    // Without a customer there is no price type, so the prices are zero.
    EXPECT_THAT(Printed(), Shows("Slate 500 x 500 M $0.00 $0.00"));
    user.Fill("eDebtorId", "Acme");
    EXPECT_THAT(Printed(), Shows("Customer: Acme", "Slate 500 x 500 M $50.00 $55.00"));
    user.Fill("eDebtorId", "Builders");
    EXPECT_THAT(Printed(), Shows("Customer: Builders", "Slate 500 x 500 M $40.00 $44.00"));
}

}  // namespace
}  // namespace kovra
