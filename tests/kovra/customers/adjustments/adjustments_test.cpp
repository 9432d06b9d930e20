/*
 * Enters customer adjustments in the fDAdjust window and checks them in the tables, in the ledger
 * and on paper. An adjustment is first stored under its open kind and takes its final kind, with
 * the same number, when the question about finalising is answered Yes; only then does the balance
 * move. Each test ends with a check that no message is left standing, so an expected one has to be
 * dismissed or answered in the test itself.
 */
#include "kovra/customers/account_windows.h"
#include "kovra/posting/accounts/month_end.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/printout.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::HasSubstr;

// Dates can be typed; nothing is printed by itself, and adjustments hold a tenth of tax.
class Adjustments : public OfficeTest {
protected:
    // With DAdj off, finalising sends no print job, so the tests can count the jobs that Print
    // makes.
    Adjustments() {
        RegisterAccountWindows(registry);
        company.ChangeSettings(System, {{System.AlterDAdjDate, true},
                                        {System.GSTAdjust, 10.0},
                                        {System.BranchDefaultsFrom, "D"},
                                        {System.TranPrintSetting, 0}});
        company.ChangeSettings(PrintControl, {{PrintControl.DAdj, false}});
    }

    void TearDown() override {
        EXPECT_EQ(user.Message(), "");
        EXPECT_TRUE(BooksAreInOrder());
    }

    // A new adjustment with everything but what is given.
    Robot& Enter(const QString& amount, const QString& comment = "Pricing error") {
        // The window stays open and unsaved, so the caller can alter a field before OK or Cancel.
        Run("fDAdjust").Click("bNew");
        return user.Fill("eDebtorId", "Acme")
            .Fill("eTranTotal", amount)
            .Fill("eStaffId", "Correction")
            .Fill("eExtraInfo", comment);
    }
    double Current() { return company.Lookup(DebtorFin.Out00, {acme}); }
    // The open kind is looked for first; "none" means that neither kind is stored under this
    // number.
    QString KindOf(int number) {
        for (const char* kind : {TranKind::CustomerAdjustment, TranKind::FinalCustomerAdjustment}) {
            if (company.Exists(Tran, {number, kind}))
                return kind;
        }
        return "none";
    }

    FakePrinters printers;
    // Added before the constructor's body runs, and so before the settings above are changed.
    const int acme = AddCustomer(company, "Acme Tiling");
};

TEST_F(Adjustments, TheTaxIsATenthPartOfTheAmountUnlessItIsExempt) {
    struct Case {
        const char* amount;
        bool exempt;
        const char* tax;
    };
    // The amount includes its tax: 110 is 100 and a tenth of that, so the tax is 110 / 11 = 10,
    // and -55 gives -5.
    for (const Case& c : {Case{"110", false, "$10.00"}, Case{"110", true, "$0.00"}, Case{"-55", false, "-$5.00"}}) {
        Enter(c.amount).Check("cbTaxExempt", c.exempt).Focus("eBranch");
        EXPECT_EQ(user.Text("GST"), c.tax) << c.amount << c.exempt;
        user.Click("Cancel");
    }
}

