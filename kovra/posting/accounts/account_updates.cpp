/*
 * Applies postings to an account's two records: the balance split by age, and the ledger with its
 * running balance. The balance routines work in a transaction, load the row into an AgedBalance,
 * change the amounts in memory and store them once at the end. Payers first take their allocations
 * off the ages of the documents paid, then place what remains. Ledger entries are inserted at
 * their moment in time, and the rows after them are worked out again when an entry does not come
 * last.
 */
#include "kovra/posting/accounts/account_updates.h"

#include <algorithm>
#include <array>

#include "kovra/posting/posting_time.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/schema/document_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// The customer ledger's columns are used for either side; only the table and the account's id
// column come from AccountSide.
constexpr RunningLedger kLedger{DebtorLedger.LDate, DebtorLedger.LTime, DebtorLedger.Amount, DebtorLedger.Balance};

// An account's balances by age while they are being changed, inside a transaction.
class AgedBalance {
public:
    // Loads all the ages once; later changes live in memory and are lost unless Store() follows.
    AgedBalance(Company& company, const AccountSide& side, int accountId)
        : row_(company.Find(side.balances, {accountId})) {
        if (!row_)
            row_ = company.Insert(side.balances, {{side.accountId, accountId}});
        for (const Age age : kAges)
            At(age) = row_.Get(BalanceColumn(age));
    }

    void Add(Age age, double amount) { At(age) = Round2(At(age) + amount); }

    // Takes `amount` off these ages in turn, none beyond 0, and what is left off the current one. An age that holds an
    // amount of the other sign is cleared too, and adds to what is left.
    void ClearInTurn(std::initializer_list<Age> ages, double amount) {
        // With 100 to clear from 30, -10, 50, 20 and 0, the steps take just those amounts and
        // leave 10, which goes off the current age even if that age was in the list. Taking -10
        // clears the credit and raises the rest from 70 to 80.
        for (const Age age : ages) {
            const double taken = amount > 0 ? std::min(amount, At(age)) : amount < 0 ? std::max(amount, At(age)) : 0;
            Add(age, -taken);
            amount = Round2(amount - taken);
        }
        Add(Age::Current, -amount);
    }

    void Store() {
        Changes changes;
        for (const Age age : kAges)
            changes.emplace_back(BalanceColumn(age), At(age));
        row_.Update(changes);
    }

private:
    double& At(Age age) { return amounts_[static_cast<std::size_t>(age)]; }

    Records row_;
    std::array<double, kAges.size()> amounts_{};
};

struct Unallocated {
    double amount;
    bool paysOpenDocument = false;
};

// Changes only the balance in memory; the caller stores it. A payer of 100 with 60 allocated to a
// document of the 60-day age takes 60 off that age and returns 40. Allocations above the value
// make the rest negative.
Unallocated TakeOffAllocations(Company& company, const AccountSide& side, const Payer& payer, AgedBalance& balance) {
    Unallocated rest{Round2(payer.value)};
    for (const Records& allocation : company.Range(Allocation, payer.document)) {
        if (!payer.useHidden && allocation.Get(Allocation.Hide))
            continue;
        const TranKey paid = PaidDocumentOf(allocation);
        const double amount = Round2(allocation.Get(Allocation.Amount));
        balance.Add(TransactionPeriod(company, side, paid), -amount);
        rest.amount = Round2(rest.amount - amount);
        const Records header = company.Find(Tran, paid);
        rest.paysOpenDocument |= header && header.Get(Tran.FinalisedDate).IsZero();
    }
    return rest;
}

void Pay(Company& company, const AccountSide& side, const Payer& payer, std::initializer_list<Age> oldestFirst) {
    Transaction transaction(company);
    AgedBalance balance(company, side, payer.accountId);
    const double rest = TakeOffAllocations(company, side, payer, balance).amount;
    // The rest has changed sign when more was allocated than the payer is worth. With 100 paid and
    // 120 allocated, 120 has come off the ages, so 20 goes back on the current one and the total
    // falls by 100.
    const bool overAllocated = (rest < 0) != (payer.value < 0);
    if (overAllocated)
        balance.Add(Age::Current, -rest);
    else
        balance.ClearInTurn(oldestFirst, rest);
    balance.Store();
    transaction.Commit();
}

// The entry's own time, unless that would put it before another of the account's rows of that day.
Time LedgerTime(Company& company, const AccountSide& side, const LedgerEntry& entry) {
    // An equal time counts as taken too, so the entry then moves on to a time after the day's last
    // row.
    const Records last = company.Last(side.ledger, {entry.accountId, entry.date});
    if (!last || last.Get(DebtorLedger.LTime) < entry.time)
        return entry.time;
    return FreeTimeUpTo(NextPostingTime(last.Get(DebtorLedger.LTime)), [&](Time candidate) {
        return company.Exists(side.ledger, {entry.accountId, entry.date, candidate});
    });
}

}  // namespace

