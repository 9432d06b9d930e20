#pragma once

#include <optional>

#include "kovra/common/office.h"

namespace kovra {

// Asks by how much the totals of a purchase order, as stored in `header`, differ from those of the supplier's invoice.
// Gives TotalAdj and GstAdj; nothing when cancelled.
std::optional<Changes> AskAdjustments(Office& office, const Dataset& header);

}  // namespace kovra
