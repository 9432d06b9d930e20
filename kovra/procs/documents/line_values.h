#pragma once

// What a document's line holds besides what is typed into it. Nothing here writes: the posting of a line stores what
// these give, and a window shows them before it saves.

#include "kovra/procs/company.h"

namespace kovra {

// Whether the goods of a purchase order have been received: its lines then keep what they have booked, and only their
// prices may change.
bool GoodsAreReceived(Company& company, const TranKey& document);

// What follows from a line's item, unit, quantity, prices and discount: DefQty, the three amounts, and the item's cost
// and retail prices as they stand today.
Changes WorkOutLine(Company& company, const Dataset& line, bool taxExempt);

}  // namespace kovra
