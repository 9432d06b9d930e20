#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// The list of supplier payments and the dialog in which one is entered, allocated and finalised.
void RegisterSupplierPayments(WindowRegistry& registry);

void RegisterPaymentDialog(WindowRegistry& registry);

}  // namespace kovra
