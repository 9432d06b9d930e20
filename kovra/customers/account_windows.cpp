/*
 * Gathers four registrations into one call; a name can be entered just once, so a second call on
 * the same registry throws.
 */
#include "kovra/customers/account_windows.h"

#include "kovra/customers/adjustments/adjustments.h"
#include "kovra/customers/details/details.h"
#include "kovra/customers/enquiries/enquiries.h"
#include "kovra/customers/finalising/finalising.h"

namespace kovra {

void RegisterAccountWindows(WindowRegistry& registry) {
    RegisterPartFinalising(registry);
    RegisterCustomerAdjustments(registry);
    RegisterCustomerEnquiries(registry);
    RegisterCustomerDetails(registry);
}

}  // namespace kovra
