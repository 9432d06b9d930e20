#pragma once

#include "kovra/procs/company.h"

namespace kovra {

// Gives customer `to` the discounts and prices of `from`, in one transaction. Unless `keep`, those that `to` had go
// first.
void CopyDebtorDiscounts(Company& company, int from, int to, bool keep);

}  // namespace kovra
