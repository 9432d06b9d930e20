/*
 * Drives the order finalising window as a user would, then reads back the stored documents, shade
 * reservations and print jobs to see how a part-picked order is split in two. The tests add an
 * order, open it with Show, type quantities with Pick and click bFinalise; the invoice is then
 * found under the order's own number and the remainder through BackOrderOf. Show has to come
 * before Pick, because the grid that Pick types into belongs to the window that Show opens. Line
 * totals include 10% tax unless the order is marked exempt.
 */
#include "kovra/customers/account_windows.h"
#include "kovra/posting/stock/stock_updates.h"
#include "kovra/procs/accounts/allocations.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/printout.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr char kGrid[] = "gFinalise";
constexpr char kFinalise[] = "Finalise this order to an invoice ?";

// One customer, two items at $50 and $40 a square metre with 100 of shade A1 each, and only the back order's picking
// slip printed by itself.
class PartFinalising : public OfficeTest {
protected:
    // The customer and the items are member initialisers, so they already exist when this body
    // registers the windows and turns the automatic printing off.
    PartFinalising() {
        RegisterAccountWindows(registry);
        company.ChangeSettings(System, {{System.TranPrintSetting, 0}});
        company.ChangeSettings(PrintControl, {{PrintControl.OrdIS, false}, {PrintControl.OrdINV, false}});
    }

    // A message that a test did not expect and answer is still showing here and fails the test, so
    // every expected dialog has to be answered or dismissed inside the test itself.
    void TearDown() override {
        EXPECT_EQ(user.Message(), "");
        EXPECT_TRUE(BooksAreInOrder());
    }

    // Types the quantities picked down the lines, from the first.
    Robot& Pick(const QStringList& quantities) {
        // Ctrl+Home makes the first line current wherever the last click or refusal left the grid,
        // so Pick can be called again within a test.
        user.Focus(kGrid).Press(Qt::CTRL | Qt::Key_Home);
        // Key_Down leaves the row, and a refused quantity raises its message at that point. A list
        // shorter than the order leaves the later lines untouched.
        for (const QString& qty : quantities)
            user.TypeCell(kGrid, "Qty Picked", qty).Press(Qt::Key_Down);
        return user;
    }
    // The window opens on the first order; Find goes to this one, in place of the search that it opens.
    Robot& Show(const TranKey& order) {
        // The order is captured by value because the registry holds the handler after Show has
        // returned.
        registry.Add(Windows::DocumentSearch, [order](Office&, const DocumentSearchArgs&) { return order; });
        return Run("fDebFinalise").Click("bFind");
    }
    TranKey BackOrderOf(const TranKey& order) {
        // The invoice keeps the order's number and its ChildTran holds the number of the back
        // order. Where nothing was left over the result has number 0, which callers can test for.
        return {company.Lookup(Tran.ChildTran, {order.no, TranKind::Invoice}), TranKind::Order};
    }
    double OnHold(int item) { return company.Lookup(Shades.OnHold, {item, "A1"}); }
    QStringList Lines(const TranKey& document) {
        QStringList lines;
        for (const Records& line : company.Range(TranDetail, document))
            lines << QString("%1 %2x%3 of %4 = %5")
                         .arg(line.Get(TranDetail.LineNo))
                         .arg(line.Get(TranDetail.Qty))
                         .arg(line.Get(TranDetail.Price))
                         .arg(line.Get(TranDetail.QtySupp))
                         .arg(line.Get(TranDetail.LinePriceInc));
        return lines;
    }

    FakePrinters printers;
    const int acme = AddCustomer(company, "Acme Tiling", {{Debtors.Phone, "03 5550 1234"}});
    const int slate = AddItem(company, {.description = "Slate"});
    const int onyx = AddItem(company, {.description = "Onyx", .retail = 40});
};

