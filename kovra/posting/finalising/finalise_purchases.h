#pragma once

// The postings that bring goods in and cost them. They follow posting_frame.h.

#include <optional>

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

// DefQtySupp for a purchase line's QtySupp. Throws VQ_Error unless that lies between nothing and what was ordered.
double SuppliedDefQty(Company& company, const Dataset& line);

// What becomes of an order that has not come in full.
enum class ShortReceipt { StaysLive, IsFinalised };
// Brings each line's QtySupp into stock. When that is everything, the order is finalised. Otherwise it is valued at
// what came, and the rest goes to a new order, the one to go on with. What was received stays live where the supplier's
// side is left to be posted. An order that has been finalised in part is refused.
std::optional<Finalised> ReceiveGoods(Company& company, int tranNo, ShortReceipt ifShort);

// Makes the landed cost of each line of a container its item's cost and its purchase line's price. False without a
// message when there is no such container; a completed one is refused.
bool FinaliseCOG(Company& company, int cogNo);

}  // namespace kovra
