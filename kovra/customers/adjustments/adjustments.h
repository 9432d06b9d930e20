#pragma once

#include "kovra/common/window_keys.h"

namespace kovra {

namespace Windows {
// Opens the adjustment, open or finalised, or a new one; gives its number.
inline constexpr DialogKey<std::optional<TranKey>, int> AdjustmentRecord{"fDAdjustMnt"};
}  // namespace Windows

// "fDAdjust", the list of customer adjustments, and the dialog in which one is entered and finalised.
void RegisterCustomerAdjustments(WindowRegistry& registry);

}  // namespace kovra
