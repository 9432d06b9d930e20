/*
 * Checks the work done around the end of a ledger month: when ageing may run, how it moves each
 * balance one column older, how opening balances are entered, and how paid flags are repaired. The
 * ledger month starts at March 2024 and moves only through ageing, while the tests move the clock
 * separately, so the two can be set apart on purpose. OtherWorkstation stands for a second user of
 * the same books.
 */
#include "kovra/posting/accounts/month_end.h"

#include "fixture.h"

namespace testing_support {
namespace {

using MonthEnd = MoneyTest;

TEST(Ageing, IsAllowedFromThe24thAndInDecemberFromThe20th) {
    EXPECT_TRUE(TooEarlyToAge({2024, 6, 1}, {2024, 6, 23}));
    EXPECT_FALSE(TooEarlyToAge({2024, 6, 1}, {2024, 6, 24}));
    EXPECT_TRUE(TooEarlyToAge({2024, 12, 1}, {2024, 12, 19}));
    EXPECT_FALSE(TooEarlyToAge({2024, 12, 1}, {2024, 12, 20}));
    // The day of the month is not enough by itself: 2 January is a low day number, but the month
    // being closed is already over.
    EXPECT_FALSE(TooEarlyToAge({2024, 12, 1}, {2025, 1, 2}));
}

TEST_F(MonthEnd, AgeingKeepsTheBalancesAndMakesThemAMonthOlder) {
    EnterOpeningBalances({"10", "20", "30", "40"}).Click("bSave").Click("Close");
    Run("fAgeSystemDebtors")
        .Screenshot("ageing")
        .Click("bStart")
        .Dismiss("You are trying to age the system too early.");
    // The first try came too early in March. Once April has begun, March can be closed.
    clock.Set({Date(2024, 4, 3), {}});
    Finalise(company, AddReceipt(company, acme, 0));
    StartAgeing();

    EXPECT_EQ(LedgerMonth(company, kCustomers), Date(2024, 4, 1));
    // Each amount moves one place on and the last column collects: 30 joins the 40 already there
    // to make 70. The total stays 100.
    EXPECT_THAT(Balances(), ElementsAre(0, 0, 10, 20, 70));
    EXPECT_EQ(company.Lookup(DebtorBal.CloseBal, {acme, 2024, 3}), 100);
    // Each entry is text, amount and running balance. The receipt of 0 leaves no row of its own.
    EXPECT_THAT(Ledger(), ElementsAre("Opening Balance 100 100", "Month Opening 0 100"));
    EXPECT_EQ(company.Last(DebtorLedger.iDebtor, {acme}).Get(DebtorLedger.TransNo), -42024);
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(MonthEnd, EnterAloneLeavesTheMonthOpen) {
    clock.Set({Date(2024, 4, 3), {}});
    // Cancel has the focus at first, so a stray Enter closes the window and ages nothing.
    EXPECT_EQ(Run("fAgeSystemDebtors").Focused(), "bCancel");
    user.Press(Qt::Key_Return);
    EXPECT_EQ(user.Message(), "");
    EXPECT_NE(user.Title(), "Age System - Customers");
    EXPECT_EQ(LedgerMonth(company, kCustomers), Date(2024, 3, 1));
}

TEST_F(MonthEnd, AMonthThatAnotherWorkstationHasClosedIsNotAgedAgain) {
    Invoice(10);
    // Late May is past the earliest day for closing April too, so the date cannot be what stops
    // the second ageing.
    clock.Set({Date(2024, 5, 28), {}});
    Run("fAgeSystemDebtors");
    // The window is opened first and still means March when the other user closes it. Without the
    // refusal, April would be closed next and the 10 would stand at 60 days.
    ASSERT_TRUE(AgeLedger(*OtherWorkstation(), kCustomers, {2024, 3, 1}));
    StartAgeing().Dismiss("March 2024 has already been aged by another user.");
    EXPECT_EQ(LedgerMonth(company, kCustomers), Date(2024, 4, 1));
    EXPECT_THAT(Balances(), ElementsAre(0, 0, 10, 0, 0));
}

TEST_F(MonthEnd, OpeningBalancesBecomeAdjustmentsUntilTheAccountIsUsed) {
    // The supplier has the customer's id, and an adjustment of the same text.
    company.Insert(Tran, {{Tran.TranNo, 1},
                          {Tran.TranType, TranKind::FinalSupplierAdjustment},
                          {Tran.DebCredId, acme},
                          {Tran.TranDate, Date(2024, 3, 1)},
                          {Tran.TranTotal, 7.0},
                          {Tran.ExtraInfo, "Opening Balance Adjustment Current"}});
    EnterOpeningBalances({"100", "50", "0", "5"}).Screenshot("opening-balances");
    user.Click("Close").Dismiss("Please save your changes before closing.").Click("bSave");
    // Each adjustment is dated the first of the month its age points to: 90 days before March 2024
    // is December 2023. The 60-day amount of 0 makes no document.
    EXPECT_THAT(Adjustments(TranKind::FinalCustomerAdjustment),
                ElementsAre("01/12/2023 5", "01/02/2024 50", "01/03/2024 100"));

    // Saving again replaces the earlier adjustments. The 50 set to 0 goes, the 100 becomes 90, and
    // the ledger keeps one opening row of 90 + 5 = 95.
    user.Fill("30 Days", "0").Fill("Current", "90").Click("bSave").Click("Close");
    EXPECT_THAT(Adjustments(TranKind::FinalCustomerAdjustment), ElementsAre("01/12/2023 5", "01/03/2024 90"));
    EXPECT_THAT(Adjustments(TranKind::FinalSupplierAdjustment), ElementsAre("01/03/2024 7"));
    EXPECT_THAT(Ledger(), ElementsAre("Opening Balance 95 95"));

    Invoice(1);
    // Once there is an invoice on the account the opening balance can no longer be typed.
    EXPECT_FALSE(Run("fDebOpen").Enabled("Current"));
}

TEST_F(MonthEnd, ALockedAccountIsTriedAgainOnRequest) {
    const auto other = OtherWorkstation();
    // Held in an optional so that the lock can be let go in the middle of the test.
    std::optional<Records> held = other->Find(DebtorFin, {acme});
    held->Lock();
    Run("fDebOpen").Keys("1");
    // The lock must be released before the answer, or the second attempt would meet it again. The
    // 1 already typed is not lost, as the balance below shows.
    held.reset();
    user.Answer(
        "The record you are trying to edit is currently locked, do you want to try and edit this record again ?", Yes);
    user.Click("bSave");
    EXPECT_THAT(Balances(), ElementsAre(0, 1, 0, 0, 0));
}

TEST_F(MonthEnd, OnlyTheFullCheckTakesAWrongPaidFlagAway) {
    const TranKey paid = Invoice(10);
    ReceivePayment(company, acme, 10);
    const TranKey owing = Invoice(20);
    // Both flags are made wrong, one in each direction. The quick check only adds a missing flag,
    // and the full check also removes the one that is not earned.
    company.Find(Tran, paid).Update({{Tran.FullyPaid, false}});
    company.Find(Tran, owing).Update({{Tran.FullyPaid, true}});

    Run("fMarkAsPaid").Screenshot("mark-as-paid").Click("bStart").Answer("Perform mark as paid check ?", Yes);
    EXPECT_TRUE(FullyPaid(paid) && FullyPaid(owing));
    user.Check("cbFullCheck").Click("bStart").Answer("Perform a full system mark as paid check ?", Yes);
    EXPECT_FALSE(FullyPaid(owing));
}

}  // namespace
}  // namespace testing_support
