#pragma once

#include "kovra/procs/accounts/account_side.h"
#include "kovra/procs/company.h"

namespace kovra {

// What is owed up to the ledger's month, and with what has been posted forward of it.
double Outstanding(Company& company, const AccountSide& side, int accountId);
double TotalBalance(Company& company, const AccountSide& side, int accountId);

// True when the customer has a credit limit and is over it.
bool CheckDebtorCreditLimit(Company& company, int debtorId);

}  // namespace kovra
