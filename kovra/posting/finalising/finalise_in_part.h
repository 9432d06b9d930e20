#pragma once

// Finalising what has been picked of an order, and keeping the rest on a back order. It follows posting_frame.h.

#include <optional>

#include "kovra/posting/posting_frame.h"
#include "kovra/procs/accounts/periods.h"

namespace kovra {

// Each line's QtySupp is what has been picked. When that is everything the order is finalised whole. Otherwise each
// line is valued at what was picked, the order is finalised at that under its number, and what is still owed goes to a
// new order, the one to go on with, which keeps its reservation, links back to the invoice, and takes over what is paid
// towards the order beyond the invoice's total. A customer who must pay in full first is refused while anything of the
// invoice is owing. All of it is one transaction: a refusal or an error leaves the order as it was.
std::optional<Finalised> FinaliseOrderInPart(Company& company, int tranNo, const PostingDate& when);

}  // namespace kovra
