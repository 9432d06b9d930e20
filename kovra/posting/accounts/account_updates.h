#pragma once

// The writes to customer and supplier accounts from which postings are made. What is owed is positive. Every amount
// must reach both the aged balance and the ledger, in the same transaction. An account without a row of balances gets
// one.

#include "kovra/procs/accounts/periods.h"
#include "kovra/procs/company.h"
#include "platform/core/clock.h"

namespace kovra {

void AddToBalance(Company& company, const AccountSide& side, int accountId, Age age, double amount);

struct AgedAmounts {
    double out00 = 0;  // goes to Forward when posting forward
    double out30 = 0;
    double out60 = 0;
    double out90 = 0;
};
void UpdateDebtorFin(Company& company, int debtorId, const AgedAmounts& amounts, bool forward);
// To the age that `date` has in the supplier ledger.
void UpdateCreditorFin(Company& company, int creditorId, double amount, Date date);

struct LedgerEntry {
    int transNo = 0;
    int accountId = 0;
    QString type;  // "Sales", "Credit", "Payment", "Adjustment", ...
    QString comments;
    double amount = 0;
    Date date;
    Time time = Now().TimePart();
};
// Adds a row after the account's others of that day, and keeps the running balances right.
void UpdateLedger(Company& company, const AccountSide& side, const LedgerEntry& entry);
inline void UpdateDebtorLedger(Company& company, const LedgerEntry& entry) {
    UpdateLedger(company, kCustomers, entry);
}
inline void UpdateCreditorLedger(Company& company, const LedgerEntry& entry) {
    UpdateLedger(company, kSuppliers, entry);
}

// Works out the account's running balances again from `date`. Its very first row is taken as it stands.
void ReDoLedger(Company& company, const AccountSide& side, int accountId, Date date);

// A document that pays `value` of an account. Each of the three routines below takes what it has allocated off the age
// of each document paid, and lowers the balance as a whole by exactly `value`.
struct Payer {
    int accountId = 0;
    TranKey document;
    double value = 0;
    bool useHidden = true;  // false for a payment, whose hidden link to its discount credit pays nothing
};
// The rest clears the oldest amounts first, and what is still left is current. A refund, whose value is negative, takes
// up the oldest credits in the same way.
void UpdateAllocatedDebtorFin(Company& company, const Payer& receipt);
// The rest is current, or forward when posting forward and all that the credit pays is finalised.
void UpdateDebtorFinCredit(Company& company, const Payer& credit, bool forward);
// Of a supplier payment or credit: as for a receipt, but the rest leaves Forward alone.
void UpdateAllocatedCreditorFin(Company& company, const Payer& payer);

}  // namespace kovra
