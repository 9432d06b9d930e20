#pragma once

#include "kovra/common/window_keys.h"

namespace kovra {

namespace Windows {
// Opens the adjustment, or a new one; gives its number.
inline constexpr DialogKey<std::optional<TranKey>, int> SupplierAdjustmentRecord{"fCAdjustMnt"};
}  // namespace Windows

// "fCAdjust", the list of supplier adjustments, and the dialog in which one is entered; saving it posts it.
void RegisterSupplierAdjustments(WindowRegistry& registry);
void RegisterSupplierAdjustmentDialog(WindowRegistry& registry);

}  // namespace kovra
