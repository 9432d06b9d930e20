/*
 * Exercises the screen where a supplier's goods are received against a purchase order, following
 * typed quantities through to stock, ledger, average cost and printed pages. A test places an
 * order through the fixture, opens fCredFinalise, enters what came and clicks bFinalise. What is
 * short moves to a child order, which BackOrderOf finds from its parent's key. The parent is
 * finalised at once or stays live, depending on the PurchBackOrderFinalise setting and the answers
 * given. Ledger amounts are price times quantity received, less any discount, plus a tenth for
 * tax.
 */
#include "fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

constexpr char kGrid[] = "gFinalise";
constexpr char kBoth[] = "Create the back order and finalise the original purchase order ?";
constexpr char kBackOrder[] = "Create the back order purchase order ?";

class Receiving : public PurchasesTest {
protected:
    // Types the quantities down the lines.
    Robot& Supply(const QStringList& quantities) {
        // Ctrl+Home makes the first quantity land on the first line whatever cell was current
        // before. Lines beyond the end of the list are not touched.
        user.Focus(kGrid).Press(Qt::CTRL | Qt::Key_Home);
        for (const QString& qty : quantities)
            user.TypeCell(kGrid, "Qty Supplied", qty).Press(Qt::Key_Down);
        return user;
    }
    // The number in the key is 0 when the order has no child, which is how a test shows that
    // nothing was carried over.
    TranKey BackOrderOf(const TranKey& order) {
        return {company.Lookup(Tran.ChildTran, order), TranKind::PurchaseOrder};
    }
};

TEST_F(Receiving, WhatIsShortGoesToABackOrderThatIsReceivedInTurn) {
    company.ChangeSettings(PrintControl, {{PrintControl.PO, true}});
    const TranKey order = Order({{onyx, 10}, {slate, 100, "A1", 32}, TextLine("Crating", 50)},
                                {{Tran.Reference, "Spring range"}, {Tran.OrderNo, "Q-1"}});
    Run("fCredFinalise");
    EXPECT_EQ(user.Focused(), "bFind");
    EXPECT_EQ(user.Text("Company"), "Terra Imports");
    // Closing the message leaves the focus on the box that was missing, so the next Keys call
    // types straight into it without a Focus.
    Supply({"10", "50", "1"}).Click("bFinalise").Dismiss("A supplier invoice number must be entered.");
    user.Keys("T-77").Click("bFinalise").Dismiss("A supplier invoice date must be entered.");
    user.Keys("14/3/2024\t").Screenshot("receiving").Click("bFinalise").Answer(kBoth, Yes);

    EXPECT_EQ(Holding(slate), "150 free, 50 on order");
    EXPECT_EQ(Holding(onyx), "110 free, 0 on order");
    // 100 in stock at 20 and 50 received at 32 average to (2,000 + 1,600) / 150 = 24.
    EXPECT_EQ(Cost(slate), 24);
    // 10 onyx at 30, 50 slate at 32 and the crating at 50 come to 1,950, and tax of 195 makes
    // 2,145.
    EXPECT_THAT(Ledger(), ElementsAre(Invoiced(order, 2145)));
    const TranKey back = BackOrderOf(Finalised(order));
    EXPECT_EQ(user.Text("Purchase Order No"), QString::number(back.no));
    // The screen has moved on to the back order by itself: only the short slate line is there,
    // with nothing supplied yet.
    EXPECT_THAT(user.Rows(kGrid), ElementsAre(QString("%1 : A1||Slate|M|50.00|M|0.00").arg(slate)));
    // The 50 still to come at 32 are 1,600, or 1,760 with tax.
    EXPECT_EQ(company.Lookup(Tran.TranTotal, back), 1760);
    // Joining the two fields checks both at once: the reference is copied to the back order, while
    // the order number Q-1 is not.
    EXPECT_EQ(company.Lookup(Tran.Reference, back) + company.Lookup(Tran.OrderNo, back), "Spring range");
    // An ASSERT, because the next lines index both print jobs.
    ASSERT_EQ(printers.jobs.size(), 2);
    EXPECT_THAT(printers.jobs[0].Text(), HasSubstr("FINALISED PURCHASE"));
    EXPECT_THAT(printers.jobs[1].Text(), HasSubstr("(Back Order) Parent : " + std::to_string(order.no)));

    Supply({"50"}).Fill("eJobNo", "T-77").Fill("eFinalisedDate", "15/3/2024").Click("bFinalise").Answer(kBoth, Yes);
    EXPECT_EQ(Holding(slate), "200 free, 0 on order");
    // Nothing was short this time, so the same question and answer create no further back order.
    EXPECT_EQ(BackOrderOf(Finalised(back)).no, 0);
    user.Click("bFinalise").Dismiss("A purchase order must first be chosen to finalise.");
    EXPECT_FALSE(user.Find<Editor>("eJobNo").Editable());
}

