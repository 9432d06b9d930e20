#pragma once

// Goods or money that a supplier credits. Follows posting_frame.h.

#include "kovra/posting/posting_frame.h"

namespace kovra {

// Takes the credit's goods out of their shades and locations, journals them, and posts the credit to the supplier's
// aged balances and ledger, dated today. Refused while the credit has allocated more than its total.
bool FinaliseCreditorCredit(Company& company, int tranNo);

}  // namespace kovra
