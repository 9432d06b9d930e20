#include "platform/core/clock.h"

#include <mutex>
#include <utility>

namespace platform {
namespace {

std::mutex clockMutex;
std::optional<DateTime> fixedNow;

std::optional<DateTime> Fix(std::optional<DateTime> now) {
    const std::lock_guard lock(clockMutex);
    return std::exchange(fixedNow, now);
}

}  // namespace

DateTime Now() {
    const std::lock_guard lock(clockMutex);
    return fixedNow ? *fixedNow : DateTime(QDateTime::currentDateTime());
}

Date Today() {
    return Now().DatePart();
}

FixedClock::FixedClock(DateTime now) : previous_(Fix(now)) {}

FixedClock::~FixedClock() {
    Fix(previous_);
}

void FixedClock::Set(DateTime now) {
    Fix(now);
}

}  // namespace platform