TEST_F(Receiving, TheDiscountComesOffTheTotalOfAShortReceiptAsWellAsOffItsTax) {
    const TranKey order = InvoicedOrder({{slate, 100}}, {{Tran.Discount, 100}});
    Run("fCredFinalise");
    Supply({"50"}).Click("bFinalise").Answer(kBoth, Yes);
    // 50 received at 20 are 1,000, less the discount of 100 leaves 900, so the tax is 90 and the
    // ledger gets 990.
    EXPECT_EQ(company.Lookup(Tran.TaxTotal, Finalised(order)), 90);
    EXPECT_THAT(Ledger(), ElementsAre(Invoiced(order, 990)));
    // The back order has the other 50 at full price, 1,000 plus 100 tax: the discount stays with
    // the original order and is not given twice.
    EXPECT_EQ(company.Lookup(Tran.TranTotal, BackOrderOf(Finalised(order))), 1100);
}

// The parameter is the cbUseAvePricing setting. When true the cost is averaged as the goods are
// received, otherwise not until the order is finalised; both must end at the same cost.
class ReceivingAndCosts : public Receiving, public testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(AveragedOnReceiptOrNot, ReceivingAndCosts, testing::Bool());

TEST_P(ReceivingAndCosts, AnOrderThatStaysLiveIsEndedInTheEditorAndAveragedOnceOverWhatCame) {
    // With PurchBackOrderFinalise at 0 the screen offers the back order alone, and the original
    // stays live with its stock received but no ledger entry.
    Set({{System.PurchBackOrderFinalise, 0}, {System.CostPriceUpdate, "A"}, {System.cbUseAvePricing, GetParam()}});
    const TranKey order = InvoicedOrder({{slate, 100, "A1", 32}, {onyx, 5, "A1", 99}});
    Run("fCredFinalise");
    Supply({"50"}).Click("bFinalise").Answer(kBackOrder, Yes);
    EXPECT_THAT(Ledger(), IsEmpty());
    EXPECT_EQ(Cost(slate), GetParam() ? 24 : 20);
    user.Click("bFind");
    // The half-received original is no longer offered for receiving; its back order takes its
    // place in the list.
    EXPECT_THAT(user.Cells("gList", "Purchase No"), ElementsAre(QString::number(BackOrderOf(order).no)));
    user.Click("Cancel");

    // Typing into the lines of a received order must change nothing: the price and the supplied
    // quantity stay as they were.
    Edit(order).Focus(kLines).Keys("9\t").Screenshot("purchase_with_back_order");
    EXPECT_THAT(LinesShown(user, {"Price (Ex)", "QtySupp"}), ElementsAre("$32.00|50.00", "$99.00|0.00"));
    EXPECT_FALSE(user.Find<Editor>("eCreditorId").Editable());
    user.Command("pmSupplierFinalise").Answer("Finalise the creditor financials for this purchase order ?", Yes);
    EXPECT_THAT(Ledger(), ElementsAre(Invoiced(order, 1760)));
    // Still 24 in both runs. Averaging the same 50 a second time would give (150 * 24 + 50 * 32) /
    // 200 = 26.
    EXPECT_EQ(Cost(slate), 24);
    // No onyx came, so its order price of 99 has no effect on the cost.
    EXPECT_EQ(Cost(onyx), 30);
    EXPECT_EQ(Holding(slate), "150 free, 50 on order");
}

TEST_F(Receiving, AskMeAsksOnceAndAFullReceiptIsFinalisedWhateverTheAnswer) {
    // At 1 the back order and the finalising of the original are two separate questions.
    Set({{System.PurchBackOrderFinalise, 1}});
    const TranKey order = InvoicedOrder({{slate, 10}});
    Run("fCredFinalise").Click("bFinalise").Answer(kBackOrder, No);
    Supply({"4"}).Click("bFinalise").Answer(kBackOrder, Yes);
    user.Answer("Would you like to finalise the original purchase order ?", No);
    // The 4 received are in stock although the original is not finalised, so the order is marked
    // as posted.
    EXPECT_EQ(company.Lookup(Tran.AllocNo, order), kStockPosted);
    Supply({"6"}).Fill("eJobNo", "T-77").Fill("eFinalisedDate", "15/3/2024").Click("bFinalise").Answer(kBackOrder, Yes);
    // The last 6 at 20 are 120, or 132 with tax. The back order came in full and was finalised
    // without the second question; the original, left live, has no entry.
    EXPECT_THAT(Ledger(), ElementsAre(Invoiced(BackOrderOf(order), 132)));
}

