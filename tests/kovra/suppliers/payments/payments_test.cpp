/*
 * Drives the supplier payment window as a user would and checks what reaches the database, the
 * ledger and the printer. Saving a payment with a discount creates a linked credit, allocating
 * sets the payment plus its discount against open orders, and finalising turns payment and credit
 * into their final kinds. Documents are keyed by number and kind, so a key taken before finalising
 * no longer finds the document afterwards. The tests share the fixture's company and user robot,
 * and many steps rely on the window that the step before left open.
 */
#include "../accounts_fixture.h"
#include "kovra/common/printing/prints.h"

namespace testing_support {
namespace {

class SupplierPayments : public SupplierAccountsTest {
protected:
    Robot& Enter(const QString& amount) { return EnterPayment(amount); }
    // The credit's number is read from the payment's ChildTran, while the caller supplies the kind
    // because finalising changes it. The payment is looked up under its unfinalised kind, so this
    // must be called before finalising.
    TranKey DiscountCredit(int paymentNo, const char* kind) {
        return {company.Lookup(Tran.ChildTran, TranKey{paymentNo, TranKind::SupplierPayment}), kind};
    }
};

TEST_F(SupplierPayments, APaymentLessADiscountSettlesTheOrderAndTurnsItsCreditFinal) {
    FakePrinters printers;
    company.ChangeSettings(PrintControl, {{PrintControl.CPay, true}});
    company.ChangeSettings(System, {{System.GSTText, 10.0}});
    const TranKey order = Bought(100);
    Enter("95").Fill("Discount", "5").Click("OK");
    const TranKey credit = DiscountCredit(1, TranKind::SupplierCredit);
    ASSERT_NE(credit.no, 0);
    EXPECT_EQ(company.Lookup(Tran.TranTotal, credit), 5);
    // 5 less 5 / 1.1 = 4.55 rounded.
    EXPECT_EQ(company.Lookup(Tran.TaxTotal, credit), 0.45);
    EXPECT_EQ(company.Lookup(TranDetail.Price, credit), 4.55);
    EXPECT_EQ(company.Lookup(TranDetail.Description, credit), "Discount Credit from Receipt # 1");
    // The credit has nothing open as soon as the payment is saved, before anything is finalised:
    // its 5 already counts towards the payment.
    EXPECT_EQ(Owing(credit), 0);

    Ask(Windows::SupplierPayment, TranKey{1, TranKind::SupplierPayment});
    AllocateToFirst().Screenshot("supplier-payment");
    // The 95 paid and the 5 discount go to the order as one amount of 100, which leaves it owing
    // $0.00.
    EXPECT_THAT(user.Rows("gAlloc"), ElementsAre(QString::number(order.no) + "|Purch Order: Fin|$0.00|$100.00"));
    EXPECT_EQ(user.Text("eAlloc"), "$100.00");
    EXPECT_FALSE(user.Enabled("eCreditorId"));
    user.Click("bFinalise").Answer("Finalise payment receipt number 1 ?", Yes);

    EXPECT_TRUE(FullyPaid(order));
    EXPECT_THAT(Balances(), ElementsAre(0, 0, 0, 0, 0));
    EXPECT_EQ(Ledger().last(), "Receipt # 1 -100 0");
    // Finalising keeps the credit's number and changes its kind, so it is now found under a new
    // key. The allocation that joins it to the payment carries the final kinds on both sides.
    const TranKey finalCredit{credit.no, TranKind::FinalSupplierCredit};
    EXPECT_TRUE(company.Exists(Tran, finalCredit));
    EXPECT_TRUE(company.Exists(Allocation, {1, TranKind::FinalSupplierPayment, credit.no, finalCredit.type}));
    EXPECT_EQ(Owing(finalCredit), 0);
    for (const char* control : {"eTranDate", "eCreditorId", "ePayment", "eDiscount", "bAllocate", "bFinalise"})
        EXPECT_FALSE(user.Enabled(control)) << control;
    // CPay was switched on above, so finalising has printed one receipt by itself, and the button
    // adds a second. The size is asserted first because the next check indexes jobs[0].
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_THAT(printers.jobs[0].Text(), testing::AllOf(HasSubstr("PAYMENT RECEIPT : 1"), HasSubstr("Remittance # : 1"),
                                                        HasSubstr("Payment Received : $100.00")));
    user.Click("bPrint");
    EXPECT_EQ(printers.jobs.size(), 2u);
    user.Click("OK");
    EXPECT_TRUE(BooksAreInOrder());
}

// The remittance prints whatever the copies are set to; at none it leaves the choice to the user.
TEST_F(SupplierPayments, TheRemittancePrintsInEveryRowOfTheCopiesTable) {
    FakePrinters printers;
    Bought(40);
    Enter("40");
    AllocateToFirst().Click("OK");
    const TranKey payment{1, TranKind::SupplierPayment};
    // The first number is the count passed to PrintDocument, the second the company's own count,
    // the third its print setting. An explicit 2 wins over a company count of 3, kCompanyCopies
    // takes the 3, and a print setting of 1 brings up the dialog in both cases. A company count of
    // 0 falls back to the dialog as well, so a job still comes out.
    const struct {
        int asked, set, dialog;
        const char* printed;  // copies, or "ask" for the print dialog
    } cases[] = {{2, 3, 0, "2"},
                 {2, 3, 1, "ask"},
                 {kCompanyCopies, 3, 1, "ask"},
                 {kCompanyCopies, 3, 0, "3"},
                 {kCompanyCopies, 0, 0, "ask"},
                 {kCompanyCopies, -2, 1, "ask"}};
    for (const auto& test : cases) {
        // The loop variable is a reference into the array, so the subtraction gives the row's
        // index for a failure message.
        SCOPED_TRACE(&test - cases);
        company.ChangeSettings(System, {{System.CopiesCPay, test.set}, {System.TranPrintSetting, test.dialog}});
        printers.jobs.clear();
        PrintDocument(company, Prints::SupplierPayment, payment, test.asked);
        ASSERT_EQ(printers.jobs.size(), 1u);
        EXPECT_EQ(printers.jobs[0].dialogShown ? "ask" : std::to_string(printers.jobs[0].copies), test.printed);
    }

    // The button prints the company's copies only where they are meant for the buttons too.
    company.ChangeSettings(System, {{System.CopiesCPay, 2}, {System.TranPrintSetting, 0}});
    // The jobs gathered from here are checked by position further down: the first button press,
    // the second press with the changed setting, then finalising. Clearing the list keeps the
    // table's last job out of that count.
    printers.jobs.clear();
    Ask(Windows::SupplierPayment, payment).Click("bPrint");
    company.ChangeSettings(System, {{System.CopiesAffectPrintButtons, true}});
    user.Click("bPrint");
    // Finalising with none set still prints, through the print dialog.
    company.ChangeSettings(System, {{System.CopiesCPay, 0}});
    company.ChangeSettings(PrintControl, {{PrintControl.CPay, true}});
    user.Click("bFinalise").Answer("Finalise payment receipt number 1 ?", Yes).Click("OK");
    ASSERT_EQ(printers.jobs.size(), 3u);
    EXPECT_EQ(printers.jobs[0].copies, 1);
    EXPECT_EQ(printers.jobs[1].copies, 2);
    EXPECT_TRUE(printers.jobs[2].dialogShown);
    EXPECT_THAT(printers.jobs[2].Text(), HasSubstr("PAYMENT RECEIPT : 1"));

    // Asked for as it was before finalising, it is no longer there, and nothing else prints in its place.
    printers.jobs.clear();
    // The key still names the SupplierPayment kind, while receipt 1 is now stored as
    // FinalSupplierPayment.
    EXPECT_THROW(PrintDocument(company, Prints::SupplierPayment, payment, 1), platform::UserError);
    EXPECT_TRUE(printers.jobs.empty());
}

TEST_F(SupplierPayments, TheOpenDocumentsShowTheirDatesAndTotalsAndAPeriodNarrowsThem) {
    const TranKey march = Bought(100);
    const TranKey february = Bought(60);
    // Both orders carry the same transaction date, so moving back the finalised date alone is what
    // separates them in the period filter below.
    company.Find(Tran, february).Update({{Tran.FinalisedDate, Date(2024, 2, 10)}});
    Enter("100").Click("bAllocate").Screenshot("supplier-allocation");
    // Builds an expected grid row. The number fills %1 first, then the two-argument call fills %2
    // and %3 together. %3 stands twice because nothing is allocated yet and both amounts are the
    // full total.
    const auto row = [](const TranKey& order, const char* finalised, const char* total) {
        return QString("%1|15/03/2024|15/03/2024|Head Office|%2|Purch Order: Fin|%3|%3")
            .arg(order.no)
            .arg(finalised, total);
    };
    EXPECT_THAT(user.Rows("gOpen"),
                ElementsAre(row(march, "15/03/2024", "$100.00"), row(february, "10/02/2024", "$60.00")));
    // Seen from March, an order finalised on 10 February belongs to the 30 days period, while one
    // finalised on 15 March does not.
    user.Choose("Period Filter", "30 Days");
    EXPECT_THAT(user.Cells("gOpen", "Transaction No."), ElementsAre(QString::number(february.no)));
    user.Click("OK");
}

TEST_F(SupplierPayments, OnlyAnExactAllocationIsFinalised) {
    Bought(100);
    Enter("100");
    // The allocation dialog closes on 99.99 of the 100 without complaint. It is finalising that
    // demands an exact match, and one cent short is enough for a refusal with nothing posted.
    AllocateToFirst().Click("bAllocate").TypeCell("gAlloc", "Amount", "99.99").Click("OK");
    user.Click("bFinalise").Dismiss("The payment has not been correctly allocated.");
    EXPECT_EQ(Count(TranKind::FinalSupplierPayment), 0);
    user.Click("bAllocate").TypeCell("gAlloc", "Amount", "100").Click("OK");
    user.Click("bFinalise").Answer("Finalise payment receipt number 1 ?", Yes).Click("OK");
    EXPECT_THAT(Balances(), ElementsAre(0, 0, 0, 0, 0));
    EXPECT_TRUE(BooksAreInOrder());
}

// Follows the checks in the order the window makes them: supplier, date, payment type, then sales
// person, who is asked for because StaffCompulsory is on.
TEST_F(SupplierPayments, EachMissingValueIsAskedForInTurn) {
    company.ChangeSettings(System, {{System.StaffCompulsory, true}});
    Ask(Windows::SupplierPayment).Click("bAllocate").Dismiss("A supplier must be chosen.");
    EXPECT_EQ(user.Focused(), "eCreditorId");
    user.Fill("eCreditorId", "Terra");
    // These dates lie just outside March 2024 on either side. Both are refused on leaving the box,
    // and the focus returns to it.
    for (const char* date : {"01/04/2024", "29/02/2024"}) {
        user.Fill("eTranDate", date).Dismiss("Please choose a date within the current system month.");
        EXPECT_EQ(user.Focused(), "eTranDate");
    }
    // Within the month but after today passes the box, not the save.
    user.Fill("eTranDate", "16/03/2024").Fill("eReceiptType", "Cash").Click("OK");
    // The refusal also empties the date, so a new one must be entered before a save can get as far
    // as the payment type.
    user.Dismiss("Please choose a date within the current system month and not after today.");
    EXPECT_EQ(user.Text("eTranDate"), "");
    user.Fill("eReceiptType", "").Fill("eTranDate", "01/03/2024").Click("OK").Dismiss("A payment type must be chosen.");
    user.Fill("eReceiptType", "Cash").Click("OK").Dismiss("A sales person must be entered.");
    user.Fill("eStaff", "Pat").Click("OK");
    EXPECT_EQ(company.Lookup(Tran.TranDate, TranKey{1, TranKind::SupplierPayment}), Date(2024, 3, 1));
}

TEST_F(SupplierPayments, AZeroedDiscountOrADeletedPaymentTakesItsCreditAlong) {
    const TranKey order = Bought(100);
    Enter("90").Fill("Discount", "10").Click("OK");
    const TranKey credit = DiscountCredit(1, TranKind::SupplierCredit);
    // A changed discount changes the one credit.
    Ask(Windows::SupplierPayment, TranKey{1, TranKind::SupplierPayment}).Fill("Discount", "12").Click("OK");
    EXPECT_EQ(DiscountCredit(1, TranKind::SupplierCredit).no, credit.no);
    EXPECT_EQ(company.Lookup(Tran.TranTotal, credit), 12);
    EXPECT_EQ(Count(TranKind::SupplierCredit), 1);
    Ask(Windows::SupplierPayment, TranKey{1, TranKind::SupplierPayment}).Fill("Discount", "0").Click("OK");
    // Zeroing the discount removes the credit and sets the payment's link back to 0, so the
    // payment does not point at a record that is gone.
    EXPECT_FALSE(company.Exists(Tran, credit));
    EXPECT_EQ(company.Lookup(Tran.ChildTran, TranKey{1, TranKind::SupplierPayment}), 0);

    Enter("60").Fill("Discount", "5").Click("OK");
    const TranKey second = DiscountCredit(2, TranKind::SupplierCredit);
    Ask(Windows::SupplierPayment, TranKey{2, TranKind::SupplierPayment});
    AllocateToFirst().Click("OK");
    // The 60 paid and the 5 discount take 65 off the order's 100. The first payment of 90 was not
    // allocated, so it does not count here.
    EXPECT_EQ(Owing(order), 35);

    Run("fCPayments").Screenshot("supplier-payments");
    // The list shows what was paid without the discount: $60.00 for the payment that allocated 65.
    EXPECT_THAT(user.Cells("gList", "Amount"), ElementsAre("$90.00", "$60.00"));
    user.ClickRow("gList", "$60.00")
        .Click("bDelete")
        .Answer("Are you sure you want to delete receipt number \"2\" ?", Yes);
    EXPECT_EQ(user.Message(), "");
    // Deleting the payment gives its 65 back to the order, which owes the full 100 again and is no
    // longer marked as paid.
    EXPECT_EQ(Owing(order), 100);
    EXPECT_FALSE(FullyPaid(order));
    EXPECT_FALSE(company.Exists(Tran, second));
    EXPECT_THAT(user.Cells("gList", "Amount"), ElementsAre("$90.00"));
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(SupplierPayments, AFinalisedPaymentStays) {
    Bought(40);
    Enter("40");
    AllocateToFirst().Click("bFinalise").Answer("Finalise payment receipt number 1 ?", Yes).Click("OK");
    // The button can still be pressed for a finalised payment. The refusal comes as a message in
    // place of the usual question, and the row stays.
    Run("fCPayments").ClickRow("gList", "$40.00").Click("bDelete");
    user.Dismiss("This payment has been finalisd. Cannot delete.");
    EXPECT_EQ(Count(TranKind::FinalSupplierPayment), 1);
    EXPECT_EQ(user.Cells("gList", "Fin.").value(0), "[x]");
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace testing_support
