#pragma once

#include "kovra/procs/company.h"

namespace kovra {

// Whether the customer of a stored order may have it invoiced: not in query, no holding item on it, within the credit
// limit with the order's `total`, and paid in full where the customer must be. Otherwise the user is told why through
// the company's prompts, and it gives false.
bool OrderMayBeInvoiced(Company& company, const TranKey& order, double total);

// Where the company enforces credit limits and the customer has one: false, after telling the user, when the customer's
// outstanding balance with `total` would pass the limit. Both sides are taken to the cent, so a total that brings the
// balance to the limit exactly is let through.
bool OrderWithinCreditLimit(Company& company, int debtorId, double total);

// Where the company asks for it: false, after telling the user, while an item line still has the default shade.
bool OrderHasChosenShades(Company& company, const TranKey& order);

}  // namespace kovra
