#include "kovra/posting/accounts/account_updates.h"
#include "kovra/posting/accounts/discount_credits.h"
#include "kovra/posting/accounts/finalise_receipts.h"
#include "kovra/procs/accounts/allocations.h"
#include "posting_fixture.h"

namespace kovra {
namespace {

using testing::ElementsAre;

class Paying : public PostingTest {
protected:
    // Charges the customer in a month, counted from the ledger's.
    TranKey Owe(double amount, int month) {
        const Date date = Today().AddMonths(month);
        const TranKey debt = AddAdjustment(company, acme, amount, {{Tran.TranDate, date}});
        EXPECT_TRUE(FinaliseDebtorAdjustment(company, debt.no, {date}));
        AddToBalance(company, kCustomers, acme, Age::Current, -amount);
        AddToBalance(company, kCustomers, acme, AgeOfDate(company, kCustomers, date), amount);
        return {debt.no, TranKind::FinalCustomerAdjustment};
    }
    template <typename T>
    std::vector<T> Ledger(const Column<T>& column) {
        return Values(DebtorLedger.iDebtor, {acme}, column);
    }
};

TEST_F(Paying, BackDatedRowsKeepTheRunningBalanceEvenWhenTheySortFirst) {
    Owe(100, 0);
    Owe(20, -2);
    Owe(3, -1);
    Owe(4, -1);
    EXPECT_THAT(Ledger(DebtorLedger.Balance), ElementsAre(20, 23, 27, 127));

    for (const int daysAgo : {0, 40})
        Finalise(company, AddPurchaseOrder(company, quarry, {{slate, 1}}, {{Tran.FinalisedDate, Today() - daysAgo}}));
    EXPECT_THAT(Values(CreditorLedger.iCreditor, {quarry}, CreditorLedger.Balance), ElementsAre(22, 44));
    EXPECT_THAT(Aged(kSuppliers, quarry), ElementsAre(0, 22, 22, 0, 0));
}

TEST_F(Paying, AReceiptLowersWhatItPaysAndThenTheOldest) {
    Owe(30, -4);
    const TranKey paid = Owe(80, -2);
    Owe(50, 0);
    const TranKey receipt = AddReceipt(company, acme, 100);
    AddAllocation(company, receipt, paid, 60);
    Finalise(company, receipt);
    EXPECT_THAT(Aged(kCustomers, acme), ElementsAre(0, 50, 0, 10, 0));

    Owe(5, 1);
    Owe(-20, -3);
    Finalise(company, AddReceipt(company, acme, 100));
    EXPECT_THAT(Aged(kCustomers, acme), ElementsAre(0, -55, 0, 0, 0));
}

TEST_F(Paying, ACustomerWithoutBalancesGetsThem) {
    company.Find(DebtorFin, {acme}).Delete();
    Finalise(company, AddReceipt(company, acme, 100));
    EXPECT_THAT(Aged(kCustomers, acme), ElementsAre(0, -100, 0, 0, 0));
}

TEST_F(Paying, AnAdjustmentTakesItsAllocationsAlong) {
    const TranKey adjustment = AddAdjustment(company, acme, 40, {{Tran.TranDate, Today() - 3}});
    AddAllocation(company, AddReceipt(company, acme, 40), adjustment, 40);
    const TranKey finalised = Finalise(company, adjustment);
    EXPECT_FALSE(AllocationsExist(company, adjustment));
    EXPECT_EQ(LeftOwing(company, finalised), 0);
    EXPECT_EQ(company.Lookup(Tran.FinalisedDate, finalised), Today() - 3);
}

TEST_F(Paying, ADiscountHasOneCreditAndALedgerRowOfItsOwn) {
    const TranKey debt = Owe(111, 0);
    const TranKey receipt = AddReceipt(company, acme, 100, 11);
    const TranKey credit{CreateTextCredit(company, receipt, TranKind::CustomerCredit, 22), TranKind::CustomerCredit};
    EXPECT_EQ(CreateTextCredit(company, receipt, credit.type, 11), credit.no);
    EXPECT_EQ(company.Lookup(Tran.TaxTotal, credit), 1);
    AddAllocation(company, receipt, debt, 111);

    Finalise(company, receipt);
    FinaliseDiscountCredit(company, credit, TranKind::FinalCustomerCredit);
    EXPECT_THAT(Ledger(DebtorLedger.Comments),
                ElementsAre("Adjustment # 1", "Receipt # 1", "Discount Credit : Receipt 1"));
    EXPECT_THAT(Ledger(DebtorLedger.Balance), ElementsAre(111, 11, 0));
}

TEST_F(Paying, AnOverPaymentStaysAsACreditAdjustment) {
    const TranKey debt = Owe(100, -1);
    const TranKey receipt = AddReceipt(company, acme, 125);
    AddAllocation(company, receipt, debt, 100);
    EXPECT_TRUE(FinaliseDebtorPayment(company, receipt.no, today, 100));
    EXPECT_THAT(Ledger(DebtorLedger.Amount), ElementsAre(100, 25, -25, -125));
    EXPECT_THAT(Aged(kCustomers, acme), ElementsAre(0, -25, 0, 0, 0));
    EXPECT_EQ(LeftOwing(company, {2, TranKind::FinalCustomerAdjustment}), 0);
    EXPECT_EQ(LeftOwing(company, {3, TranKind::FinalCustomerAdjustment}), -25);
}

TEST_F(Paying, DepositsAndRefundsArePostedOnce) {
    const TranKey order = AddOrder(company, acme, {{slate, 2}});
    const TranKey deposit = TakeDeposit(company, order, 30);
    EXPECT_EQ(company.Lookup(Allocation.CreateDateTime, deposit), Now());
    EXPECT_FALSE(FinaliseDebtorOrderPayment(company, deposit.no, order, today));
    EXPECT_EQ(Told(), "The debtor payment could not be found and has not been finalised.");

    const TranKey credit = Finalise(company, AddCredit(company, acme, {{slate, 1}}));
    company.Insert(
        Tran,
        {{Tran.TranNo, 9}, {Tran.TranType, TranKind::FinalReceipt}, {Tran.DebCredId, acme}, {Tran.Payment, -50.0}});
    EXPECT_TRUE(FinaliseRefundCheq(company, 9, credit, today));
    EXPECT_FALSE(FinaliseRefundCheq(company, 9, credit, today));
    EXPECT_EQ(Told(), "The debtor cheque refund could not be found and has not been finalised.");
    EXPECT_EQ(LeftOwing(company, credit), 5);
    EXPECT_THAT(Ledger(DebtorLedger.Balance), ElementsAre(-30, -85, -35));
}

}  // namespace
}  // namespace kovra
