#include "../accounts_fixture.h"
#include "kovra/posting/accounts/month_end.h"
#include "tests/support/office/document_entry.h"

namespace testing_support {
namespace {

class SupplierAllocation : public SupplierAccountsTest {
protected:
    void TearDown() override {
        EXPECT_EQ(user.Message(), "");
        EXPECT_TRUE(BooksAreInOrder());
    }
    QString Summary() const { return user.Text("lTotal") + "|" + user.Text("lUnallocated"); }
    // A payment of 100 by cash, with its allocation dialog open.
    Robot& Enter100() { return EnterPayment("100").Click("bAllocate"); }
    Robot& FinaliseFirstPayment() {
        return user.Click("bFinalise").Answer("Finalise payment receipt number 1 ?", Yes).Click("OK");
    }
};

// 100 paid against 70 and 50 owed: the second order gets the 30 left and still owes 20.
TEST_F(SupplierAllocation, APaymentGivesEachOrderWhatItOwesUntilItRunsOutAndNoMore) {
    const TranKey first = Bought(70);
    const TranKey second = Bought(50);
    Enter100().DoubleClickRow("gOpen", "$70.00");
    EXPECT_EQ(Summary(), "Total  $70.00 |Unallocated  $30.00 ");
    user.DoubleClickRow("gOpen", "$50.00");
    EXPECT_EQ(Summary(), "Total  $100.00 |Unallocated  $0.00 ");
    EXPECT_THAT(user.Cells("gAlloc", "Amount "), ElementsAre("$70.00", "$30.00"));
    EXPECT_THAT(user.Cells("gOpen", "Owing "), ElementsAre("$20.00"));
    EXPECT_TRUE(FullyPaid(first));
    EXPECT_FALSE(FullyPaid(second));

    // A cent more than the payment is refused and the amount goes back.
    user.TypeCell("gAlloc", "Amount ", "30.01").Press(Qt::Key_Up).Dismiss("Too much was allocated.");
    EXPECT_THAT(user.Cells("gAlloc", "Amount "), ElementsAre("$70.00", "$30.00"));
    user.Click("OK");
    FinaliseFirstPayment();
    EXPECT_THAT(Balances(), ElementsAre(20, 0, 0, 0, 0));
    EXPECT_EQ(Ledger().last(), "Receipt # 1 -100 20");
    EXPECT_EQ(Owing(second), 20);
}

// A credit with 40 still open adds 40 to what the payment can spend; finalising leaves ledger and buckets agreeing.
TEST_F(SupplierAllocation, ACreditTakenUpRaisesWhatIsLeftToAllocate) {
    const TranKey order = Bought(150);
    EnterTextLine(Run("fCCredit").Fill("Supplier Id", "Terra").Check("Tax Exempt"), "Breakages", "40");
    user.Click("Finalise").Answer("Finalise credit number 1 ?", Yes);
    EXPECT_THAT(Balances(), ElementsAre(110, 0, 0, 0, 0));

    Enter100().DoubleClickRow("gOpen", "$40.00");
    EXPECT_THAT(user.Cells("gAlloc", "Amount "), ElementsAre("-$40.00"));
    EXPECT_EQ(Summary(), "Total  -$40.00 |Unallocated  $140.00 ");
    user.DoubleClickRow("gOpen", "$150.00");
    EXPECT_EQ(Summary(), "Total  $100.00 |Unallocated  $0.00 ");
    user.Click("OK");
    FinaliseFirstPayment();
    EXPECT_EQ(Owing(order), 10);
    EXPECT_TRUE(FullyPaid({1, TranKind::FinalSupplierCredit}));
    EXPECT_THAT(Balances(), ElementsAre(10, 0, 0, 0, 0));
    EXPECT_EQ(Ledger().last(), "Receipt # 1 -100 10");
}

// Over-allocated by a payment lowered after allocating: the dialog keeps the user until it is put right.
TEST_F(SupplierAllocation, APaymentLoweredBelowItsAllocationsCannotBeClosedOrFinalised) {
    Bought(100);
    Enter100().DoubleClickRow("gOpen", "$100.00").Click("OK");
    user.Fill("Amount", "80").Click("bFinalise").Dismiss("The payment has not been correctly allocated.");
    user.Click("bAllocate").Click("OK").Dismiss("You have over allocated. Please deallocate before closing.");
    user.TypeCell("gAlloc", "Amount ", "80").Click("OK");
    FinaliseFirstPayment();
    EXPECT_THAT(Balances(), ElementsAre(20, 0, 0, 0, 0));
}

// Aged on the 25th, the ledger is in April while the calendar is not: a payment dated the 1st of April is taken, and
// the 95 paid and 5 discount come off the 30 days that March's order has become.
TEST_F(SupplierAllocation, AfterAnEarlyMonthEndAPaymentIsDatedItsFirstDayAndPaysTheOlderBucket) {
    const TranKey order = Bought(100);
    clock.Set({Date(2024, 3, 25), {}});
    ASSERT_TRUE(AgeLedger(company, kSuppliers, Date(2024, 3, 1)));
    EXPECT_THAT(Balances(), ElementsAre(0, 100, 0, 0, 0));
    // Today's date, outside the ledger's month, is refused as soon as it is left.
    Ask(Windows::SupplierPayment).Press(Qt::Key_Tab).Dismiss("Please choose a date within the current system month.");
    EXPECT_EQ(user.Text("eTranDate"), "");
    user.Fill("eTranDate", "01/04/2024").Fill("eCreditorId", "Terra").Fill("Amount", "95").Fill("Discount", "5");
    user.Fill("eReceiptType", "Cash");
    user.Click("bAllocate").Press(Qt::Key_Return).Click("OK");
    FinaliseFirstPayment();
    EXPECT_TRUE(FullyPaid(order));
    EXPECT_THAT(Balances(), ElementsAre(0, 0, 0, 0, 0));
    // Posted on the day, before the month's opening, which then opens on nothing owed.
    EXPECT_THAT(Ledger().mid(1), ElementsAre("Receipt # 1 -100 0", "April 2024 0 0"));
    const TranKey payment{1, TranKind::FinalSupplierPayment};
    EXPECT_EQ(company.Lookup(Tran.TranDate, payment), Date(2024, 4, 1));
    EXPECT_EQ(company.Lookup(Tran.FinalisedDate, payment), Date(2024, 3, 25));
}

}  // namespace
}  // namespace testing_support
