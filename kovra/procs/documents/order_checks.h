#pragma once

#include "kovra/procs/company.h"

namespace kovra {

// Whether the customer of a stored order may have it invoiced: not in query, no holding item on it, within the credit
// limit with the order's `total`, and paid in full where the customer must be. Otherwise the user is told why through
// the company's prompts, and it gives false.
bool OrderMayBeInvoiced(Company& company, const TranKey& order, double total);

// Where the company asks for it: false, after telling the user, while an item line still has the default shade.
bool OrderHasChosenShades(Company& company, const TranKey& order);

}  // namespace kovra
