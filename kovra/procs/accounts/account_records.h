#pragma once

// What goes with adding and deleting a customer or supplier.

#include "kovra/procs/accounts/account_side.h"
#include "kovra/procs/company.h"

namespace kovra {

// Gives the account its row of balances and an opening ledger row, where it lacks them.
void OpenAccount(Company& company, const AccountSide& side, int accountId);

// Throws VQ_Error, naming the table, when any other record refers to the customer.
void CheckCustomerUnused(Company& company, int debtorId);
// With its balances and ledger, after that check.
void DeleteCustomer(Company& company, int debtorId);

}  // namespace kovra
