// A day of the accounts clerk, through the windows alone.

#include "kovra/common/pickers/pickers.h"
#include "kovra/customers/account_windows.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/printout.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;
using testing::HasSubstr;

class AccountsWalk : public OfficeTest {
protected:
    AccountsWalk() {
        RegisterPickers(registry);
        RegisterAccountWindows(registry);
        company.ChangeSettings(System, {{System.TranPrintSetting, 0}, {System.GSTAdjust, 10.0}});
        company.ChangeSettings(PrintControl,
                               {{PrintControl.OrdIS, false}, {PrintControl.OrdINV, false}, {PrintControl.DAdj, true}});
        // Ten items of $50 a square metre; the last four are out of stock.
        for (int n = 0; n < 10; ++n)
            items.push_back(
                AddItem(company, {.description = QString("Tile %1").arg(n), .shades = {{"A1", n < 6 ? 100.0 : 0.0}}}));
    }

    FakePrinters printers;
    const int acme = AddCustomer(company, "Acme Tiling");
    std::vector<int> items;
};

TEST_F(AccountsWalk, AnOrderIsFinalisedInPartAdjustedAndLookedUp) {
    NewLines lines;
    for (const int item : items)
        lines.push_back({item, 2});
    const TranKey order = AddOrder(company, acme, lines, {{Tran.OrderNo, "ACME-2024-17"}});
    const TranKey deposit = TakeDeposit(company, order, 800);

    // What is in stock is picked, and the rest waits on a back order with what is paid beyond the invoice.
    Run("fDebFinalise").Click("bFind").Keys(QString::number(order.no)).Press(Qt::Key_Return);
    EXPECT_EQ(user.Text("Order No"), QString::number(order.no));
    user.Focus("gFinalise").Press(Qt::CTRL | Qt::Key_Home);
    for (int n = 0; n < 10; ++n)
        user.TypeCell("gFinalise", "Qty Picked", n < 6 ? "2" : "0").Press(Qt::Key_Down);
    user.Click("bFinalise").Answer("Finalise this order to an invoice ?", Yes);
    const TranKey invoice{order.no, TranKind::Invoice};
    const TranKey back{company.Lookup(Tran.ChildTran, invoice), TranKind::Order};
    EXPECT_EQ(company.Lookup(Tran.TranTotal, invoice), 660);
    EXPECT_EQ(company.Lookup(Tran.TranTotal, back), 440);
    EXPECT_EQ(user.Text("Order No"), QString::number(back.no));
    EXPECT_EQ(user.Rows("gFinalise").size(), 4);
    user.CloseBox();

    // A pricing error is put right, and the adjustment printed.
    Run("fDAdjust").Press(Qt::ALT | Qt::Key_N);
    user.Fill("eDebtorId", "Acme")
        .Fill("eTranTotal", "-22")
        .Fill("eStaffId", "Correction")
        .Fill("eExtraInfo", "Pricing error");
    user.Click("OK").Answer("Finalise adjustment number 1 ?", Yes);
    ASSERT_EQ(printers.jobs.size(), 2);  // the back order's picking slip, and this
    EXPECT_THAT(printers.jobs[1].Text(), HasSubstr("Pricing error"));
    user.CloseBox();

    // On the phone: the account, the deposit, what is outstanding and the day's sales.
    Run("feDebLedger");
    EXPECT_THAT(user.Rows("gLedger"),
                ElementsAre(QString("15/03/2024|Payment|Receipt # %1|-$800.00|-$800.00").arg(deposit.no),
                            QString("15/03/2024|Sales|Invoice # %1|$660.00|-$140.00").arg(order.no),
                            "15/03/2024|Adjustment|Adjustment # 1|-$22.00|-$162.00"));
    user.CloseBox();
    Run("feDPayments").Fill("eDebtorId", "Acme").Press(Qt::Key_F5);
    EXPECT_THAT(user.Rows("gAlloc"), ElementsAre(QString("%1|%2|$660.00").arg(deposit.no).arg(invoice.no),
                                                 QString("%1|%2|$140.00").arg(deposit.no).arg(back.no)));
    user.CloseBox();
    Run("feDOutstand").Click("bRefresh");
    EXPECT_THAT(user.Rows("gOutstandingView"),
                ElementsAre(QString("%1|Acme Tiling||Order|15/03/2024|15/03/2024||$440.00|$140.00|$300.00|Head "
                                    "Office|Pat Seller")
                                .arg(back.no)));
    user.CloseBox();
    Run("feSalesTotals").Check("cbEstimates", false).Check("cbOrders", false).Click("bCalculate");
    EXPECT_EQ(user.Text("Sales Total"), "$660.00");
    user.CloseBox();

    // The invoice and the back order are found by the customer's own number, and the back order shows what is paid.
    Run("feFindDebTran").Click("bFilter").Fill("eOrderNo", "2024-17").Click("bFilterOK");
    EXPECT_EQ(user.Rows("gList").size(), 2);
    user.CloseBox();
    Run("feDPayDetails").Click("bLast");
    EXPECT_EQ(user.Text("Transaction No"), QString::number(back.no));
    EXPECT_EQ(user.Text("Left Owing"), "$300.00");
    user.CloseBox();

    EXPECT_EQ(user.Message(), "");
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace kovra
