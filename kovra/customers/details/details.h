#pragma once

#include "kovra/common/window_registry.h"
#include "platform/forms/grid/grid.h"

namespace kovra {

// The lists that a customer's record opens: discounts, specifications, e-mail addresses, gross profit and financial
// information. Each takes the customer's id.
void RegisterCustomerDetails(WindowRegistry& registry);

// Its parts.
void RegisterCustomerDiscounts(WindowRegistry& registry);
void RegisterRoomSpecifications(WindowRegistry& registry);
void RegisterCustomerEmails(WindowRegistry& registry);
void RegisterCustomerGrossProfit(WindowRegistry& registry);

// What the editable lists share: a customer without rows starts one at once, and so does the grid when it is entered at
// its end.
void StartRowsOnEntry(Grid& grid, Dataset& rows);

}  // namespace kovra
