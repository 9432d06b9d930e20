/*
 * Declares the keys by which supplier windows are opened and the functions that register those
 * windows. A key ties a window's name to the type it is opened with and, for some, to the type of
 * its answer, so callers need this header and not the window classes. The keys are inline, so all
 * files that include them share one object for each.
 */
#pragma once

#include "kovra/common/window_keys.h"
#include "kovra/common/window_registry.h"

namespace kovra {

namespace Windows {
inline constexpr DialogKey<int> SupplierFinancials{"fCreditorFin"};  // takes the supplier's id
// The document key is optional, so the window can also be opened without naming a payment.
inline constexpr DialogKey<std::optional<TranKey>, int> SupplierPayment{"fCPaymentsMnt"};
inline constexpr DialogKey<AllocateArgs> SupplierAllocation{"fCredAlloc"};
inline constexpr DocumentKey SupplierCredit{"fCCredit"};
// Opens the adjustment, or a new one; gives its number.
inline constexpr DialogKey<std::optional<TranKey>, int> SupplierAdjustmentRecord{"fCAdjustMnt"};
}  // namespace Windows

void RegisterSupplierWindows(WindowRegistry& registry);

// Its parts.
void RegisterSupplierRecords(WindowRegistry& registry);
void RegisterSupplierFinancials(WindowRegistry& registry);
void RegisterPurchaseEditor(WindowRegistry& registry);
void RegisterReceiving(WindowRegistry& registry);
void RegisterPurchaseViewer(WindowRegistry& registry);
void RegisterSupplierEnquiries(WindowRegistry& registry);
void RegisterOutstandingPurchases(WindowRegistry& registry);
void RegisterSupplierPayments(WindowRegistry& registry);
void RegisterSupplierAllocation(WindowRegistry& registry);
void RegisterSupplierCredits(WindowRegistry& registry);
void RegisterSupplierAdjustments(WindowRegistry& registry);
void RegisterSupplierMonthEnd(WindowRegistry& registry);
void RegisterPurchaseCreation(WindowRegistry& registry);

}  // namespace kovra
