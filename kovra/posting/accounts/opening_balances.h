#pragma once

// What an account brings along when the business starts on Kovra: one ledger row, and for each age an adjustment that
// payments can be allocated to.

#include <functional>

#include "kovra/procs/accounts/account_side.h"
#include "kovra/procs/company.h"

namespace kovra {

// While nothing has been posted to the account, and its ledger has at most the one row that carries them.
bool OpeningBalancesCanChange(Company& company, const AccountSide& side, int accountId);

// Books `balances`, the account's row as it is about to be stored, in one transaction with `store`, which stores it.
void BookOpeningBalances(Company& company, const AccountSide& side, const Dataset& balances,
                         const std::function<void()>& store);

}  // namespace kovra
