#pragma once

// Ordering from a supplier what a customer's order or invoice needs.

#include <functional>
#include <vector>

#include "kovra/procs/company.h"

namespace kovra {

// Makes a live purchase order for the supplier, in one transaction, with one line for each of these items of the
// sales document: the sum of its lines' quantities in the item's default unit, on the company's default shade, at the
// item's cost. Its header is the sales document's, but for its account, date, reference and totals; it is linked to no
// other document, and nothing is paid on it. What it orders is booked on the shades of its own lines. Throws VQ_Error
// when the sales document has gone. `ordered` is told of each item once its line is written, in the order of the
// sales document's lines.
TranKey CreatePurchaseFromSale(Company& company, const TranKey& source, int supplierId,
                               const std::vector<int>& stockIds, const std::function<void(int stockId)>& ordered = {});

}  // namespace kovra
