#include "platform/core/clock.h"

#include <ctime>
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

// Every write to a table asks the time, and Qt's local time looks at the zone's file on each call.
DateTime SystemNow() {
    const qint64 milliseconds = QDateTime::currentMSecsSinceEpoch();
    const std::time_t seconds = milliseconds / 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    return DateTime::FromMilliseconds(DateTime(Date(1970, 1, 1)).Milliseconds() + milliseconds +
                                      local.tm_gmtoff * 1000);
}

}  // namespace

DateTime Now() {
    const std::lock_guard lock(clockMutex);
    return fixedNow ? *fixedNow : SystemNow();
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
