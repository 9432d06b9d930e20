/*
 * Follows customer receipts, deposits and refunds from entry to posting, checking the ledger, the
 * age columns, printing, mail and the receipts list. A receipt is entered for Acme, allocated to
 * the first open document and either kept open with OK or posted with bFinalise, which asks about
 * any unallocated rest before it asks for confirmation. Receipt numbers start at 1 in each test,
 * and the expected questions rely on that.
 */
#include "fixture.h"
#include "kovra/posting/accounts/month_end.h"
#include "tests/support/office/outgoing_mail.h"
#include "tests/support/paper/printout.h"

namespace testing_support {
namespace {

constexpr char kOverReceipt[] = "The receipt has not been fully allocated.\nIs this an over receipt ?";

class Receipts : public MoneyTest {
protected:
    Robot& Enter(const QString& amount) { return EnterPayment(amount); }
};

TEST_F(Receipts, AnAllocatedReceiptSettlesItsInvoiceInTheMonthThatHoldsIt) {
    const TranKey old = Invoice(150);
    clock.Set({Date(2024, 4, 2), {}});
    // Ageing puts the 150 into the 30-day column before the second invoice is added, so the two
    // invoices lie in different columns.
    AgeLedger(company, kCustomers, Date(2024, 3, 1));
    Invoice(40);

    Enter("140").Fill("Discount", "10");
    // This is all that the customer owes, 150 + 40, and not the amount of the receipt.
    EXPECT_EQ(user.Text("eTotal"), "$190.00");
    AllocateToFirst().Screenshot("receipt");
    // The payment of 140 and the discount of 10 together cover the 150, so nothing is left owing
    // on the line.
    EXPECT_THAT(user.Rows("gAlloc"), ElementsAre(QString::number(old.no) + "|Invoice|$0.00|$150.00"));
    EXPECT_EQ(user.Text("eAlloc"), "$150.00");
    // With an allocation made, the customer can no longer be changed.
    EXPECT_FALSE(user.Enabled("eDebtorId"));
    user.Click("bFinalise").Answer("Finalise receipt number 1 ?", Yes);

    EXPECT_EQ(user.Title(), "");
    EXPECT_TRUE(FullyPaid(old));
    // The 150 leaves the 30-day column that held it, and the current 40 is untouched.
    EXPECT_THAT(Balances(), ElementsAre(0, 40, 0, 0, 0));
    // The first three ledger rows come from the invoices and the ageing. The payment then takes
    // the balance from 190 to 50, and the discount takes it to 40.
    EXPECT_THAT(Ledger().mid(3), ElementsAre("Payment -140 50", "Credit Discount -10 40"));
    EXPECT_TRUE(BooksAreInOrder());

    Ask(Windows::ReceiptRecord, TranKey{1, TranKind::FinalReceipt});
    for (const char* control : {"eTranDate", "eDebtorId", "ePayment", "eDiscount", "bAllocate", "bFinalise"})
        EXPECT_FALSE(user.Enabled(control)) << control;
    EXPECT_TRUE(user.Enabled("bPrint"));
}

TEST_F(Receipts, WhatIsLeftOverStaysAsACreditOnlyWhenTheUserSaysSo) {
    Invoice(60);
    Enter("100");
    AllocateToFirst().Click("bFinalise").Answer(kOverReceipt, Yes).Answer("Finalise receipt number 1 ?", Yes);
    // The left-over 40 is kept by a pair of adjustments, which do not change the balance between
    // them.
    EXPECT_EQ(Count(TranKind::FinalCustomerAdjustment), 2);

    Enter("5").Click("bFinalise").Answer(kOverReceipt, No).Answer("Finalise receipt number 2 ?", Yes);
    EXPECT_EQ(Count(TranKind::FinalCustomerAdjustment), 2);
    // Answering No still finalises the receipt, only without adjustments: 60 - 100 - 5 = -45.
    EXPECT_THAT(Balances(), ElementsAre(0, -45, 0, 0, 0));
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(Receipts, AReceiptLoweredBelowItsAllocationsIsNotFinalised) {
    Invoice(100);
    Enter("100");
    // The allocation of 100 remains when the amount drops to 60, so finalising has to compare the
    // two again.
    AllocateToFirst().Fill("Amount", "60").Click("bFinalise");
    user.Dismiss("You have over allocated. Please deallocate before finalising.");

    // The allocation window makes the same check on closing, and it has to be satisfied there
    // before the receipt can go on.
    user.Click("bAllocate").Click("OK").Dismiss("You have over allocated. Please deallocate before closing.");
    user.TypeCell("gAlloc", "Amount", "60").Click("OK").Click("bFinalise").Answer("Finalise receipt number 1 ?", Yes);
    EXPECT_THAT(Balances(), ElementsAre(0, 40, 0, 0, 0));
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(Receipts, EachMissingValueIsAskedForInTurn) {
    company.ChangeSettings(System, {{System.StaffCompulsory, true}, {System.BranchDefaultsFrom, "N"}});
    Ask(Windows::ReceiptRecord).Click("OK").Dismiss("A customer must be chosen.");
    EXPECT_EQ(user.Focused(), "eDebtorId");
    user.Fill("eDebtorId", "Acme");
    // One date falls on the sixteenth of the ledger month itself and the other on the last day of
    // the month before; both are refused, while 01/03/2024 is taken below.
    for (const char* date : {"16/03/2024", "29/02/2024"}) {
        user.Fill("eTranDate", date).Dismiss("Please choose a date within the current system month.");
        EXPECT_EQ(user.Focused(), "eTranDate");
    }
    user.Fill("eTranDate", "01/03/2024").Click("OK").Dismiss("A receipt type must be chosen.");
    user.Fill("eReceiptType", "Cash").Click("OK").Dismiss("A sales person must be entered.");
    user.Fill("eStaff", "Pat").Click("OK").Dismiss("A branch must be chosen.");
    user.CloseBox().Fill("eBranch", "Head").Click("OK");
    // OK stores the receipt without posting it, so it is found under the open kind and not as a
    // FinalReceipt.
    EXPECT_EQ(company.Lookup(Tran.TranDate, TranKey{1, TranKind::Receipt}), Date(2024, 3, 1));
}

TEST_F(Receipts, AReceiptIsPrintedWhenItIsFinalisedAndPrintedAndMailedOnRequest) {
    FakePrinters printers;
    MailServer server;
    SendMailThrough(server, company);
    // Turns back on the automatic printing that the fixture switched off.
    company.ChangeSettings(PrintControl, {{PrintControl.DPay, true}});
    company.Find(Debtors, {acme}).Update({{Debtors.EMail, "pay@acme.test"}});
    Invoice(30);

    // The window has to stay open after finalising, or there would be no bPrint and bEMail to
    // click.
    Enter("30").Check("cbAutoClose", false);
    AllocateToFirst().Click("bFinalise").Answer("Finalise receipt number 1 ?", Yes).Click("bPrint").Click("bEMail");
    // One job comes from finalising and one from bPrint.
    ASSERT_EQ(printers.jobs.size(), 2u);
    for (const FakePrinters::Job& job : printers.jobs)
        EXPECT_THAT(job.Text(), testing::HasSubstr("Payment Received : $30.00"));
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_THAT(server.Received()[0].recipients, ElementsAre("pay@acme.test"));
    EXPECT_EQ(company.All(SentMail).Count(), 1);
}

TEST_F(Receipts, TheListDeletesOnlyOpenReceiptsAndReopensWhatTheyPaid) {
    const TranKey invoice = Invoice(30);
    Enter("30");
    AllocateToFirst().Click("OK");
    Finalise(company, AddReceipt(company, acme, 7));
    // The list reaches back 400 days, so this receipt is just inside it and the next one, a day
    // older, just outside.
    AddReceipt(company, acme, 8, 0, {{Tran.TranDate, Today() - 400}});
    AddReceipt(company, acme, 9, 0, {{Tran.TranDate, Today() - 401}});

    Run("fDPayments").Screenshot("receipts");
    // Newest goes by receipt number and not by date: number 3, dated 400 days back, stands before
    // numbers 2 and 1.
    EXPECT_THAT(user.Cells("gList", "Payment"), ElementsAre("$8.00", "$7.00", "$30.00")) << "the newest first";
    EXPECT_EQ(user.Cell("gList", "Receipt No"), "3") << "and the list opens on it";
    user.ClickRow("gList", "$7.00").Click("bDelete").Dismiss("This receipt has been finalisd. Cannot delete.");
    EXPECT_TRUE(FullyPaid(invoice));
    user.ClickRow("gList", "$30.00")
        .Click("bDelete")
        .Answer("Are you sure you want to delete receipt number \"1\" ?", Yes);
    EXPECT_FALSE(FullyPaid(invoice));
    // Loading everything brings in the 9.00, and the deleted 30.00 is gone.
    EXPECT_THAT(user.Click("bLoadAll").Cells("gList", "Payment"), ElementsAre("$9.00", "$8.00", "$7.00"));

    user.Click("bEMail").Dismiss("The customer in this receipt does not have an email address entered.");
    user.Type("eSearch", "9.00").Press(Qt::Key_Return);
    EXPECT_EQ(user.Text("Receipt No"), "4");
    // A receipt's number takes that receipt, though the newer ones listed before it hold the digit in their dates.
    user.Press(Qt::Key_Escape).Type("eSearch", "2").Press(Qt::Key_Return);
    EXPECT_EQ(user.Text("Receipt No"), "2");
}

TEST_F(Receipts, ADepositIsHeldToWhatIsOwingAtTheMomentItIsTaken) {
    const TranKey order = Order(100);
    Ask(Windows::OrderReceipt, order).Click("OK").Dismiss("An amount must be entered.");
    // F3 fills in the whole amount owing, which the next line shows as 100.
    user.Focus("Amount").Press(Qt::Key_F3).Keys("Cash");
    EXPECT_EQ(user.Text("Amount"), "$100.00");

    // Another till takes 12.65 while this window still offers 100, so the amount must be checked
    // against what is owing when OK is pressed. Only 87.35 can be taken now.
    TakeDeposit(*OtherWorkstation(), order, 12.65);
    user.Click("OK").Dismiss(
        "The receipt entered is more than what is left owing. Please reduce the amount being paid on this invoice.");
    EXPECT_EQ(Count(TranKind::FinalReceipt), 1);

    user.Fill("Amount", "87.35").Fill("Tendered Amount", "100").Screenshot("deposit");
    // Change is what was tendered less the amount: 100 - 87.35 = 12.65.
    EXPECT_EQ(user.Text("Change"), "$12.65");
    user.Click("OK").Dismiss("Receipt Number : 2");
    EXPECT_TRUE(FullyPaid(order));
    EXPECT_TRUE(BooksAreInOrder());

    Ask(Windows::OrderReceipt, Order(20)).Fill("Amount", "5").Click("Cancel");
    EXPECT_EQ(user.Message(), "");
    // Cancelling leaves the count at the two deposits taken on the first order.
    EXPECT_EQ(Count(TranKind::FinalReceipt), 2);
}

TEST_F(Receipts, ARefundPaysOutNoMoreThanTheCreditHasLeft) {
    const TranKey credit = Credit(100);
    Ask(Windows::Refund, credit).Screenshot("refund").Click("OK").Dismiss("A payment type must be chosen.");
    // The user types a refund as a positive amount; it is stored as a negative payment, which
    // brings the credit balance from -100 to -60.
    user.Fill("eReceiptType", "Cash").Fill("Amount", "-500").Click("OK");
    user.Dismiss("The amount of a refund must be more than zero.");
    user.Fill("Amount", "40").Click("OK").Dismiss("Receipt Number : 1");
    EXPECT_EQ(company.Lookup(Tran.Payment, TranKey{1, TranKind::FinalReceipt}), -40);
    EXPECT_THAT(Ledger(), ElementsAre("Credit -100 -100", "Payment 40 -60"));
    EXPECT_EQ(Owing(credit), 60);

    // Only 60 of the credit is left, so one cent more is refused.
    Ask(Windows::Refund, credit).Fill("Amount", "60.01").Click("OK");
    user.Dismiss("The amount cannot be more than what's left outstanding.").Click("Cancel");
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace testing_support
