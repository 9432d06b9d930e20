/*
 * Holds the typed key whose name matches the delivery address dialog in the master table.
 */
#pragma once

#include "kovra/common/window_keys.h"

namespace kovra::Windows {

inline constexpr RecordKey DeliveryAddressRecord{"fDelAddressMnt"};

}  // namespace kovra::Windows
