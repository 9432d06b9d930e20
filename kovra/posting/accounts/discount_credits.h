#pragma once

// A payment taken with a discount has a credit of one text line for that discount. Each names the other in ChildTran.

#include "kovra/procs/company.h"

namespace kovra {

// Writes the credit of a stored payment, or brings the one it has up to date, and gives its number. `amount` is with
// tax; the account, staff member and branch are the payment's. `creditKind` is a live customer or supplier credit.
int CreateTextCredit(Company& company, const TranKey& payment, const QString& creditKind, double amount);

// Gives the credit its final kind. Its amount reaches the account with the payment's. A missing one is left alone.
void FinaliseDiscountCredit(Company& company, const TranKey& credit, const QString& newKind);

}  // namespace kovra
