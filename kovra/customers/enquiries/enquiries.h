#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// The enquiries on customers' accounts and documents.
void RegisterCustomerEnquiries(WindowRegistry& registry);

// Its parts.
void RegisterOutstandingTransactions(WindowRegistry& registry);
void RegisterFindTransactions(WindowRegistry& registry);
void RegisterClientTransactions(WindowRegistry& registry);
void RegisterStaffSales(WindowRegistry& registry);

}  // namespace kovra
