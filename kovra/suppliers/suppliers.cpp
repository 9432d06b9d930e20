/*
 * Registers the supplier windows by handing one registry to each part in turn; a new part has to
 * be added here as well as declared, or this call will not register it.
 */
#include "kovra/suppliers/suppliers.h"

namespace kovra {

void RegisterSupplierWindows(WindowRegistry& registry) {
    RegisterSupplierRecords(registry);
    RegisterSupplierFinancials(registry);
    RegisterPurchaseEditor(registry);
    RegisterReceiving(registry);
    RegisterPurchaseViewer(registry);
    RegisterSupplierEnquiries(registry);
    RegisterOutstandingPurchases(registry);
    RegisterSupplierPayments(registry);
    RegisterSupplierAllocation(registry);
    RegisterSupplierCredits(registry);
    RegisterSupplierAdjustments(registry);
    RegisterSupplierMonthEnd(registry);
    RegisterPurchaseCreation(registry);
}

}  // namespace kovra