TEST_F(Adjustments, AFinalisedAdjustmentChangesTheBalanceAndIsLedgered) {
    Enter("-55").Screenshot("adjustment").Click("OK").Answer("Finalise adjustment number 1 ?", Yes);
    EXPECT_EQ(KindOf(1), TranKind::FinalCustomerAdjustment);
    EXPECT_EQ(Current(), -55);
    EXPECT_EQ(company.Lookup(Tran.TaxTotal, {1, TranKind::FinalCustomerAdjustment}), -5);
    const Records row = company.Last(DebtorLedger.iDebtor, {acme});
    EXPECT_EQ(row.Get(DebtorLedger.Type), "Adjustment");
    EXPECT_EQ(row.Get(DebtorLedger.Comments), "Adjustment # 1");
    EXPECT_EQ(row.Get(DebtorLedger.Amount), -55);
    // Enter fills in no branch; this one is the default.
    EXPECT_EQ(company.Lookup(Tran.BranchId, {1, TranKind::FinalCustomerAdjustment}), basics.branch);

    // Seen again, it is only shown, and its print is the one line of a tax invoice.
    user.Press(Qt::Key_Return);
    EXPECT_FALSE(user.Find<QWidget>("eTranTotal").isEnabled());
    EXPECT_EQ(user.Focused(), "bOK");
    user.Click("bPrint");
    ASSERT_EQ(printers.jobs.size(), 1);
    const std::string page = printers.jobs[0].Text();
    for (const char* text : {"TAX INVOICE", "ADJUSTMENT : 1", "Acme Tiling", "Pricing error", "Adjustment Total :"})
        EXPECT_THAT(page, HasSubstr(text));
    user.Click("OK");
}

TEST_F(Adjustments, EachMissingValueIsAskedForInTurn) {
    // Each step supplies just what the last message asked for, so the order of the checks is fixed
    // here: customer, comment, adjustment, amount.
    Run("fDAdjust").Click("bNew");
    user.Click("OK").Dismiss("A customer must be chosen.");
    EXPECT_EQ(user.Focused(), "eDebtorId");
    user.Fill("eDebtorId", "Acme").Click("OK").Dismiss("A comment must be entered.");
    user.Fill("eExtraInfo", "Pricing error").Click("OK").Dismiss("An adjustment must be chosen.");
    user.Fill("eStaffId", "Correction").Click("OK").Dismiss("An amount must be entered.");
    EXPECT_EQ(user.Focused(), "eTranTotal");
    user.Click("Cancel");
    EXPECT_EQ(KindOf(1), "none");
}

TEST_F(Adjustments, OnlyDatesOfTheLedgerMonthUpToTodayAreTaken) {
    // Today is 15 March 2024: the first date falls in the month before, the second is tomorrow.
    for (const char* date : {"29/2/2024", "16/3/2024"}) {
        Enter("20").Fill("eTranDate", date).Dismiss("Please choose a date within the current system month.");
        EXPECT_EQ(user.Text("eTranDate"), "");
        user.Click("Cancel");
    }
    // Aged ahead of the calendar, the ledger's first day is still taken.
    ASSERT_TRUE(AgeLedger(company, kCustomers, Date(2024, 3, 1)));
    // No date is typed. The ledger now stands in April while the clock is still in March, so 1
    // April is later than today and yet accepted.
    Enter("20").Click("OK").Answer("Finalise adjustment number 1 ?", Yes);
    EXPECT_EQ(company.Lookup(Tran.TranDate, {1, TranKind::FinalCustomerAdjustment}), Date(2024, 4, 1));
    EXPECT_EQ(company.Lookup(DebtorFin.Forward, {acme}), 0);
}

TEST_F(Adjustments, OneThatWasNotFinalisedIsListedAndCanBePrintedAndFinalisedLater) {
    // No keeps the adjustment saved but unposted: it can be printed, and the balance stays 0 until
    // the later Yes makes it 30.
    Enter("30").Click("OK").Answer("Finalise adjustment number 1 ?", No);
    user.Click("bPrint");
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_THAT(printers.jobs[0].Text(), HasSubstr("ADJUSTMENT : 1"));
    user.Click("Cancel");
    EXPECT_EQ(KindOf(1), TranKind::CustomerAdjustment);
    EXPECT_EQ(Current(), 0);

    user.Press(Qt::Key_Return);
    EXPECT_EQ(user.Text("Comments"), "Pricing error");
    user.Click("OK").Answer("Finalise adjustment number 1 ?", Yes);
    EXPECT_EQ(KindOf(1), TranKind::FinalCustomerAdjustment);
    EXPECT_EQ(Current(), 30);
}

}  // namespace
}  // namespace kovra
