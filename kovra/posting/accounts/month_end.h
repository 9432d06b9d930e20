#pragma once

// Closing a ledger's month, and the check of the paid flags.

#include <functional>

#include "kovra/procs/accounts/account_side.h"
#include "kovra/procs/company.h"

namespace kovra {

// Called before each row with the number done and the number of all.
using RowProgress = std::function<void(int done, int total)>;

// A month can be closed from its 24th, December from the 20th.
bool TooEarlyToAge(Date ledgerMonth, Date today);

// Closes `month` (its first day), as a posting: keeps each account's aged balances, makes them a month older and opens
// the next month in each ledger. False when the ledger is no longer in that month.
bool AgeLedger(Company& company, const AccountSide& side, Date month, const RowProgress& progress = {});

// Sets Tran.FullyPaid of the open documents that owe nothing. The full check also clears it where something is owing.
void MarkAsPaid(Company& company, bool fullCheck, const RowProgress& progress = {});

}  // namespace kovra
