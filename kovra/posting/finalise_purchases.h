#pragma once

// The postings that bring goods in and cost them. Both follow posting_frame.h.

#include "kovra/posting/posting_frame.h"

namespace kovra {

enum class PurchaseLevel {
    Full,
    Stock,     // the goods reach their shades, locations and the stock ledger
    Creditor,  // the cost prices, and the supplier's account on the order's FinalisedDate
};
// The order is finalised once both sides are posted, in either order; until then Tran.AllocNo says which one is. A side
// that is posted already is refused.
bool FinalisePurchaseOrder(Company& company, int tranNo, PurchaseLevel level);

// Makes the landed cost of each line of a container its item's cost and its purchase line's price. False without a
// message when there is no such container; a completed one is refused.
bool FinaliseCOG(Company& company, int cogNo);

}  // namespace kovra