TEST_F(PartFinalising, WhatIsNotPickedGoesToABackOrderThatKeepsItsReservation) {
    const TranKey order = AddOrder(company, acme, {{slate, 10, "", {}, {{TranDetail.Discount, 10}}}, {onyx, 5}});
    Show(order);
    EXPECT_EQ(user.Text("Company"), "Acme Tiling");
    EXPECT_EQ(user.Text("Order No"), QString::number(order.no));
    Pick({"4", "5"}).Screenshot("part-finalising");
    // The cost of the item changes after the order was picked; the back order keeps the order's.
    company.Find(Stock, {slate}).Update({{Stock.CostPrice, 26}});
    user.Click("bFinalise").Answer(kFinalise, Yes);

    const TranKey invoice{order.no, TranKind::Invoice};
    // With the 10% discount and 10% tax, 4 x 50 x 0.9 x 1.1 = 198 for the invoice and 6 x 50 x 0.9
    // x 1.1 = 297 for the back order. The invoice line still shows the 10 that were ordered.
    EXPECT_THAT(Lines(invoice), ElementsAre("1 10x50 of 4 = 198", "2 5x40 of 5 = 220"));
    EXPECT_EQ(company.Lookup(Tran.TranTotal, invoice), 418);
    const TranKey back = BackOrderOf(order);
    EXPECT_THAT(Lines(back), ElementsAre("1 6x50 of 0 = 297"));
    EXPECT_EQ(company.Lookup(TranDetail.Discount, {back.no, back.type, 1}), 10);
    EXPECT_EQ(company.Lookup(TranDetail.CostPriceEx, {back.no, back.type, 1}), 20);
    EXPECT_EQ(company.Lookup(Tran.ParentTran, back), order.no);
    EXPECT_EQ(company.Lookup(Tran.TranTotal, back), 297);
    // Ten of slate were reserved; the 4 supplied are released and the 6 on the back order stay
    // held. Onyx was supplied in full, so nothing of it is held.
    EXPECT_EQ(OnHold(slate), 6);
    EXPECT_EQ(OnHold(onyx), 0);

    // The window moves on to the back order, whose picking slip has been printed.
    EXPECT_EQ(user.Text("Order No"), QString::number(back.no));
    EXPECT_EQ(user.Focused(), "bFind");
    // Asserted, not just expected, because the next line reads the first job.
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_THAT(printers.jobs[0].Text(), HasSubstr(std::to_string(back.no)));
    EXPECT_TRUE(company.Lookup(Tran.PickSlipPrinted, back));
}

TEST_F(PartFinalising, LinesPickedInFullStayBehindAndTheRestAreNumberedAfresh) {
    // Slate stands on two lines that share one shade, so its reservation starts at 2 + 4 = 6 and
    // must fall by the first line's 2 alone.
    const TranKey order = AddOrder(company, acme, {{slate, 2}, {onyx, 3}, {slate, 4}});
    Show(order);
    Pick({"2", "1", "0"}).Click("bFinalise").Answer(kFinalise, Yes);
    EXPECT_THAT(Lines(BackOrderOf(order)), ElementsAre("1 2x40 of 0 = 88", "2 4x50 of 0 = 220"));
    EXPECT_EQ(OnHold(slate), 4);
    EXPECT_EQ(OnHold(onyx), 2);
}

TEST_F(PartFinalising, AnOrderPickedInFullIsFinalisedWholeWithoutABackOrder) {
    // Turned on here so that the single job counted below can be told apart: it has to be the
    // invoice, as there is no back order to print a slip for.
    company.ChangeSettings(PrintControl, {{PrintControl.OrdINV, true}});
    const TranKey order = AddOrder(company, acme, {{slate, 2}, {onyx, 3}});
    Show(order);
    Pick({"2", "3"}).Click("bFinalise").Answer(kFinalise, Yes);
    const TranKey invoice{order.no, TranKind::Invoice};
    EXPECT_EQ(company.Lookup(Tran.TranTotal, invoice), 242);
    EXPECT_EQ(BackOrderOf(order).no, 0);
    // The invoice alone is printed, and marked so.
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_THAT(printers.jobs[0].Text(), HasSubstr("TAX INVOICE"));
    EXPECT_TRUE(company.Lookup(Tran.InvPrinted, invoice));
    // With no back order to move on to, the window is left without an order, and a second click
    // has nothing to work on.
    user.Click("bFinalise").Dismiss("An order must first be chosen to finalise.");
}

TEST_F(PartFinalising, DepositsStayOnTheInvoiceInTheOrderTheyCameUpToItsTotal) {
    // Free of tax, 20 at 50 come to 1000. Picking 12 makes an invoice of 600 and a back order of
    // 400.
    const TranKey order = AddOrder(company, acme, {{slate, 20}}, {{Tran.TaxExempt, true}});
    const TranKey first = TakeDeposit(company, order, 300);
    const TranKey second = TakeDeposit(company, order, 500);
    Show(order);
    Pick({"12"}).Click("bFinalise").Answer(kFinalise, Yes);

    const TranKey invoice{order.no, TranKind::Invoice};
    const TranKey back = BackOrderOf(order);
    // The first deposit's 300 fits whole. The second gives the 300 that the invoice still needs,
    // and its other 200 moves to the back order, which then owes 400 - 200 = 200.
    EXPECT_EQ(company.Lookup(Allocation.Amount, {first.no, first.type, invoice.no, invoice.type}), 300);
    EXPECT_EQ(company.Lookup(Allocation.Amount, {second.no, second.type, invoice.no, invoice.type}), 300);
    EXPECT_EQ(company.Lookup(Allocation.Amount, {second.no, second.type, back.no, back.type}), 200);
    EXPECT_TRUE(company.Lookup(Tran.FullyPaid, invoice));
    EXPECT_EQ(LeftOwing(company, back), 200);
    // The first deposit has the order's number; the link to the back order is the invoice's alone.
    ASSERT_EQ(first.no, order.no);
    EXPECT_EQ(company.Lookup(Tran.ChildTran, first), 0);
}

