/*
 * Makes credits out of existing invoices and orders in the CreditFromDocument window, where lines
 * are ticked and OK builds a new credit that opens in the credit window. The tests compare its
 * lines, totals and stock with the source document, and one finalises that document from another
 * workstation while the window is open.
 */
#include "credit_fixture.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "kovra/posting/stock/stock_updates.h"
#include "kovra/procs/documents/totals.h"

namespace testing_support {
namespace {

class CreditCreation : public CreditTest {
protected:
    // Lines count from 1, as on the document, and list items from 0.
    Robot& Tick(int line) { return user.Choose("lbDetails", user.Items("lbDetails").at(line - 1)); }
};

TEST_F(CreditCreation, TheTickedLinesComeBackAtThePricesCharged) {
    const int onyx = AddItem(company, {.description = "Onyx, polished", .shades = {{"WWWW-2024", 9}}});
    const TranKey invoice = AddInvoice(
        company, acme, {TextLine("Kitchen\r\nand hall", 0), {slate, 2, "", 45}, {slate, 3}, {onyx, 1, "", 10}},
        {{Tran.DeliveryCharge, 80.0}, {Tran.JobNo, "Lot 7"}, {Tran.ExtraInfo, "Ring first"}, {Tran.InvPrinted, true}});
    Set({{System.HandlingFee, 10.0}});
    clock.Set({Date(2024, 3, 20), {}});

    Ask(Windows::CreditFromDocument, invoice).Click("All").Click("Cancel");
    EXPECT_FALSE(company.Exists(Tran, live));

    // None clears the ticks that All has set. Ticking 4 before 2 shows that the credit keeps the
    // document's order.
    Ask(Windows::CreditFromDocument, invoice).Click("All").Click("None");
    Tick(4);
    Tick(2).Screenshot("credit-creation").Click("OK");
    EXPECT_EQ(user.Title(), "Customer Credits");
    EXPECT_THAT(LinesShown(user, {"Description", "Qty", "Price"}),
                ElementsAre("Slate|2.00|$45.00", "Onyx, polished|1.00|$10.00"));
    EXPECT_EQ(company.Last(TranDetail, live).Get(TranDetail.LineNo), 2);
    // 2 x 45 + 10 = 100, less the fee of 10%, plus a tenth of the remaining 90 as tax. The
    // delivery charge of 80 is not credited.
    EXPECT_EQ(Totals(), "$100.00 - $10.00 + $9.00 = $99.00");
    // Joined, the two texts show that the job number is carried over and the extra info is not.
    EXPECT_EQ(user.Text("Job No") + user.Text("Extra Info"), "Lot 7");
    EXPECT_EQ(user.Text("Credit Date"), "20/03/2024");
    EXPECT_FALSE(company.Lookup(Tran.InvPrinted, live));

    Ask(Windows::CreditFromDocument, AddOrder(company, acme, {{slate, 4}})).Click("All").Click("OK");
    EXPECT_EQ(user.Text("Credit No"), "2");
    EXPECT_EQ(user.Cell(kLines, "Qty"), "4.00");
}

TEST_F(CreditCreation, OfAPartSuppliedInvoiceOnlyWhatWasSuppliedComesBack) {
    // Four of ten boxes are supplied, and the rest is given up.
    const TranKey order = AddOrder(company, acme, {{slate, 10, "", {}, {{TranDetail.Unit, QtyUnit::Boxes}}}});
    Records line = company.Find(TranDetail, order);
    line.Update(LineAmountsFor(company, line, 4, false) +
                Changes{{TranDetail.QtySupp, 4.0}, {TranDetail.DefQtySupp, 4.0}});
    TotalDocument(company, order);
    ASSERT_TRUE(FinaliseOrder(company, order.no, DebtorSystemDate(company, false), Supplied::AsMarked));
    // The six boxes not supplied come off hold and back into stock: 100 - 10 + 6 = 96.
    UpdateShadeQty(company, {slate, "A1"}, {.inStock = 6, .onHold = -6});
    ASSERT_EQ(InStock(), 96);

    Ask(Windows::CreditFromDocument, {order.no, TranKind::Invoice}).Click("All").Click("OK");
    EXPECT_THAT(LinesShown(user, {"Unit", "Qty", "Nett Ex"}), ElementsAre("B|4.00|$200.00"));
    FinaliseFirst();
    EXPECT_EQ(InStock(), 100);
    EXPECT_EQ(Balance(), 0);
}

TEST_F(CreditCreation, AnOrderThatHasGoneMeanwhileLeavesNoCredit) {
    const TranKey order = AddOrder(company, acme, {{slate, 4}});
    Ask(Windows::CreditFromDocument, order).Click("All");
    // The order is finalised after its lines were shown in the window and before OK.
    Finalise(*OtherWorkstation(), order);
    user.Click("OK").Dismiss("An error occured during the credit creation.");
    EXPECT_THAT(user.Message().toStdString(), HasSubstr("has been finalised, converted or deleted in the meantime"));
    user.Dismiss(user.Message()).Click("Cancel");
    EXPECT_EQ(user.Title(), "");
    EXPECT_FALSE(company.Exists(Tran, live));
}

}  // namespace
}  // namespace testing_support
