/*
 * Checks how purchase orders are entered, changed and deleted, and that the quantity on order for
 * a shade follows the order's lines. A stored line books its quantity on its shade; changing or
 * deleting the line moves or removes that booking and changes the order's total. The tests type
 * through the order window and compare what it shows with what is stored, reading the stock side
 * through Holding. A second workstation locks or posts records at awkward moments. The deletion
 * tests have their own fixture with one order ready.
 */
#include "fixture.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/accounts/allocations.h"

namespace kovra {
namespace {

using namespace testing_support;
using Ordering = PurchasesTest;

TEST_F(Ordering, AnOrderIsTypedInAtCostAndPutsItsGoodsOnOrder) {
    Run("fPurchOrder");
    EXPECT_EQ(user.Focused(), "eCreditorId");
    EXPECT_EQ(user.Text("lOut"), "$0.00");
    EXPECT_EQ(user.Text("eRequiredDate"), "15/03/2024");
    user.Keys("Ter\t").Fill("eContainerNo", "MSKU 7");
    EnterLine(user, "Slate", "40");
    // The shade typed as n5 does not exist yet: it is created in capitals with nothing free, and
    // takes the container number of the order.
    EnterLine(user, "Onyx", "10", "n5");
    EnterTextLine(user, "Crating", "50");
    // F9 takes the tax out of the typed discount: 110 including 10% becomes 100.
    user.Type("eDiscount", "110").Press(Qt::Key_F9).Press(Qt::Key_Tab).Screenshot("purchase_order");

    // The Product column shows the supplier's part number where the item was given one, as Slate
    // was, and the item's own id for Onyx.
    EXPECT_THAT(LinesShown(user, {"Product", "Shade", "Price (Ex)", "Price (Inc)", "Qty", "GST", "Nett Ex"}),
                ElementsAre("TC-500|A1|$20.00|$22.00|40.00|$80.00|$800.00",
                            QString("%1  (Id)|N5|$30.00|$33.00|10.00|$30.00|$300.00").arg(onyx),
                            "Text Item||$50.00|$55.00|1.00|$5.00|$50.00"));
    EXPECT_EQ(user.Text("eDiscount"), "$100.00");
    // 800 + 300 + 50 less the discount of 100 is 1050, and 10% tax makes 1155.
    EXPECT_EQ(user.Text("eTranTotal"), "$1,155.00");
    EXPECT_EQ(Holding(slate), "100 free, 40 on order");
    EXPECT_EQ(Holding(onyx, "N5"), "0 free, 10 on order");
    EXPECT_EQ(company.Lookup(Shades.Container, {onyx, "N5"}), "MSKU 7");

    // The number must be read before saving, because bSave empties the window.
    const TranKey order{user.Text("eTranNo").toInt(), TranKind::PurchaseOrder};
    user.Click("bSave");
    EXPECT_EQ(user.Text("eTranNo"), "");
    EXPECT_EQ(company.Lookup(Tran.TranTotal, order), 1155);
    user.Press(Qt::Key_F2).Screenshot("purchase_search");
    EXPECT_EQ(user.Title(), "Purchase Order Search");
    Pick(user, "Terra");
    EXPECT_EQ(user.Text("lOut"), "$1,155.00");
}

TEST_F(Ordering, TheBookingFollowsTheQuantityTheUnitAndTheShadeAndGoesWithTheLine) {
    Edit(Order({{slate, 10}})).Focus(kLines);
    ChangeLine(user, "Qty", "12");
    EXPECT_EQ(Holding(slate), "100 free, 12 on order");
    // The booking is kept in the stock's own unit and not in the one typed: 12 in unit P book 3,
    // so 4 of them make one.
    ChangeLine(user.TypeCell(kLines, "Unit", "P"), "Qty", "12");
    EXPECT_EQ(Holding(slate), "100 free, 3 on order");
    ChangeLine(user, "Shade", "B2");
    EXPECT_EQ(Holding(slate), "100 free, 0 on order");
    EXPECT_EQ(Holding(slate, "B2"), "0 free, 3 on order");

    user.Command("Copy Detail Line").Answer("Copy this product to a new line ?", Yes);
    // The copy is booked as well: its 8 in unit P add 2 to the 3 of the first line.
    ChangeLine(user, "Qty", "8");
    EXPECT_EQ(Holding(slate, "B2"), "0 free, 5 on order");
    user.Click("sbUp");
    EXPECT_THAT(LinesShown(user, {"Qty"}), ElementsAre("8.00", "12.00"));
    // The copy has moved above the original and is still the current line, so the delete takes the
    // 8. The 12 that stay are worth 3 at 20 plus tax, which is 66.
    user.Focus(kLines).Press(Qt::CTRL | Qt::Key_Delete).Answer("Delete record?", Yes);
    EXPECT_EQ(Holding(slate, "B2"), "0 free, 3 on order");
    EXPECT_EQ(user.Text("eTranTotal"), "$66.00");
}

TEST_F(Ordering, TheDefaultShadeStaysWhileItIsOnOrderAndGoesWhenTheLineLeavesIt) {
    AddShade(company, slate, {"B2"});
    CheckShadeExists(company, {slate, "NA"}, {});
    EnterLine(NewOrder(), "Slate", "10");
    EXPECT_EQ(Holding(slate, "NA"), "0 free, 10 on order");
    ChangeLine(user, "Qty", "12");
    EXPECT_EQ(Holding(slate, "NA"), "0 free, 12 on order");
    ChangeLine(user, "Shade", "B2");
    // Holding answers "none" when the shade has no row. The default shade's row goes once the line
    // leaves it, while B2, left in the same way below, keeps its row with zeros.
    EXPECT_EQ(Holding(slate, "NA"), "none");
    ChangeLine(user, "Shade", "A1");
    EXPECT_EQ(Holding(slate, "B2"), "0 free, 0 on order");
}

TEST_F(Ordering, ALineThatCannotBeBookedIsNotStoredAndIsStoredOnceOnTheNextTry) {
    const TranKey order = Order({{slate, 10}});
    const auto elsewhere = OtherWorkstation();
    {
        // The other workstation keeps the shade's row locked until this block ends, so the save
        // inside it fails and the one after it can succeed.
        Records shade = elsewhere->Find(Shades, {slate, "A1"});
        shade.Lock();
        ChangeLine(Edit(order).Focus(kLines), "Qty", "25");
        ASSERT_NE(user.Message(), "");
        user.Dismiss(user.Message());
        // Line and order keep their stored values, so a booking that fails does not leave a
        // changed line without its stock.
        EXPECT_EQ(company.Lookup(TranDetail.Qty, {order.no, order.type, 1}), 10);
        EXPECT_EQ(company.Lookup(Tran.TranTotal, order), 220);
    }
    // The typed 25 is still in the grid. Saving again must replace the booked 10, giving 25 and
    // not 35, which a booking added on top would show.
    SaveLine(user);
    EXPECT_EQ(Holding(slate), "100 free, 25 on order");
}

TEST_F(Ordering, AHeaderIsCheckedInOrder) {
    Set({{System.cbAutoIncPurchaseOrders, false}, {System.StaffCompulsory, true}});
    Run("fPurchOrder").Fill("eTranDate", "");
    // The rows follow the order of the window's checks. Each gives the message, the box that must
    // get the focus and a text that satisfies the check, so the next save gets as far as the next
    // row.
    const struct {
        const char *message, *box, *text;
    } checks[] = {{"A purchase order number must be entered.", "eTranNo", "500"},
                  {"A supplier id must be entered.", "eCreditorId", "Terra"},
                  {"An purchase order date must be entered.", "eTranDate", "1/3/2024"},
                  {"A sales person must be entered.", "eStaff", "Pat"}};
    for (const auto& check : checks) {
        user.Click("bSave").Dismiss(check.message);
        EXPECT_EQ(user.Focused(), check.box);
        user.Fill(check.box, check.text);
    }
    user.Click("bSave");
    EXPECT_EQ(company.Lookup(Tran.DebCredId, {500, TranKind::PurchaseOrder}), terra);
}

TEST_F(Ordering, ALineNeedsAQuantityAndAShadeThatMayBeUsed) {
    AddShade(company, slate, {"B2"});
    Set({{System.DefaultShade, ""}});
    SaveLine(StartItem(NewOrder(), "Slate")).Dismiss("A quantity must be chosen.");
    ChangeLine(user, "Qty", "5").Dismiss("You have not entered a system default Shade. Please enter a Shade here.");
    EXPECT_EQ(user.FocusedColumn(kLines), "Shade");
    // With this setting on, a typed shade must already exist, so C3 is refused instead of being
    // created on entry.
    Set({{System.UseShadesAsWarehouse, true}});
    ChangeLine(user, "Shade", "C3").Dismiss("This shade does not exist. Please choose an existing shade.");
    // Closing with an unsaved line asks about it, and Yes stores the line and books its 5.
    user.TypeCell(kLines, "Shade", "B2").Click("Close").Answer("Save the detail line you are currently editing ?", Yes);
    EXPECT_EQ(Holding(slate, "B2"), "0 free, 5 on order");
}

TEST_F(Ordering, AnOverseasSupplierIsPaidItsPriceAndAnExemptOrderHasNoTax) {
    Set({{System.SystemIsIncGST, true}});
    company.Find(Creditors, {terra}).Update({{Creditors.UseOSPriceForPO, true}});
    company.Find(Stock, {slate}).Update({{Stock.OverseasCostPrice, 12.5}});
    // The price is the overseas cost of 12.50 and not the usual cost of 20. The order is made
    // exempt before the line is entered, so both prices agree and 10 come to 125.
    EnterLine(NewOrder().Check("cbTaxExempt"), "Slate", "10");
    EXPECT_THAT(LinesShown(user, {"Price (Ex)", "Price (Inc)", "GST", "Nett Inc"}),
                ElementsAre("$12.50|$12.50|$0.00|$125.00"));
    EXPECT_EQ(user.Text("eTranTotal"), "$125.00");
}

TEST_F(Ordering, AdjustmentsAreAddedOnceAndCancelLeavesThem) {
    Run("fPurchOrder").Command("PO Adjustments");
    user.Dismiss("Please create the purchase order before entering adjustment values.");
    Edit(Order({{slate, 5}})).Command("PO Adjustments").Fill("eTotalAdj", "-10").Fill("eGstAdj", "-1");
    // 5 at 20 is 100 plus 10 tax; the adjustments of -10 and -1 bring 110 down to 99.
    EXPECT_EQ(user.Screenshot("purchase_adjustments").Text("lNewInc"), "$99.00");
    user.Click("OK").Command("PO Adjustments");
    // On reopening, the old figures are still those before adjustment, so accepting the dialog
    // again would not take the 10 off twice.
    EXPECT_EQ(user.Text("lOldEx") + user.Text("lOldGst") + user.Text("lNewEx"), "$100.00$10.00$90.00");
    user.Fill("eTotalAdj", "5").Click("Cancel");
    // The cancelled 5 has no effect, and the stored adjustments survive the new total: 200 + 20
    // becomes 190 + 19, which is 209.
    ChangeLine(user.Focus(kLines), "Qty", "10");
    EXPECT_EQ(user.Text("eTaxTotal"), "$19.00");
    EXPECT_EQ(user.Text("eTranTotal"), "$209.00");
}

TEST_F(Ordering, TheExpectedDateShowsHowSureItIs) {
    const TranKey order = Order({{slate, 5}});
    const auto colour = [&] { return user.Find("eRequiredDate").palette().color(QPalette::Base); };
    Edit(order).Command("In Transit");
    EXPECT_EQ(colour(), QColor(Qt::darkGreen));
    user.Click("bSave");
    // Saving empties the window and the colour goes with the order, while the stored POConfirmed
    // keeps the state.
    EXPECT_NE(colour(), QColor(Qt::darkGreen));
    EXPECT_EQ(company.Lookup(Tran.POConfirmed, order), 1);
}

TEST_F(Ordering, CostsAndDeletingNeedTheirRights) {
    const TranKey order = Order({{slate, 5}});
    const TranKey finalised = Finalise(company, Order({{slate, 5}}));
    // Both orders are made before the rights are taken away. Looking for a dollar sign anywhere in
    // the row catches a price in whichever column it might show.
    LogOnWithout({Rights.SeeCostPrice, Rights.DeletePurchaseOrder});
    EXPECT_FALSE(Edit(order).Enabled("bDelete"));
    EXPECT_FALSE(user.Rows(kLines).front().contains('$'));
    EXPECT_FALSE(user.Visible("eTranTotal"));
    Open(Windows::FinalPurchaseOrder, finalised);
    EXPECT_FALSE(user.Rows(kLines).front().contains('$'));
    EXPECT_FALSE(user.Visible("eTranTotal"));
}

// Gives each test a fresh order of 5 Slate, worth 110 with tax. A derived class is used so that
// the order exists before the test body starts.
class Deleting : public PurchasesTest {
protected:
    QString Question() const { return QString("Are you sure you want to delete purchase order # %1 ?").arg(order.no); }