TEST_F(PartFinalising, ARefusalLeavesTheOrderAsItWas) {
    const TranKey order = AddOrder(company, acme, {{slate, 10}, {onyx, 5}});
    Show(order);
    user.Click("bFinalise")
        .Dismiss(
            "You must enter at least one quantity to supply before finalising.\r\nThis screen is for back order "
            "finalising.");
    // Eleven is one more than the ten ordered; the full quantity itself is accepted in the tests
    // above. Escape then drops the refused entry so that the next one can be typed.
    Pick({"11"}).Dismiss("The quantity entered must be less than that ordered.");
    user.Press(Qt::Key_Escape);
    Pick({"-1"}).Dismiss("The quantity entered must not be negative.");
    user.Press(Qt::Key_Escape);

    // The customer's rule and the deposit both change while the window is already open, so the
    // refusal depends on reading them afresh when the order is finalised.
    company.Find(Debtors, {acme}).Update({{Debtors.FullyPaidToFinalise, true}});
    TakeDeposit(company, order, 100);
    Pick({"4"}).Click("bFinalise").Answer(kFinalise, Yes);
    // The amount is worked out on the part picked: 4 x 50 with tax is 220, less the deposit of 100
    // leaves 120.
    user.Dismiss("This customer requires full payment before finalisation.\r\nAmount Outstanding : $120.00");
    // The 4 picked stays recorded on the line, while the line's total is still that of all ten,
    // 550.
    EXPECT_THAT(Lines(order), ElementsAre("1 10x50 of 4 = 550", "2 5x40 of 0 = 220"));
    EXPECT_EQ(company.Lookup(Tran.TranTotal, order), 770);
    EXPECT_EQ(OnHold(slate), 10);
}

TEST_F(PartFinalising, AnOrderThatBringsTheCustomerToTheLimitToTheCentIsFinalised) {
    const Changes untaxed{{Tran.TaxExempt, true}};
    AddInvoice(company, acme, {TextLine("Laying", 10)}, untaxed);
    ReceivePayment(company, acme, 1.79);  // 8.21 owing
    const TranKey order = AddOrder(company, acme, {{slate, 2, "", 49.5}}, untaxed);
    company.ChangeSettings(System, {{System.EnforceDebtorCreditLimit, true}});
    // The whole order counts towards the limit, not just the one picked: 8.21 + 2 x 49.50 =
    // 107.21, a cent above this limit. These amounts have no exact binary form, so the comparison
    // must hold to the cent.
    company.Find(Debtors, {acme}).Update({{Debtors.CreditLimit, 107.20}});
    Show(order);
    Pick({"1"}).Click("bFinalise");
    // This refusal comes before the question whether to finalise, unlike the one about full
    // payment, which follows the answer.
    user.Dismiss(
        "Finalising this order, will put the customer over their credit limit. This transaction cannot be "
        "finalised.\r\n\r\nPlease see your manager.");
    company.Find(Debtors, {acme}).Update({{Debtors.CreditLimit, 107.21}});
    user.Click("bFinalise").Answer(kFinalise, Yes);
    EXPECT_THAT(Lines(BackOrderOf(order)), ElementsAre("1 1x49.5 of 0 = 49.5"));
}

TEST_F(PartFinalising, AnotherUnitTakesTheReservationWithIt) {
    // Four pieces to the metre.
    const TranKey order = AddOrder(company, acme, {{slate, 8}});
    Show(order);
    user.Focus(kGrid).TypeCell(kGrid, "Unit", "P").Press(Qt::Key_Down);
    // The quantity stays 8 but now means pieces, and 8 / 4 = 2 metres are held in place of 8.
    EXPECT_EQ(OnHold(slate), 2);
    Pick({"4"}).Click("bFinalise").Answer(kFinalise, Yes);
    EXPECT_EQ(OnHold(slate), 1);
    // The price is still per metre: 4 pieces are one metre, so the line comes to 50 and 55 with
    // tax.
    EXPECT_THAT(Lines(BackOrderOf(order)), ElementsAre("1 4x50 of 0 = 55"));
}

}  // namespace
}  // namespace kovra
