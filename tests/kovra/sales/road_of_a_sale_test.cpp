/*
 * Follows two sales through the windows as a user would: a typed order that becomes an invoice,
 * and an estimate that becomes an order. Screen figures are checked beside the stock holding and
 * the stored records, and each step builds on what the one before it left.
 */
#include "fixture.h"

namespace kovra {
namespace {

using RoadOfASale = SalesTest;

TEST_F(RoadOfASale, AnOrderIsTypedInReservesItsStockAndBecomesAnInvoice) {
    Set({{System.AutoOpenInvoice, 1}});
    Run("fOrder");
    EXPECT_EQ(user.Focused(), "eDebtorId");
    user.Keys("Ac\t");
    EXPECT_EQ(user.Text("eBranch"), "Head Office");
    EXPECT_EQ(user.Text("eTranDate"), "15/03/2024");

    EnterLine(user, "Slate", "12.5");
    EnterLine(user, "Onyx", "4", "b2");
    EnterTextLine(user, "Cutting", "30");
    user.Screenshot("order");
    EXPECT_THAT(LinesShown(user, {"Shade", "Description", "Price (Ex)", "Unit", "Qty", "GST", "Nett Ex"}),
                ElementsAre("A1|Slate|$50.00|M|12.50|$62.50|$625.00", "B2|Onyx|$80.00|M|4.00|$32.00|$320.00",
                            "|Cutting|$30.00|P|1.00|$3.00|$30.00"));
    // $625.00, $320.00 and $30.00 make $975.00; the GST of $97.50 brings the total to $1,072.50.
    EXPECT_EQ(user.Text("eSubTotal"), "$975.00");
    EXPECT_EQ(user.Text("eTranTotal"), "$1,072.50");
    EXPECT_EQ(user.Text("lOut"), "$1,072.50");
    EXPECT_EQ(user.Text("lWeight"), "*330.00 kg") << "A text line has no weight";
    EXPECT_EQ(Holding(slate), "87.5 free, 12.5 held");
    EXPECT_EQ(Holding(onyx, "B2"), "26 free, 4 held");

    const QString number = user.Text("eTranNo");
    user.Click("bFinalise").Answer(kFinaliseQuestion, Yes).Answer("View new invoice now ?", Yes).Screenshot("invoice");
    EXPECT_EQ(user.Title(), "Customer Invoices");
    EXPECT_EQ(user.Text("Invoice No"), number);
    EXPECT_THAT(LinesShown(user, {"Description", "Qty Supp."}),
                ElementsAre("Slate|12.50", "Onyx|4.00", "Cutting|1.00"));
    // The free stock stays at 87.5 because the order had already taken its 12.5 out; finalising
    // only clears the holding.
    EXPECT_EQ(Holding(slate), "87.5 free, 0 held");
    EXPECT_EQ(company.Lookup(DebtorFin.Out00, {acme}), 1072.5);

    user.Click("Close");
    EXPECT_EQ(user.Text("eTranNo"), "");
    EXPECT_EQ(user.Focused(), "eDebtorId");
    EXPECT_THAT(user.Rows(kLines), IsEmpty());
}

TEST_F(RoadOfASale, AnEstimateHoldsNothingUntilItIsConvertedUnderItsOwnNumber) {
    Set({{System.AutoOpenOrder, 2}});
    NewEstimate().Fill("eTranDate", "1/3/2024");
    EnterLine(user, "Slate", "10").Screenshot("estimate");
    const QString number = user.Text("eTranNo");
    // Noted before converting, to show that the order takes over the estimate's number and uses up
    // no new one.
    const int next = company.Setting(SysNexts.NextInvoiceNo);
    EXPECT_EQ(Holding(slate), "100 free, 0 held");

    user.Click("Convert").Answer("Convert this estimate to an order ?", Yes);
    EXPECT_EQ(user.Title(), "Customer Orders");
    EXPECT_EQ(user.Text("eTranNo"), number);
    // The estimate was dated 1 March; converting gives the order the current date.
    EXPECT_EQ(user.Text("eTranDate"), "15/03/2024");
    EXPECT_EQ(Holding(slate), "90 free, 10 held");
    EXPECT_EQ(Count(TranKind::Estimate), 0);
    EXPECT_EQ(company.Setting(SysNexts.NextInvoiceNo), next);

    ChangeLine(user, "Qty", "12");
    // Changing 10 to 12 moves just the difference of 2 from free to held. Twelve at $50.00 is
    // $600.00, or $660.00 with GST.
    EXPECT_EQ(Holding(slate), "88 free, 12 held");
    EXPECT_EQ(user.Text("eTranTotal"), "$660.00");
}

}  // namespace
}  // namespace kovra
