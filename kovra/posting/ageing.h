#pragma once

#include <functional>

#include "kovra/procs/accounts/account_side.h"
#include "kovra/procs/company.h"

namespace kovra {

// Closes the month of the customer or the supplier ledger, as a posting: keeps every account's balances of that month,
// makes them a month older, and opens the next month in its ledger. `month` is any day of the month that the user has
// agreed to close; when the ledger is no longer in it, nothing is done. `progress` is told after each account.
bool AgeLedger(Company& company, const AccountSide& side, Date month,
               const std::function<void(int done, int total)>& progress = {});

}  // namespace kovra
