/*
 * Covers the supplier ledger's month end: entering opening balances, closing a month, and
 * allocating old documents against each other. Ageing depends on two things that the tests set
 * separately, the ledger's own month and the clock. Closing a month stores its figures, moves each
 * amount one column older and writes an opening entry for the next month. The tests read the
 * result back from the balances, the stored month and the ledger.
 */
#include "kovra/posting/accounts/month_end.h"

#include "../accounts_fixture.h"

namespace testing_support {
namespace {

using SupplierMonthEnd = SupplierAccountsTest;

// The four amounts are entered from current to 90 days, and each becomes an adjustment dated the
// first of its month. Ageing moves 10 to 30 days and 20 to 60 days, while 30 joins the 40 already
// at 90 days to make 70. The total stays 100.
TEST_F(SupplierMonthEnd, OpeningBalancesAreAgedAMonthOlder) {
    EnterOpeningBalances({"10", "20", "30", "40"}).Screenshot("supplier-opening-balances").Click("bSave");
    EXPECT_THAT(Adjustments(), ElementsAre("01/12/2023 40", "01/01/2024 30", "01/02/2024 20", "01/03/2024 10"));
    user.Click("Close");

    clock.Set({Date(2024, 4, 3), {}});
    Run("fAgeSystemCreditors").Screenshot("supplier-ageing");
    StartAgeing();
    EXPECT_EQ(LedgerMonth(company, kSuppliers), Date(2024, 4, 1));
    EXPECT_THAT(Balances(), ElementsAre(0, 10, 20, 70, 0));
    EXPECT_EQ(company.Lookup(CreditorBal.CloseBal, {terra, 2024, 3}), 100);
    EXPECT_EQ(Ledger().last(), "April 2024 0 100");
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(SupplierMonthEnd, EnterPressesStart) {
    EXPECT_EQ(Run("fAgeSystemCreditors").Focused(), "bStart");
    // The ledger's month is March and the clock has not reached the 24th, so Return on the focused
    // button brings the refusal.
    user.Press(Qt::Key_Return).Dismiss("You are trying to age the system too early.");
}

// Each closing month is refused until its 24th, December until the 20th; the month's figures are kept, then moved.
TEST_F(SupplierMonthEnd, AMonthIsClosedFromItsLastDaysAndEachAmountMovesOneMonthOlder) {
    // The figures are written straight into the balance row, without documents behind them, so
    // that each column holds a different amount to follow.
    company.Find(CreditorFin, {terra})
        .Update({{CreditorFin.Forward, 100.0},
                 {CreditorFin.Out00, 50.0},
                 {CreditorFin.Out30, 20.0},
                 {CreditorFin.Out60, 10.0},
                 {CreditorFin.Out90, 5.0}});
    // The second case starts from the balances the first one leaves, so their order matters. The
    // first closes at 50 + 20 + 10 + 5 = 85, without the 100 forward, which then becomes current.
    // The second closes at 100 + 50 + 20 + 15 = 185 and gathers 20 + 15 = 35 at 90 days. The
    // entry's number is the new month followed by its year, made negative: January 2025 gives
    // -12025.
    const struct {
        Date month, refused, accepted;
        int transNo;
        const char* opening;
        double closing;
        std::vector<double> after;  // current, 30, 60 and 90 days, and forward
    } cases[] = {{{2024, 12, 1}, {2024, 12, 19}, {2024, 12, 20}, -12025, "January 2025", 85, {100, 50, 20, 15, 0}},
                 {{2025, 3, 1}, {2025, 3, 23}, {2025, 3, 24}, -42025, "April 2025", 185, {0, 100, 50, 35, 0}}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.opening);
        // The ledger's month is set by hand, since the first case ends in January and the second
        // begins in March.
        company.ChangeSettings(System,
                               {{System.CredCurrMonth, test.month.Month()}, {System.CredCurrYear, test.month.Year()}});
        clock.Set({test.refused, {}});
        Run("fAgeSystemCreditors").Click("bStart").Dismiss("You are trying to age the system too early.");
        EXPECT_EQ(LedgerMonth(company, kSuppliers), test.month);
        user.Click("Cancel");
        clock.Set({test.accepted, {}});
        Run("fAgeSystemCreditors");
        StartAgeing();
        EXPECT_EQ(LedgerMonth(company, kSuppliers), test.month.AddMonths(1));
        const Records opening = company.Last(kSuppliers.ledger, {terra});
        EXPECT_EQ(opening.Get(CreditorLedger.TransNo), test.transNo);
        EXPECT_EQ(opening.Get(CreditorLedger.LDate), test.month.AddMonths(1));
        EXPECT_EQ(opening.Get(CreditorLedger.Type), "Month Opening");
        EXPECT_EQ(opening.Get(CreditorLedger.Comments), test.opening);
        // The opening entry is only a marker and adds no amount of its own to the ledger.
        EXPECT_EQ(opening.Get(CreditorLedger.Balance), 0);
        EXPECT_EQ(company.Lookup(CreditorBal.CloseBal, {terra, test.month.Year(), test.month.Month()}), test.closing);
        EXPECT_EQ(Balances(), test.after);
    }
    // December's row is read after March has been closed too, which shows that later ageing leaves
    // it alone. It holds the columns as they stood before the move.
    const Records december = company.Find(CreditorBal, {terra, 2024, 12});
    ASSERT_TRUE(december);
    EXPECT_THAT((std::vector<double>{december.Get(CreditorBal.Out00), december.Get(CreditorBal.Out30),
                                     december.Get(CreditorBal.Out60), december.Get(CreditorBal.Out90)}),
                ElementsAre(50, 20, 10, 5));
}

// With January's ledger, 30 days back is December of the year before; a supplier once posted to keeps its figures.
TEST_F(SupplierMonthEnd, AnOpeningBalanceIsAnAdjustmentOfItsMonthAndGoesWhenItIsZeroed) {
    company.ChangeSettings(System, {{System.CredCurrMonth, 1}, {System.CredCurrYear, 2025}});
    clock.Set({Date(2025, 1, 15), {}});
    EnterOpeningBalances({"0", "200", "0", "0"}).Click("bSave");
    EXPECT_THAT(Balances(), ElementsAre(0, 200, 0, 0, 0));
    EXPECT_THAT(Adjustments(), ElementsAre("01/12/2024 200"));
    EXPECT_THAT(Ledger(), ElementsAre("Opening Balance 200 200"));
    user.Click("Close");

    // Two zeros are enough, because only the 30 days column held an amount. The adjustment
    // disappears, while its ledger entry stays with an amount of 0.
    EnterOpeningBalances({"0", "0"}).Click("bSave");
    EXPECT_THAT(Adjustments(), IsEmpty());
    EXPECT_THAT(Ledger(), ElementsAre("Opening Balance 0 0"));
    user.Click("Close");

    // Once an order has been posted the opening balances can no longer be typed in, so the focus
    // falls on the save button.
    Bought(10);
    Run("fCredOpen");
    for (const char* age : {"Current", "30 Days", "60 Days", "90 Days"})
        EXPECT_FALSE(user.Enabled(age)) << age;
    EXPECT_EQ(user.Focused(), "bSave");
    user.Click("Close");
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(SupplierMonthEnd, AMonthThatAnotherWorkstationHasClosedIsNotAgedAgain) {
    Bought(10);
    // By 28 May April could be closed as well, so the date would not stop a second ageing.
    clock.Set({Date(2024, 5, 28), {}});
    Run("fAgeSystemCreditors");
    // The window was opened while the ledger was in March, and the other workstation closes March
    // behind its back. Starting must compare the month again: otherwise April would be closed
    // unseen and the 10 would move two columns instead of one.
    ASSERT_TRUE(AgeLedger(*OtherWorkstation(), kSuppliers, {2024, 3, 1}));
    StartAgeing().Dismiss("March 2024 has already been aged by another user.");
    EXPECT_EQ(LedgerMonth(company, kSuppliers), Date(2024, 4, 1));
    EXPECT_THAT(Balances(), ElementsAre(0, 10, 0, 0, 0));
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(SupplierMonthEnd, TheCleanUpSetsOpenDocumentsAgainstEachOther) {
    EnterOpeningBalances({"-50"}).Click("bSave").Click("Close");
    const TranKey order = Bought(50);
    Run("fCredAllocClean").Click("bAllocate").Dismiss("A supplier must first be chosen to allocate to.");
    // Return is pressed once for each open document, the opening adjustment of -50 and the order
    // of 50. Together they come to nothing, so both can be settled without a payment.
    user.Fill("eCreditorId", "Terra").Click("bAllocate").Press(Qt::Key_Return, 2).Click("OK");
    user.Screenshot("supplier-allocation-cleanup");
    EXPECT_THAT(user.Cells("gAlloc", "Amount"), testing::UnorderedElementsAre("-$50.00", "$50.00"));
    EXPECT_TRUE(FullyPaid(order));
    EXPECT_EQ(Owing(order), 0);
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace testing_support
