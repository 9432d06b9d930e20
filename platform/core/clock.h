#pragma once

#include <optional>

#include "platform/core/date_time.h"

namespace platform {

// The one source of "now" and "today", in local time.
DateTime Now();
Date Today();

// Stops the clock at a moment for as long as it lives.
class FixedClock {
public:
    explicit FixedClock(DateTime now);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void Set(DateTime now);

private:
    std::optional<DateTime> previous_;
};

}  // namespace platform
