/*
 * Adds up the aged columns of an account's balances row, for customers and suppliers alike, and
 * holds the customer's total against the credit limit.
 */
#include "kovra/procs/accounts/balances.h"

#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// Leaves Forward out; TotalBalance adds it.
double AgedTotal(const Records& balances) {
    return balances.Get(DebtorFin.Out00) + balances.Get(DebtorFin.Out30) + balances.Get(DebtorFin.Out60) +
           balances.Get(DebtorFin.Out90);
}

}  // namespace

double Outstanding(Company& company, const AccountSide& side, int accountId) {
    return Round2(AgedTotal(company.Find(side.balances, {accountId})));
}

double TotalBalance(Company& company, const AccountSide& side, int accountId) {
    const Records balances = company.Find(side.balances, {accountId});
    return Round2(AgedTotal(balances) + balances.Get(DebtorFin.Forward));
}

// Amounts posted forward count as well. A balance equal to the limit is not over it.
bool CheckDebtorCreditLimit(Company& company, int debtorId) {
    const double limit = company.Lookup(Debtors.CreditLimit, {debtorId});
    return limit != 0 && TotalBalance(company, kCustomers, debtorId) > limit;
}

}  // namespace kovra
