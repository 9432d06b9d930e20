/*
 * Checks the accounting rules on ledger months, ages, allocations, credit limits and archiving
 * against a real test company. The tests turn on two things: the clock, and the ledger month held
 * in the System settings. Posting dates and ages come from comparing the two, and allocations then
 * share out receipts and deposits among the documents made here. Tests that post or allocate end
 * by asking whether the books are still in order, so a right figure in one table cannot hide a
 * wrong one elsewhere.
 */
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/accounts/balances.h"
#include "kovra/procs/in_use.h"
#include "tests/support/company/company_fixture.h"

namespace kovra {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using testing::StartsWith;

class AccountRules : public testing_support::CompanyTest {
protected:
    // The clock stays on 15 March.
    void SetLedgerMonths(int month) {
        // Both ledgers move together and the year is left alone. Against a clock in March, month 4
        // means the ledger is ahead and month 2 that it is behind.
        company.ChangeSettings(System, {{System.CurrMonth, month}, {System.CredCurrMonth, month}});
    }
    // Tax exemption makes the order's total equal to its single line, which keeps the allocation
    // sums below in round numbers.
    TranKey Order(double total) { return AddOrder(company, acme, {TextLine("Work", total)}, {{Tran.TaxExempt, true}}); }
    double Allocated(const TranKey& payer, const TranKey& paid) {
        return company.Lookup(Allocation.Amount, {payer.no, payer.type, paid.no, paid.type});
    }

