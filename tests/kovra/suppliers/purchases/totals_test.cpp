#include "fixture.h"

namespace kovra {
namespace {

using namespace testing_support;
using PurchaseTotals = PurchasesTest;

// A live order of 110 dated in February, one of 220 in March, and one of 330 dated in February but whose supplier's
// invoice is of March.
TEST_F(PurchaseTotals, LiveOrdersCountByTheirDateAndFinalisedOnesAloneByTheirInvoiceDate) {
    Order({{slate, 5}}, {{Tran.TranDate, Date(2024, 2, 10)}});
    Order({{slate, 10}});
    Finalise(company, InvoicedOrder({{slate, 15}}, {{Tran.TranDate, Date(2024, 2, 12)}}));

    Run("fePurchOrderTotals").Screenshot("purchase-totals").Click("bCalculate");
    EXPECT_EQ(user.Text("eFrom"), "01/03/2024");
    EXPECT_EQ(user.Text("Purchase Orders Total"), "$220.00");
    user.Check("cbLPO", false).Click("bCalculate");
    EXPECT_EQ(user.Text("Purchase Orders Total"), "$330.00");
    user.Check("cbLPO").Fill("eFrom", "").Click("bCalculate");
    EXPECT_EQ(user.Text("Purchase Orders Total"), "$660.00");
    user.Fill("eTo", "01/01/2024").Click("bCalculate");
    EXPECT_EQ(user.Text("Purchase Orders Total"), "$0.00");
    user.Check("cbLPO", false).Check("cbFPO", false).Click("bCalculate").Dismiss("Please choose what to include.");
    EXPECT_EQ(user.Focused(), "cbLPO");
}

}  // namespace
}  // namespace kovra
