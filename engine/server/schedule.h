#pragma once

#include <cstdint>

#include "engine/remote/admin_types.h"

namespace dovudu {

// Whether an event should run at the time stamp `now`, given when it last did.
bool IsDue(const ScheduledEvent& event, std::int64_t now);

}  // namespace dovudu
