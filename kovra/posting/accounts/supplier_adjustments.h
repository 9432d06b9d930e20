#pragma once

// A supplier adjustment is posted as it is saved. Follows posting_frame.h.

#include <optional>

#include "kovra/posting/posting_frame.h"

namespace kovra {

// Stores `draft`, an unsaved row of Tran, as a finalised adjustment under the next number, dated today, and posts its
// TranTotal to the supplier's aged balances and ledger, in one transaction. Gives the number, or nothing when the
// posting has refused.
std::optional<int> PostSupplierAdjustment(Company& company, const Dataset& draft);

}  // namespace kovra