    const int acme = AddCustomer(company, "Acme");
};

TEST_F(AccountRules, ThePostingDateKeepsToTheLedgersMonthUnlessTheUserPostsForward) {
    EXPECT_THAT(DebtorSystemDate(company, true), FieldsAre(Today(), false));
    EXPECT_THAT(prompts.TakeMessages(), IsEmpty());

    SetLedgerMonths(4);
    // A ledger that is ahead gives its first day, 1 April, and one that is behind gives its last,
    // 29 February in a leap year. Either way it is the day of the ledger month nearest to today.
    EXPECT_THAT(DebtorSystemDate(company, true), FieldsAre(Date(2024, 4, 1), false));
    EXPECT_THAT(prompts.TakeMessages().join('|').toStdString(), StartsWith("Your system has already been aged."));

    SetLedgerMonths(2);
    EXPECT_EQ(CreditorSystemDate(company, true), Date(2024, 2, 29));
    EXPECT_THAT(prompts.TakeMessages().join('|').toStdString(), StartsWith("Your system has not been aged."));
    EXPECT_THAT(DebtorSystemDate(company, false), FieldsAre(Date(2024, 2, 29), false));
    // A yes keeps today's date and sets the second field to mark a posting forward; a no falls
    // back to the end of the ledger month.
    prompts.WillAnswer(true);
    EXPECT_THAT(DebtorSystemDate(company, true), FieldsAre(Today(), true));
    prompts.WillAnswer(false);
    EXPECT_THAT(DebtorSystemDate(company, true), FieldsAre(Date(2024, 2, 29), false));
}

TEST_F(AccountRules, ALedgerMonthThatIsNoMonthRefusesThePosting) {
    const TranKey order = Order(10);
    // These are the nearest values on either side of 1 to 12. The order is made beforehand, and
    // must still be there once finalising has been refused.
    for (const int month : {0, 13}) {
        SetLedgerMonths(month);
        EXPECT_THAT([&] { Finalise(company, order); },
                    testing::ThrowsMessage<VQ_Error>(StartsWith("The current month and year of the customer ledger")));
        EXPECT_THROW(CreditorSystemDate(company, false), VQ_Error);
    }
    EXPECT_TRUE(company.Exists(Tran, order));
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(AccountRules, DatesFallIntoAgesAndPeriods) {
    std::vector<Age> ages;
    for (const int months : {2, 1, 0, -1, -2, -3, -12})
        ages.push_back(AgeOfDate(company, kCustomers, Today().AddMonths(months)));
    using enum Age;
    // Ages go by calendar month and not by days elapsed: 15 February is 29 days back and yet
    // counts as Days30. Whatever is three months old or more ends up in Days90.
    EXPECT_THAT(ages, ElementsAre(Forward, Forward, Current, Days30, Days60, Days90, Days90));
    EXPECT_THAT(GetPeriodDates(company, kCustomers, AllocPeriod::Days60),
                FieldsAre(Date(2024, 1, 1), Date(2024, 1, 31)));
    // The oldest period has no real beginning, so its start is put at 1900 and it runs to the end
    // of December, the month before Days60.
    EXPECT_THAT(GetPeriodDates(company, kSuppliers, AllocPeriod::Days90),
                FieldsAre(Date(1900, 1, 1), Date(2023, 12, 31)));
}

TEST_F(AccountRules, AutoFillTakesUpCreditsAndStopsWhereTheMoneyEnds) {
    clock.Set(Date(2024, 3, 1));
    const TranKey credit = Finalise(company, AddCredit(company, acme, {TextLine("Refund", 100)}));
    clock.Set(Date(2024, 3, 2));
    const TranKey first = Finalise(company, Order(400));
    const TranKey second = Finalise(company, Order(300));
    const TranKey third = Finalise(company, Order(5));
    const TranKey receipt = AddReceipt(company, acme, 500);

    // The credit of 100 plus 10 tax adds to the money at hand: 500 + 110 = 610. The first invoice
    // takes 400, the second gets the remaining 210 of its 300, and the third gets nothing.
    AutoFillAllocation(company, kCustomers, acme, receipt, AllocPeriod::All, 500);
    EXPECT_EQ(Allocated(receipt, credit), -110);
    EXPECT_EQ(LeftOwing(company, first), 0);
    EXPECT_EQ(PaidSoFar(company, second), 210);
    EXPECT_FALSE(AllocationsExist(company, third));
    EXPECT_EQ(company.Find(Allocation, receipt).Get(Allocation.CreateDateTime), Now());
    EXPECT_TRUE(BooksAreInOrder());

    // Filling again replaces the earlier allocations. Days30 means February here, where this
    // customer has no documents, so the receipt ends up with none.
    AutoFillAllocation(company, kCustomers, acme, receipt, AllocPeriod::Days30, 500);
    EXPECT_TRUE(ReceiptHasNoAllocations(company, receipt));
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(AccountRules, TheLatestDepositsBeyondAnInvoiceMoveToItsBackOrder) {
    const TranKey order = Order(100);
    std::vector<TranKey> deposits;
    for (const double amount : {20.0, 70.0, 60.0}) {  // the last is the oldest
        clock.Set(Now().AddSeconds(-60));
        deposits.push_back(TakeDeposit(company, order, amount));
    }
    const TranKey invoice = Finalise(company, order);
    const TranKey backOrder = Order(50);

    // The deposits come to 150 against an invoice of 100, and the oldest stay with it: 60, then 40
    // of the 70. The other 30 and the latest 20 move on and pay the back order of 50 in full, so
    // one deposit is split over two documents.
    BalanceAllocations(company, invoice.no, backOrder.no);
    EXPECT_EQ(Allocated(deposits[2], invoice), 60);
    EXPECT_EQ(Allocated(deposits[1], invoice), 40);
    EXPECT_EQ(Allocated(deposits[1], backOrder), 30);
    EXPECT_EQ(Allocated(deposits[0], backOrder), 20);
    EXPECT_TRUE(company.Lookup(Tran.FullyPaid, backOrder));
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(AccountRules, WhatIsPostedForwardCountsOnlyTowardsTheLimit) {
    Records balances = company.Find(DebtorFin, {acme});
    balances.Update({{DebtorFin.Out30, 60.0}, {DebtorFin.Forward, 40.0}});
    EXPECT_EQ(Outstanding(company, kCustomers, acme), 60);
    // A limit of 0 means no limit. The check adds what is posted forward, 60 + 40 = 100, and a
    // balance equal to the limit is not yet over it.
    for (const auto& [limit, over] : {std::pair{0.0, false}, {100.0, false}, {99.99, true}}) {
        company.Find(Debtors, {acme}).Update({{Debtors.CreditLimit, limit}});
        EXPECT_EQ(CheckDebtorCreditLimit(company, acme), over) << limit;
    }
}

TEST_F(AccountRules, AnAccountMayBeArchivedOnceItIsSettledAndQuiet) {
    const Date tomorrow = Today() + 1;
    const TranKey order = Order(100);
    EXPECT_FALSE(AccountNotInLiveUse(company, kCustomers, acme));
    // The same number on the supplier side is a different account, so the customer's open order
    // does not count there.
    EXPECT_TRUE(AccountNotInLiveUse(company, kSuppliers, acme));
    EXPECT_TRUE(CodeIsInUse(company, Tran.StaffId, basics.staff, {TranKind::Order}));
    EXPECT_FALSE(CodeIsInUse(company, Tran.StaffId, basics.staff, {TranKind::Invoice}));
    EXPECT_FALSE(AccountOkToArchive(company, kCustomers, acme, tomorrow));
    Finalise(company, order);
    // The order has become an invoice that is still owing, which keeps the account from being
    // archived until the payment below.
    EXPECT_FALSE(AccountOkToArchive(company, kCustomers, acme, tomorrow));
    ReceivePayment(company, acme, 100);
    EXPECT_TRUE(AccountOkToArchive(company, kCustomers, acme, tomorrow));
    // Being settled is not enough: the account must also have been quiet before the given date,
    // and today's postings fall on that date itself.
    EXPECT_FALSE(AccountOkToArchive(company, kCustomers, acme, Today()));
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace kovra
