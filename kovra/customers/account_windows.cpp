#include "kovra/customers/account_windows.h"

#include "kovra/customers/adjustments/adjustments.h"
#include "kovra/customers/finalising/finalising.h"

namespace kovra {

void RegisterAccountWindows(WindowRegistry& registry) {
    RegisterPartFinalising(registry);
    RegisterCustomerAdjustments(registry);
}

}  // namespace kovra
