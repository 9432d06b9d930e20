#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

class CompanyTable;

// These take the customer's id.
namespace Windows {
inline constexpr DialogKey<int> CustomerView{"feDebtorsMnt"};
inline constexpr DialogKey<int> CustomerDiscounts{"fDebDisc"};
inline constexpr DialogKey<int> CustomerFinancials{"fDebtorFin"};
inline constexpr DialogKey<int> CustomerSales{"fDebtorGP"};
inline constexpr DialogKey<int> CustomerEmails{"fDebEmails"};
inline constexpr DialogKey<int> RoomSpecifications{"fDebSpec"};
inline constexpr DialogKey<int> CustomerManufacturers{"fDebManufacturers"};
// Edits the log-in on the record dialog's own row, so that it is kept or lost with the rest of the customer.
inline constexpr DialogKey<CompanyTable*> CustomerLogin{"fDebtorLogin"};
}  // namespace Windows

// The customer list and the enquiry list.
void RegisterCustomerLists(WindowRegistry& registry);
// The record dialog and its read-only twin.
void RegisterCustomerRecord(WindowRegistry& registry);
// The client list and its record dialog.
void RegisterClients(WindowRegistry& registry);
// A customer's log-in to the web portal, and the manufacturers that it offers the customer.
void RegisterPortalAccess(WindowRegistry& registry);

}  // namespace kovra
