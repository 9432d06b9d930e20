#include "kovra/posting/accounts/month_end.h"

#include "../accounts_fixture.h"

namespace testing_support {
namespace {

using SupplierMonthEnd = SupplierAccountsTest;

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

TEST_F(SupplierMonthEnd, AMonthThatAnotherWorkstationHasClosedIsNotAgedAgain) {
    Bought(10);
    clock.Set({Date(2024, 5, 28), {}});
    Run("fAgeSystemCreditors");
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
    user.Fill("eCreditorId", "Terra").Click("bAllocate").Press(Qt::Key_Return, 2).Click("OK");
    EXPECT_THAT(user.Cells("gAlloc", "Amount"), testing::UnorderedElementsAre("-$50.00", "$50.00"));
    EXPECT_TRUE(FullyPaid(order));
    EXPECT_EQ(Owing(order), 0);
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace testing_support
