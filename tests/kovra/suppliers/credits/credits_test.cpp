/*
 * Follows a supplier credit from entry through allocation to its finalising or deletion, and
 * checks what each step does to stock, to the order it settles and to the supplier's balance. Two
 * figures are kept apart throughout: what a document still owes, which allocations lower, and the
 * account's balance, which changes when the credit is finalised. Most tests drive the credit
 * window through the robot and rely on the credit being the first, number 1. The teardown then
 * checks that the books agree.
 */
#include "../accounts_fixture.h"
#include "kovra/common/printing/prints.h"
#include "kovra/posting/accounts/month_end.h"
#include "platform/forms/editors/editor.h"
#include "tests/support/office/document_entry.h"

namespace testing_support {
namespace {

class SupplierCredits : public SupplierAccountsTest {
protected:
    // Runs after every test, so each message a test provokes must also be dismissed in it.
    void TearDown() override {
        EXPECT_EQ(user.Message(), "");
        EXPECT_TRUE(BooksAreInOrder());
    }

    Robot& NewCredit() { return Run("fCCredit").Fill("Supplier Id", "Terra"); }
    // Answers the question for credit number 1, so it suits only the first credit of a test.
    // Whatever follows the answer is left to the caller.
    Robot& FinaliseFirst() { return user.Click("Finalise").Answer("Finalise credit number 1 ?", Yes); }
    // "sub total - handling charge + tax = total", as they are shown.
    QString Totals() const {
        return QString("%1 - %2 + %3 = %4")
            .arg(user.Text("eSubTotal"), user.Text("Handling Charge"), user.Text("GST"), user.Text("Credit Total"));
    }
    double InStock() { return company.Lookup(Shades.InStock, {slate, "A1"}); }