    // The required date differs from today so that a test can see it being overwritten on
    // deletion. The base fixture's supplier and items are built first, which this initialiser
    // depends on.
    const TranKey order = Order({{slate, 5}}, {{Tran.RequiredDate, Date(2024, 5, 1)}});
};

TEST_F(Deleting, TheGoodsComeOffOrderAndALivePaymentIsFreed) {
    const TranKey payment =
        NewDocument(company, TranKind::SupplierPayment, SysNexts.NextCReceiptNo, {{Tran.DebCredId, terra}});
    // The payment gets its amount before it is allocated, so that the 50 uses it up and marks it
    // as fully paid.
    company.Find(Tran, payment).Update({{Tran.Payment, 50}, {Tran.TranTotal, 50}});
    AddAllocation(company, payment, order, 50);
    ASSERT_TRUE(company.Lookup(Tran.FullyPaid, payment));
    // 110 less the 50 allocated. While that allocation stands, the supplier cannot be changed.
    EXPECT_EQ(Edit(order).Text("lOut"), "$60.00");
    EXPECT_FALSE(user.Find<Editor>("eCreditorId").Editable());

    user.Click("bDelete").Answer(Question(), Yes);
    EXPECT_EQ(Holding(slate), "100 free, 0 on order");
    // The record stays under its number with the deleted kind, and its required date becomes the
    // day of deletion. The allocation goes, which opens the payment again.
    EXPECT_EQ(company.Lookup(Tran.RequiredDate, {order.no, TranKind::DeletedPurchaseOrder}), Today());
    EXPECT_FALSE(company.All(Allocation));
    EXPECT_FALSE(company.Lookup(Tran.FullyPaid, payment));
}

TEST_F(Deleting, AnOrderThatIsReceivedWhileTheQuestionWaitsIsKept) {
    const QString refusal = "Part finalisation has occurred on this purchase order. It cannot be deleted.";
    Edit(order).Click("bDelete");
    ASSERT_TRUE(FinalisePurchaseOrder(*OtherWorkstation(), order.no, PurchaseLevel::Stock));
    user.Answer(Question(), Yes);
    // The state is checked again after Yes, and the deletion fails with a general message followed
    // by the reason. The next attempt is refused before a question is asked.
    user.Dismiss("An error occured during the deletion. The purchase order has not been deleted.").Dismiss(refusal);
    user.Click("bDelete").Dismiss(refusal);
    EXPECT_EQ(Holding(slate), "105 free, 0 on order");
}

TEST_F(Deleting, AnOrderThatHasBeenPaidIsKept) {
    const TranKey payment = PaySupplier(company, terra, 50);
    AddAllocation(company, payment, order, 50);
    // The payment is final here, so the deletion is refused without a question, whereas the
    // allocation of a live payment is simply removed.
    Edit(order).Click("bDelete").Dismiss("Finalised allocations exist for this transaction. It cannot be deleted.");
}

}  // namespace
}  // namespace kovra
