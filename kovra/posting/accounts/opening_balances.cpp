/*
 * Books an account's balances at the start, by age. BookOpeningBalances first makes sure that
 * nothing else has been posted, then has WriteAdjustment handle each period and WriteLedgerRow
 * their sum, and lets the caller store the balances before it commits. It can be repeated while
 * the check passes, because both writers look for what an earlier call stored and change that.
 */
#include "kovra/posting/accounts/opening_balances.h"

#include <algorithm>

#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/counters.h"
#include "kovra/schema/document_tables.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr int kOpeningBalanceCode = -9;  // in place of an adjustment code

struct Period {
    const char* name;
    int monthsBack;
    Age age;
};
// The name ends up in ExtraInfo, by which WriteAdjustment finds the adjustment again, so a changed
// name would no longer match stored ones.
constexpr Period kPeriods[] = {
    {"90", 3, Age::Days90}, {"60", 2, Age::Days60}, {"30", 1, Age::Days30}, {"Current", 0, Age::Current}};

void WriteLedgerRow(Company& company, const AccountSide& side, int accountId, double total, Date posted) {
    // Amount and Balance are equal because this is the account's only row.
    const Changes amounts{{DebtorLedger.Amount, total}, {DebtorLedger.Balance, total}};
    if (Records row = company.Find(side.ledger, {accountId}))
        return row.Update(amounts);
    // The negative TransNo lets OpeningBalancesCanChange accept this row later.
    company.Insert(side.ledger.Table(), amounts + Changes{{DebtorLedger.TransNo, -1},
                                                          {side.accountId, accountId},
                                                          {DebtorLedger.LDate, posted - 30},
                                                          {DebtorLedger.LTime, Time()},
                                                          {DebtorLedger.Type, "Opening Balance"},
                                                          {DebtorLedger.Comments, "Opening Balance"}});
}

void WriteAdjustment(Company& company, const AccountSide& side, int accountId, const Period& period, double amount) {
    const QString note = QString("Opening Balance Adjustment ") + period.name;
    Records stored = company.Range(Tran.iTTDebCred, {side.finalAdjustment, accountId});
    while (stored && stored.Get(Tran.ExtraInfo) != note)
        stored.Next();

    if (stored && amount == 0) {
        const TranKey adjustment = TranKeyOf(stored);
        // The links go first, so that no allocation is left pointing to a deleted adjustment.
        DeleteAllocationLinks(company, adjustment);
        company.Find(Tran, adjustment).Delete();
    } else if (stored) {
        stored.Update({{Tran.TranTotal, amount}});
        // A new total can change whether the allocations cover it, so the flag is worked out
        // again.
        WriteFullyPaid(company, TranKeyOf(stored));
    } else if (amount != 0) {
        // With the ledger in June, the 90 adjustment is dated in March, 60 in April, 30 in May and
        // Current in June.
        const Date date = LedgerMonth(company, side).AddMonths(-period.monthsBack);
        company.Insert(Tran, {{Tran.TranNo, GetNextTranNo(company, side.nextAdjustment)},
                              {Tran.TranType, side.finalAdjustment},
                              {Tran.DebCredId, accountId},
                              {Tran.TranDate, date},
                              {Tran.FinalisedDate, date},
                              {Tran.ExtraInfo, note},
                              {Tran.StaffId, kOpeningBalanceCode},
                              {Tran.BranchId, side.branchId ? company.Lookup(*side.branchId, {accountId}) : 0},
                              {Tran.TranTotal, amount}});
    }
}

}  // namespace

bool OpeningBalancesCanChange(Company& company, const AccountSide& side, int accountId) {
    // Passes with no row or with a single negative one. A month opening is negative too, but as a
    // second row it ends the changes.
    Records ledger = company.Range(side.ledger, {accountId});
    // Rows that stand for no document have negative numbers.
    return !ledger || (ledger.Get(DebtorLedger.TransNo) < 0 && !ledger.Next());
}

void BookOpeningBalances(Company& company, const AccountSide& side, const Dataset& balances,
                         const std::function<void()>& store) {
    const int accountId = balances.Get(side.accountId);
    Transaction transaction(company);
    if (!OpeningBalancesCanChange(company, side, accountId))
        throw VQ_Error(QString("This %1 has transactions. The opening balances cannot be changed.").arg(side.noun));

    double total = 0;
    for (const Period& period : kPeriods) {
        const double amount = Round2(balances.Get(BalanceColumn(period.age)));
        WriteAdjustment(company, side, accountId, period, amount);
        total += amount;
    }
    const Date month = LedgerMonth(company, side);
    // Today is held within the ledger's month: for June, 3 July becomes 30 June and 28 May becomes
    // 1 June.
    WriteLedgerRow(company, side, accountId, Round2(total), std::clamp(Today(), month, month.EndOfMonth()));
    store();
    transaction.Commit();
}

}  // namespace kovra