    // The number alone does not identify a document. Finalising keeps the number 1 and changes the
    // kind, so the two keys tell the stages apart.
    const TranKey live{1, TranKind::SupplierCredit};
    const TranKey finalised{1, TranKind::FinalSupplierCredit};
    FakePrinters printers;
    const int slate = AddItem(company, {.description = "Slate"});
};

TEST_F(SupplierCredits, ReturnedGoodsLeaveStockAndComeOffWhatTheSupplierIsOwed) {
    // The handling fee is a percentage taken off before tax: five slate are $100.00, less 10% is
    // $90.00, and 10% tax on that is $9.00, which gives $99.00.
    company.ChangeSettings(System, {{System.HandlingFee, 10.0}, {System.AutoOpenCCredit, 1}});
    company.ChangeSettings(PrintControl, {{PrintControl.CCred, true}});
    Bought(300);

    EnterLine(NewCredit(), "Slate", "5").Screenshot("supplier-credit");
    EXPECT_EQ(Totals(), "$100.00 - $10.00 + $9.00 = $99.00");
    FinaliseFirst().Answer("View finalised credit now ?", Yes).Screenshot("finalised-supplier-credit");
    EXPECT_EQ(user.Title(), "Supplier Finalised Credits");
    // The viewer shows the credit's exemption from tax, and nothing can change it.
    EXPECT_FALSE(user.Checked("Tax Exempt"));
    EXPECT_FALSE(user.Find<platform::Editor>("Tax Exempt").Editable());
    // Five of the 100 in stock have gone back to the supplier, and 300 - 99 = 201 is still owed.
    EXPECT_EQ(InStock(), 95);
    EXPECT_THAT(Balances(), ElementsAre(201, 0, 0, 0, 0));
    EXPECT_EQ(Ledger().last(), "Credit # 1 -99 201");
    // This copy came from finalising, because the setting was switched on above. The button below
    // prints a second one on request.
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_THAT(printers.jobs[0].Text(), testing::AllOf(HasSubstr("FINALISED CREDIT : 1"), HasSubstr("ADJUSTMENT NOTE"),
                                                        HasSubstr("Credit Total : $99.00")));
    user.Click("bPrint");
    EXPECT_EQ(printers.jobs.size(), 2u);
}

TEST_F(SupplierCredits, ACreditLoweredBelowWhatItHasAllocatedIsNotFinalised) {
    const TranKey order = Bought(150);
    EnterTextLine(NewCredit().Check("Tax Exempt"), "Breakages", "100");
    user.Click("Allocate").Press(Qt::Key_Return).Click("OK");
    EXPECT_EQ(Owing(order), 50);
    // With an amount allocated to one of this supplier's orders, the credit can no longer be moved
    // to another supplier.
    EXPECT_FALSE(user.Find<platform::Editor>("eCreditorId").Editable());
    // The credit is now worth 60 while 100 of it is allocated, so finalising has to be refused and
    // the credit has to stay live.
    ChangeLine(user, "Price (Ex)", "60");
    user.Click("Finalise").Answer("Finalise credit number 1 ?", Yes);
    user.Dismiss("You have over allocated. Please deallocate before finalising.");
    EXPECT_TRUE(company.Exists(Tran, live));

    // Cutting the allocation to 60 matches it to the credit again. The order then owes 150 - 60 =
    // 90, the same as the balance.
    user.Click("Allocate").TypeCell("gAlloc", "Amount", "60").Click("OK");
    FinaliseFirst();
    EXPECT_THAT(Balances(), ElementsAre(90, 0, 0, 0, 0));
    EXPECT_EQ(Ledger().last(), "Credit # 1 -60 90");
    EXPECT_EQ(Owing(order), 90);
}

TEST_F(SupplierCredits, WhatACreditLeavesUnallocatedComesOffTheOldestAmountsOwed) {
    const TranKey order = Bought(150);
    clock.Set({Date(2024, 4, 2), {}});
    // Closing March moves the 150 to the 30 days column, so the credit meets a debt that is no
    // longer current.
    ASSERT_TRUE(AgeLedger(company, kSuppliers, Date(2024, 3, 1)));
    EnterTextLine(NewCredit().Check("Tax Exempt"), "Breakages", "100");
    user.Click("Allocate").Press(Qt::Key_Return).TypeCell("gAlloc", "Amount", "60").Click("OK");
    FinaliseFirst();
    // The whole credit of 100 comes off the 30 days column, though only 60 was allocated: 150 -
    // 100 = 50. The order itself still owes 150 - 60 = 90. A credit posted to the current month
    // would have left -40 or -100 in the first column.
    EXPECT_THAT(Balances(), ElementsAre(0, 50, 0, 0, 0));
    EXPECT_EQ(Ledger().last(), "Credit # 1 -100 50");
    EXPECT_EQ(Owing(order), 90);
}

TEST_F(SupplierCredits, ADeletedCreditGivesBackWhatItSettled) {
    const TranKey order = Bought(150);
    EnterTextLine(NewCredit().Check("Tax Exempt"), "Breakages", "40");
    user.Click("Allocate").Press(Qt::Key_Return).Click("OK");
    EXPECT_EQ(Owing(order), 110);
    user.Click("Delete").Answer("Are you sure you want to delete credit # 1 ?", Yes);
    // The credit is not erased but kept under a deleted kind with the same number. Its allocation
    // does go, which returns the order from 110 to the full 150.
    EXPECT_EQ(company.Lookup(Tran.TranType, TranKey{1, TranKind::DeletedSupplierCredit}), "DCC");
    EXPECT_EQ(Owing(order), 150);
    EXPECT_FALSE(FullyPaid(order));
    EXPECT_FALSE(company.All(Allocation));
}

// A credit settles only orders; a payment takes up credits too, and a credit a finalised payment has taken up stays.
TEST_F(SupplierCredits, ACreditSettlesOnlyOrdersAndOneThatAFinalisedPaymentTookUpIsKept) {
    AddListCode(company, "A", "Discount");
    const TranKey order = Bought(100);
    Ask(Windows::SupplierAdjustmentRecord)
        .Fill("eCreditorId", "Terra")
        .Fill("Amount (inc GST)", "7")
        .Fill("eStaffId", "Discount")
        .Fill("Comments", "Freight")
        .Click("OK");
    EnterTextLine(NewCredit().Check("Tax Exempt"), "Breakages", "40");
    user.Click("Allocate");
    // The adjustment of 7 is open as well, yet it is not offered to a credit.
    EXPECT_THAT(user.Cells("gOpen", "Type"), ElementsAre("Purch Order: Fin"));
    user.Click("OK");

    EnterPayment("60").Click("bAllocate");
    EXPECT_THAT(user.Cells("gOpen", "Type"),
                testing::UnorderedElementsAre("Purch Order: Fin", "Supplier Adj.: Fin", "Supplier Credit"));
    // The 40 of the credit and the 60 of the payment together make the 100 of the order, which is
    // why the order ends fully paid.
    user.DoubleClickRow("gOpen", "Supplier Credit").DoubleClickRow("gOpen", "$100.00").Click("OK");
    user.Click("bFinalise").Answer("Finalise payment receipt number 1 ?", Yes).Click("OK");
    EXPECT_TRUE(FullyPaid(order));

    // The credit's window is still open beneath the payment's. Deleting the credit now would take
    // away 40 that the finalised payment has already used, so it is refused, while finalising it
    // is still allowed.
    user.Click("Delete").Dismiss("Finalised allocations exist for this transaction. It cannot be deleted.");
    EXPECT_TRUE(company.Exists(Tran, live));
    FinaliseFirst();
    // 100 + 7 - 60 - 40 leaves just the adjustment.
    EXPECT_THAT(Balances(), ElementsAre(7, 0, 0, 0, 0));
    EXPECT_EQ(Ledger().last(), "Credit # 1 -40 7");
}

TEST_F(SupplierCredits, EachMissingValueIsAskedForInTurn) {
    company.ChangeSettings(System, {{System.StaffCompulsory, true}});
    Run("fCCredit").Click("Finalise").Dismiss("A credit must first be chosen to finalise.");
    user.Click("Allocate").Dismiss("A credit must first be chosen to check allocations.");
    // The date is emptied too, which shows that the supplier is asked for before it when both are
    // missing.
    user.Fill("Credit Date", "").Click("Save").Dismiss("A supplier id must be entered.");
    user.Fill("Supplier Id", "Terra").Click("Save").Dismiss("A credit date must be entered.");
    user.Fill("Credit Date", "14/03/2024").Click("Save").Dismiss("A sales person must be entered.");
    user.Fill("Staff Id", "Pat");
    // The line has neither a product nor a quantity, and the product is asked for first.
    ChangeLine(StartLine(user), "Qty", "0").Dismiss("A product must be chosen.");
}

TEST_F(SupplierCredits, ACreditNumberedLikeAnOrderIsFoundBesideIt) {
    const TranKey order = AddPurchaseOrder(company, terra, {{slate, 2}});
    EnterLine(NewCredit(), "Slate", "1").Click("Save");
    // The test means something only if both documents carry the same number, so it stops here if
    // they do not.
    ASSERT_EQ(order.no, live.no);
    Ask(Windows::SupplierDocumentSearch, {"POC"});
    EXPECT_THAT(user.Cells("gList", "P.O. Status"), testing::UnorderedElementsAre("Purch Order", "Supplier Credit"));
    // The row is picked by its status, since the number would fit both.
    user.ClickRow("gList", "Supplier Credit").Click("OK");
}

// A credit prints its own copies, and nothing at none; an adjustment takes those of purchase orders.
TEST_F(SupplierCredits, TheCreditAndTheAdjustmentPrintTheirOwnCopies) {
    AddListCode(company, "A", "Discount");
    EnterLine(NewCredit(), "Slate", "1").Click("Save");
    Ask(Windows::SupplierAdjustmentRecord)
        .Fill("eCreditorId", "Terra")
        .Fill("Amount (inc GST)", "11")
        .Fill("eStaffId", "Discount")
        .Fill("Comments", "Rebate")
        .Click("OK");
    const TranKey adjustment{1, TranKind::FinalSupplierAdjustment};
    // Settings carry over from one case to the next, so the second case still runs with the print
    // setting at 0 from the first. The third shows that no copies means no print dialog either.
    const struct {
        const PrintKind& kind;
        TranKey document;
        Changes settings;
        const char* printed;  // copies, "ask" for the print dialog, or "" for nothing
    } cases[] = {
        {Prints::SupplierCredit, live, {{System.CopiesCCred, 2}, {System.TranPrintSetting, 0}}, "2"},
        {Prints::SupplierCredit, live, {{System.CopiesCCred, 0}}, ""},
        {Prints::SupplierCredit, live, {{System.CopiesCCred, 0}, {System.TranPrintSetting, 1}}, ""},
        {Prints::SupplierAdjustment, adjustment, {{System.CopiesPO, 3}, {System.TranPrintSetting, 0}}, "3"},
        {Prints::SupplierAdjustment, adjustment, {{System.CopiesPO, 3}, {System.TranPrintSetting, 1}}, "ask"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        company.ChangeSettings(System, test.settings);
        // Jobs from the case before would otherwise be read as this one's.
        printers.jobs.clear();
        // Called directly, this prints although the fixture has switched off printing on
        // finalising, so only the copies and the print setting decide the result.
        PrintDocument(company, test.kind, test.document);
        // An empty list has to be ruled out before the first job is read. The dialog is looked at
        // before the copies, so a job that asks counts as "ask" whatever its number of copies.
        const std::string printed = printers.jobs.empty()          ? ""
                                    : printers.jobs[0].dialogShown ? "ask"
                                                                   : std::to_string(printers.jobs[0].copies);
        EXPECT_EQ(printed, test.printed);
    }
}

}  // namespace
}  // namespace testing_support