void AddToBalance(Company& company, const AccountSide& side, int accountId, Age age, double amount) {
    Transaction transaction(company);
    AgedBalance balance(company, side, accountId);
    balance.Add(age, amount);
    balance.Store();
    transaction.Commit();
}

void UpdateDebtorFin(Company& company, int debtorId, const AgedAmounts& amounts, bool forward) {
    Transaction transaction(company);
    AgedBalance balance(company, kCustomers, debtorId);
    balance.Add(forward ? Age::Forward : Age::Current, amounts.out00);
    balance.Add(Age::Days30, amounts.out30);
    balance.Add(Age::Days60, amounts.out60);
    balance.Add(Age::Days90, amounts.out90);
    balance.Store();
    transaction.Commit();
}

void UpdateCreditorFin(Company& company, int creditorId, double amount, Date date) {
    Transaction transaction(company);
    AddToBalance(company, kSuppliers, creditorId, AgeOfDate(company, kSuppliers, date), amount);
    transaction.Commit();
}

void UpdateLedger(Company& company, const AccountSide& side, const LedgerEntry& entry) {
    Transaction transaction(company);
    const Time time = LedgerTime(company, side, entry);
    Records ledger = company.Last(side.ledger, {entry.accountId});
    // Settled before the insert, while `ledger` still stands on what was the account's last row.
    const bool comesLast = kLedger.MomentOf(ledger) < DateTime(entry.date, time);
    const double before = kLedger.BalanceAt(ledger, {entry.date, time});

    const double amount = Round2(entry.amount);
    company.Insert(side.ledger.Table(), {{DebtorLedger.TransNo, entry.transNo},
                                         {side.accountId, entry.accountId},
                                         {DebtorLedger.LDate, entry.date},
                                         {DebtorLedger.LTime, time},
                                         {DebtorLedger.Type, entry.type.left(DebtorLedger.Type.Size())},
                                         {DebtorLedger.Comments, entry.comments.left(DebtorLedger.Comments.Size())},
                                         {DebtorLedger.Amount, amount},
                                         {DebtorLedger.Balance, Round2(before + amount)}});
    // Later rows still lack this amount. With balances of 100 on the 1st and 150 on the 5th, an
    // entry of 20 on the 3rd is stored with 120, and the row of the 5th must become 170.
    if (!comesLast)
        ReDoLedger(company, side, entry.accountId, entry.date);
    transaction.Commit();
}

void ReDoLedger(Company& company, const AccountSide& side, int accountId, Date date) {
    Transaction transaction(company);
    Records ledger = company.Last(side.ledger, {accountId});
    const bool hasDate = company.Exists(side.ledger, {accountId, date});
    // Walks back from the last row to the one before `date`, whose balance is the starting point.
    // Without a row on that date, or when that date's rows are the account's first, the work
    // starts at the first row.
    while (hasDate && ledger && ledger.Get(DebtorLedger.LDate) >= date)
        ledger.Prior();
    if (!hasDate || !ledger)
        ledger.First();

    double balance = ledger.Get(DebtorLedger.Balance);
    while (ledger.Next()) {
        balance = Round2(balance + ledger.Get(DebtorLedger.Amount));
        if (balance != ledger.Get(DebtorLedger.Balance))
            ledger.Update({{DebtorLedger.Balance, balance}});
    }
    transaction.Commit();
}

void UpdateAllocatedDebtorFin(Company& company, const Payer& receipt) {
    Pay(company, kCustomers, receipt, {Age::Days90, Age::Days60, Age::Days30, Age::Current, Age::Forward});
}

void UpdateDebtorFinCredit(Company& company, const Payer& credit, bool forward) {
    Transaction transaction(company);
    AgedBalance balance(company, kCustomers, credit.accountId);
    const Unallocated rest = TakeOffAllocations(company, kCustomers, credit, balance);
    // A credit of 100 with 70 allocated leaves 30. Posting forward takes it off Forward, unless
    // one of the documents paid is not finalised yet; then it comes off the current age.
    balance.Add(forward && !rest.paysOpenDocument ? Age::Forward : Age::Current, -rest.amount);
    balance.Store();
    transaction.Commit();
}

void UpdateAllocatedCreditorFin(Company& company, const Payer& payer) {
    Pay(company, kSuppliers, payer, {Age::Days90, Age::Days60, Age::Days30, Age::Current});
}

}  // namespace kovra
