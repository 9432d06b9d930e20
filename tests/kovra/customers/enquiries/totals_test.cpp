/*
 * Tests the windows that add up sales and credits over a period. The constructor makes documents
 * whose dates and taxes differ, so that a change of tick box changes the total. Sales are checked
 * against amounts worked out from the constructor, while credits are checked against what the
 * company stored for the one credit.
 */
#include "fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// An estimate of 100, an order of 200 and invoices of 400 and 800, the last two dated in February but one finalised in
// March; and a credit of 55 with a handling charge of 5, 10% tax included.
class TotalsEnquiries : public EnquiryTest {
protected:
    TotalsEnquiries() {
        AddEstimate(company, acme, {TextLine("Laying", 100)}, untaxed);
        AddOrder(company, acme, {TextLine("Laying", 200)}, untaxed);
        const TranKey february = Invoice(acme, 400);
        company.Find(Tran, february).Update({{Tran.TranDate, Date(2024, 2, 20)}});
        Invoice(acme, 800);
        // Unlike the other documents this one is not tax exempt, so leaving out tax makes a
        // difference to its total.
        credit = Finalise(company, AddCredit(company, acme, {TextLine("Goodwill", 60)}, {{Tran.HandFee, 10}}));
    }

    TranKey credit;
};

TEST_F(TotalsEnquiries, SalesAreSummedByTheirDateOrInvoicesAloneByTheirFinalisedDate) {
    Run("feSalesTotals").Screenshot("sales-totals");
    EXPECT_EQ(user.Text("eFrom"), "01/03/2024");
    EXPECT_EQ(user.Text("eTo"), "31/03/2024");
    user.Click("bCalculate");
    // 100 + 200 + 800 = 1,100; the invoice of 400 is dated in February and stays out.
    EXPECT_EQ(user.Text("Sales Total"), "$1,100.00");
    user.Check("cbEstimates", false).Check("cbOrders", false).Click("bCalculate");
    // For invoices alone the finalised date counts, which brings the 400 in: 400 + 800 = 1,200.
    EXPECT_EQ(user.Text("Sales Total"), "$1,200.00");
    user.Check("cbInvoices", false).Click("bCalculate").Dismiss("Please choose what to include.");
    EXPECT_EQ(user.Focused(), "cbEstimates");
}

TEST_F(TotalsEnquiries, CreditsWithoutTaxLeaveTheHandlingChargesAsTheyAre) {
    const double total = company.Lookup(Tran.TranTotal, credit);
    const double tax = company.Lookup(Tran.TaxTotal, credit);
    const QString handling = FormatMoney(company.Lookup(Tran.DeliveryCharge, credit));
    // With no charge on the credit, the checks that the charge stays the same would show nothing.
    ASSERT_NE(handling, "$0.00");
    Run("feDCredTotals").Click("bCalculate");
    EXPECT_EQ(user.Text("Credits Total"), FormatMoney(total));
    EXPECT_EQ(user.Text("Handling Charges Total"), handling);
    user.Check("cbGstEx").Click("bCalculate");
    // Round2 removes the stray fraction that subtracting two doubles can leave.
    EXPECT_EQ(user.Text("Credits Total"), FormatMoney(Round2(total - tax)));
    EXPECT_EQ(user.Text("Handling Charges Total"), handling);
}

}  // namespace
}  // namespace kovra
