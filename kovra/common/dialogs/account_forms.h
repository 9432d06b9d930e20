#pragma once

// What the record dialogs of customers and suppliers share. The two tables name these columns alike.

#include "kovra/common/frames/record_dialog.h"
#include "kovra/procs/accounts/account_side.h"

namespace kovra {

// The groups "Address" and "Postal Address", side by side.
LayoutItem AccountAddresses(RecordDialog& dialog);

// Demands a company or a surname, and stores the row together with the account's balances and opening ledger row. Add
// the dialog's own checks after this.
void SaveAsAccount(Company& company, CompanyTable& account, const AccountSide& side);

}  // namespace kovra
