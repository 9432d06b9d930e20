#pragma once

// The time of day is part of a ledger row's key, and gives the rows of one day their order.

#include <functional>

#include "platform/core/date_time.h"

namespace kovra {

// The time of the row that is to follow one at `time`: a little later, but never on the next day.
platform::Time NextPostingTime(platform::Time time);

// `wanted`, or else the latest time before it that is not taken.
platform::Time FreeTimeUpTo(platform::Time wanted, const std::function<bool(platform::Time)>& taken);

}  // namespace kovra
