/*
 * Takes supplier adjustments through their entry window and follows them into the ledger, the aged
 * balances, the printed note and the list of adjustments. Adjustments are numbered from 1 in the
 * order they are saved, and each ledger line carries the running balance, so the steps of the
 * first test depend on those before them. The second test leaves every value out and supplies them
 * one at a time.
 */
#include "../accounts_fixture.h"

namespace testing_support {
namespace {

class SupplierAdjustments : public SupplierAccountsTest {
protected:
    SupplierAdjustments() { company.ChangeSettings(System, {{System.GSTAdjust, 10.0}}); }

    // Fills the window but saves nothing, so that a test can still tick a box and choose the
    // button that ends the entry. The "Discount" reason must have been added to the list
    // beforehand.
    Robot& Enter(const QString& amount) {
        return Ask(Windows::SupplierAdjustmentRecord)
            .Fill("eCreditorId", "Terra")
            .Fill("Amount (inc GST)", amount)
            .Fill("eStaffId", "Discount")
            .Fill("Comments", "Price correction");
    }
    TranKey Adjustment(int no) { return {no, TranKind::FinalSupplierAdjustment}; }
};

TEST_F(SupplierAdjustments, SavingPostsTheAmountToTheAgeOfToday) {
    FakePrinters printers;
    company.ChangeSettings(PrintControl, {{PrintControl.CAdj, true}});
    AddListCode(company, "A", "Discount");
    Enter("110").Screenshot("supplier-adjustment");
    // The amount typed includes the tax: at 10%, 110 holds 110 × 10 / 110 = 10.
    EXPECT_EQ(user.Text("GST"), "$10.00");
    user.Click("OK");
    EXPECT_EQ(company.Lookup(Tran.TaxTotal, Adjustment(1)), 10);
    EXPECT_THAT(Balances(), ElementsAre(110, 0, 0, 0, 0));
    EXPECT_EQ(Ledger().last(), "Adjustment # 1 110 110");
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_THAT(printers.jobs[0].Text(), testing::AllOf(HasSubstr("ADJUSTMENT : 1"), HasSubstr("TAX ADJUSTMENT"),
                                                        HasSubstr("Adjustment Total : $110.00")));

    company.ChangeSettings(PrintControl, {{PrintControl.CAdj, false}});
    // The print button saves the adjustment before printing it, and prints even with automatic
    // printing switched off. Being exempt it carries no tax, and the balance goes from 110 to 60.
    Enter("-50").Check("cbTaxExempt").Click("bPrint");
    EXPECT_EQ(printers.jobs.size(), 2u);
    EXPECT_EQ(company.Lookup(Tran.TaxTotal, Adjustment(2)), 0);
    EXPECT_EQ(Ledger().last(), "Adjustment # 2 -50 60");
    for (const char* control : {"eCreditorId", "eTranTotal", "eStaffId", "cbTaxExempt"})
        EXPECT_FALSE(user.Enabled(control)) << control;
    // The adjustment is already saved and its fields are locked, so OK only closes the window. A
    // second posting would make the count 3.
    user.Click("OK");
    EXPECT_EQ(Count(TranKind::FinalSupplierAdjustment), 2);

    // With the ledger's month a month behind the calendar, today lies ahead of it.
    clock.Set({Date(2024, 4, 2), {}});
    Enter("5").Click("OK");
    // The 5 goes to the forward column and the 60 stays current, because the ledger is still in
    // March.
    EXPECT_THAT(Balances(), ElementsAre(60, 0, 0, 0, 5));

    Run("fCAdjust").Screenshot("supplier-adjustments");
    EXPECT_THAT(user.Cells("gList", "Total"), ElementsAre("$110.00", "-$50.00", "$5.00"));
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(SupplierAdjustments, EachMissingValueIsAskedForInTurn) {
    AddListCode(company, "A", "Discount");
    Ask(Windows::SupplierAdjustmentRecord).Click("OK").Dismiss("A creditor must be chosen.");
    user.Fill("eCreditorId", "Terra").Click("OK").Dismiss("A comment must be entered.");
    user.Fill("Comments", "Rebate").Click("OK").Dismiss("An adjustment must be chosen.");
    user.Fill("eStaffId", "Discount").Click("OK").Dismiss("An amount must be entered.");
    // None of the refused attempts left a document behind.
    EXPECT_FALSE(company.All(Tran));
    user.Click("Cancel");
}

}  // namespace
}  // namespace testing_support
