// A month of the supplier's account, through the windows: a purchase order made from a customer's order, received,
// partly returned, adjusted, paid less a settlement discount, printed, and aged at the month's end.

#include "../accounts_fixture.h"
#include "kovra/sales/sales.h"
#include "tests/support/office/document_entry.h"

namespace testing_support {
namespace {

class SupplierMonth : public SupplierAccountsTest {
protected:
    // The shared fixture registers only pickers and supplier windows, and this walk begins at a
    // customer's order, so the sales windows are added here.
    SupplierMonth() {
        RegisterSalesWindows(registry);
        company.ChangeSettings(System, {{System.GSTAdjust, 10.0}, {System.AutoOpenOrder, 0}});
    }

    FakePrinters printers;
    const int acme = AddCustomer(company, "Acme Tiling");
    const int slate = AddItem(company, {.description = "Slate"});
};

TEST_F(SupplierMonth, FromTheCustomersOrderToTheAgedLedger) {
    AddListCode(company, "A", "Rounding");
    Run("fOrder").Fill("eDebtorId", "Acme");
    EnterLine(user, "Slate", "6");
    EnterLine(user, "Slate", "4");
    const QString sale = user.Text("eTranNo");
    user.Command("Create Puchase Order From Order");
    EXPECT_EQ(user.Text("eOrderNo"), sale);
    user.Fill("eCreditorId", "Terra").Click("bAll").Click("OK");
    EXPECT_EQ(user.Title(), "Purchase Orders");
    const TranKey order{1, TranKind::PurchaseOrder};
    EXPECT_EQ(user.Text("eTranNo"), "1");
    // The customer's two lines of 6 and 4 slate arrive as one purchase line of 10. At $20.00 each
    // with 10% tax they come to $220.00.
    EXPECT_EQ(company.Lookup(TranDetail.Qty, order), 10);
    EXPECT_EQ(company.Lookup(Tran.TranTotal, order), 220);
    user.Fill("eJobNo", "T-77").Fill("eFinalisedDate", "15/03/2024");
    user.Command("pmFinalise").Answer("Finalise this purchase order ?", Yes).Click("Close");
    EXPECT_THAT(Balances(), ElementsAre(220, 0, 0, 0, 0));

    // One square metre came broken.
    EnterLine(Run("fCCredit").Fill("Supplier Id", "Terra"), "Slate", "1", "NA");
    // Allocating the credit before it is finalised ties it to the purchase order, which is what
    // lowers that order's own debt.
    user.Click("Allocate").Press(Qt::Key_Return).Click("OK");
    user.Click("Finalise").Answer("Finalise credit number 1 ?", Yes).Click("Close");
    // The order keeps number 1 when it is finalised and only its kind changes. One slate returned
    // is $22.00 with tax, so 220 - 22 = 198 is left.
    EXPECT_EQ(Owing({1, TranKind::FinalPurchaseOrder}), 198);

    Ask(Windows::SupplierAdjustmentRecord)
        .Fill("eCreditorId", "Terra")
        .Fill("Amount (inc GST)", "0.50")
        .Fill("eStaffId", "Rounding")
        .Fill("Comments", "Freight rounding")
        .Click("OK");

    // The order's 198 and the adjustment's 0.50 make 198.50, which 190 paid and 8.50 discount
    // cover exactly. Return is pressed twice to take up both documents.
    Ask(Windows::SupplierPayment)
        .Fill("eCreditorId", "Terra")
        .Fill("Amount", "190")
        .Fill("Discount", "8.50")
        .Fill("eReceiptType", "Cash")
        .Click("bAllocate")
        .Press(Qt::Key_Return, 2)
        .Click("OK");
    EXPECT_EQ(user.Text("eAlloc"), "$198.50");
    user.Click("bFinalise").Answer("Finalise payment receipt number 1 ?", Yes).Click("bPrint").Click("OK");
    // 220 - 22 + 0.50 - 198.50 = 0. A discount left out of the posting would show here as 8.50
    // still owed.
    EXPECT_THAT(Balances(), ElementsAre(0, 0, 0, 0, 0));
    // The receipt is the first thing printed in the whole walk, since the fixture has switched off
    // automatic printing for the earlier documents.
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_THAT(printers.jobs[0].Text(), HasSubstr("Payment Received : $198.50"));

    Run("fCCreditFin").Click("bPrint");
    ASSERT_EQ(printers.jobs.size(), 2u);
    EXPECT_THAT(printers.jobs[1].Text(), HasSubstr("Credit Total : $22.00"));

    // The clock moves past the 24th, the first day on which March may be closed.
    clock.Set({Date(2024, 3, 29), {}});
    // The three questions come in this order, and each must be answered before the next appears.
    Run("fAgeSystemCreditors")
        .Click("bStart")
        .Answer("Have you printed the monthly statements ?", Yes)
        .Answer("Have you done a backup ?", Yes)
        .Answer("Age the supplier system now ?", Yes);
    EXPECT_EQ(LedgerMonth(company, kSuppliers), Date(2024, 4, 1));
    EXPECT_EQ(Ledger().last(), "April 2024 0 0");
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace testing_support