TEST_F(Receiving, WhenNothingHasComeAllOfItStaysOnOrder) {
    const TranKey order = InvoicedOrder({{slate, 10}});
    Run("fCredFinalise").Click("bFinalise").Answer(kBoth, Yes);
    EXPECT_EQ(Holding(slate), "100 free, 10 on order");
    // The order is still finalised, with a ledger entry of zero.
    EXPECT_THAT(Ledger(), ElementsAre(Invoiced(order, 0)));
}

TEST_F(Receiving, AnotherUnitTakesTheBookingAndTheAmountsWithIt) {
    const TranKey order = Order({{slate, 40}});
    Run("fCredFinalise").Focus(kGrid).TypeCell(kGrid, "Unit", "P").TypeCell(kGrid, "Qty Supplied", "40");
    user.Press(Qt::Key_Down);
    // Leaving the line rewrites the booking at once, before anything is finalised: 40 of unit P
    // count as 10 in the unit stock is held in.
    EXPECT_EQ(Holding(slate), "100 free, 10 on order");
    user.Fill("eJobNo", "T-77").Fill("eFinalisedDate", "15/3/2024").Click("bFinalise").Answer(kBoth, Yes);
    EXPECT_EQ(Holding(slate), "110 free, 0 on order");
    // The price follows the unit too: 40 P cost the same as 10 at 20, so 200 plus 20 tax.
    EXPECT_THAT(Ledger(), ElementsAre(Invoiced(order, 220)));
}

TEST_F(Receiving, NeitherMoreThanWasOrderedNorLessThanNothingCanCome) {
    const QString tooMuch = "The quantity entered must be less than that ordered.";
    const TranKey order = InvoicedOrder({{slate, 10}});
    Run("fCredFinalise");
    Supply({"10.5"})
        .Dismiss(tooMuch)
        .Keys("-1")
        .Press(Qt::Key_Down)
        .Dismiss("The quantity entered must not be negative.");
    user.Keys("8").Press(Qt::Key_Down);

    // The order is cut to 5 in the editor while the receiving screen still holds the 8 accepted
    // against 10. The check must therefore run again on finalising, and its failure undoes the
    // whole step, leaving stock as it was.
    ChangeLine(Edit(order).Focus(kLines), "Qty", "5").Click("Close");
    user.Click("bFinalise").Answer(kBoth, Yes).Dismiss(FinalisationReversed("purchase order")).Dismiss(tooMuch);
    EXPECT_EQ(Holding(slate), "100 free, 5 on order");
}

TEST_F(Receiving, AnItemWithoutALocationIsNamed) {
    UseWarehouses();
    // Slate has its location, so the message has to pick out the line that lacks one.
    InvoicedOrder({{slate, 10}, {onyx, 5, "A1", {}, {{TranDetail.WHLocationId, 0}}}});
    Run("fCredFinalise").Click("bFinalise");
    user.Dismiss("Item Onyx does not have a location entered. Please correct this in the purchase order screen.");
}

TEST_F(Receiving, AnOrderThatAnotherWorkstationHasReceivedIsRefusedAndNoOtherTakesItsPlace) {
    const TranKey order = InvoicedOrder({{slate, 10}});
    // A second order that could be received, so that a screen slipping to the next one would show
    // up in the ledger.
    InvoicedOrder({{onyx, 10}});
    Run("fCredFinalise");
    Supply({"4"});
    ASSERT_TRUE(ReceiveGoods(*OtherWorkstation(), order.no, ShortReceipt::StaysLive));
    user.Click("bFinalise").Answer(kBoth, Yes).Dismiss(kStockIsFinalised);
    // The 4 are counted once, by the other workstation; a second receipt would have made it 108
    // free.
    EXPECT_EQ(Holding(slate), "104 free, 6 on order");
    EXPECT_THAT(Ledger(), IsEmpty());
}

}  // namespace
}  // namespace kovra
