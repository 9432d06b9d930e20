/*
 * Translates between day numbers, calendar dates, clock times, time stamps and date-time doubles,
 * and supplies the current local time. Calendar work goes through std::chrono, shifted by the day
 * number of the Unix epoch. The week functions build on ISODayOfWeek and DecodeDate. The one piece
 * of shared state is the replaceable clock, which is atomic so that it can be installed while
 * other threads read the time.
 */
#include "engine/base/values/date_time.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/base/values/numbers.h"

namespace dovudu {
namespace {

namespace chrono = std::chrono;

// The day number of 1 January 1970.
constexpr std::int32_t kUnixEpochDay = 719'163;
constexpr int kDaysPerWeek = 7;
constexpr int kFirstWeekOfMonth = 32;
constexpr int kLastWeekOfMonth = 36;

std::atomic<std::int64_t (*)()> timeStampSource = nullptr;

std::int32_t DayNumber(chrono::year_month_day date) {
    return static_cast<std::int32_t>(chrono::sys_days(date).time_since_epoch().count() + kUnixEpochDay);
}

std::int64_t SystemTimeStamp() {
    const auto now = chrono::system_clock::now();
    const std::time_t seconds = chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = chrono::duration_cast<chrono::milliseconds>(now.time_since_epoch()).count();
    // The system clock counts in UTC, so the zone's offset, in seconds east of it, is added: two
    // hours ahead adds 7,200,000.
    return MakeTimeStamp(kUnixEpochDay, 0) + sinceEpoch + local.tm_gmtoff * kMSecsPerSecond;
}

}  // namespace

std::optional<std::int32_t> TryEncodeDate(CalendarDate date) {
    // The ranges are tested before chrono sees the numbers, because its month and day types are
    // too narrow to keep large values. The later ok() catches dates such as 30 February.
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) {
        return std::nullopt;
    }
    const chrono::year_month_day civil = chrono::year(date.year) / date.month / date.day;
    return civil.ok() ? std::optional(DayNumber(civil)) : std::nullopt;
}

std::optional<std::int32_t> TryEncodeTime(ClockTime time) {
    const auto below = [](int value, int limit) { return value >= 0 && value < limit; };
    if (!below(time.hour, 24) || !below(time.minute, 60) || !below(time.second, 60) || !below(time.millisecond, 1000)) {
        return std::nullopt;
    }
    return ((time.hour * 60 + time.minute) * 60 + time.second) * 1000 + time.millisecond;
}

CalendarDate DecodeDate(std::int32_t day) {
    // Widening to 64 bits first keeps the subtraction from overflowing on a very low day number.
    const chrono::year_month_day date{chrono::sys_days(chrono::days(std::int64_t{day} - kUnixEpochDay))};
    return {int{date.year()}, static_cast<int>(unsigned{date.month()}), static_cast<int>(unsigned{date.day()})};
}

ClockTime DecodeTime(std::int32_t time) {
    return {time / 3'600'000, time / 60'000 % 60, time / 1000 % 60, time % 1000};
}

// Before the epoch the whole part counts back while the fraction still counts forward from midnight.
double TimeStampToDateTime(std::int64_t stamp) {
    const double days = DayOf(stamp) - kDateTimeEpochDay;
    const double fraction = static_cast<double>(TimeOf(stamp)) / kMSecsPerDay;
    return days < 0 ? days - fraction : days + fraction;
}

// Undoes TimeStampToDateTime: -1.25 splits into -1 and 0.25, which is 06:00 on 29 December 1899. A
// result that does not fit gives 0.
std::int64_t DateTimeToTimeStamp(double dateTime) {
    const long double days = std::trunc(dateTime);
    return TryRoundToInteger((days + kDateTimeEpochDay + std::fabs(dateTime - days)) * kMSecsPerDay).value_or(0);
}

// Day 1 was a Monday, so the remainder gives the weekday directly. The added 7 keeps the sum from
// going negative for days before day 1.
int ISODayOfWeek(std::int32_t day) {
    return (day % kDaysPerWeek + kDaysPerWeek - 1) % kDaysPerWeek + 1;
}

int ISODayOfYear(std::int32_t day) {
    return day - DayNumber(chrono::year(DecodeDate(day).year) / 1 / 1) + 1;
}

// A week belongs to the year of its Thursday.
int ISOWeekNumber(std::int32_t day) {
    // Friday 1 January 2021 moves to Thursday 31 December 2020, day 366 of its year, which gives
    // week 53.
    return (ISODayOfYear(day - ISODayOfWeek(day) + 4) - 1) / kDaysPerWeek + 1;
}

bool IsDayofMonth(std::int32_t day, int weekNumber, int dayNumber) {
    // Turns the ISO weekday into one that starts on Sunday: 7 becomes 1 and 1 becomes 2.
    if (ISODayOfWeek(day) % kDaysPerWeek + 1 != dayNumber) {
        return false;
    }
    const CalendarDate date = DecodeDate(day);
    if (weekNumber == kLastWeekOfMonth) {
        // It is the last such weekday if the same weekday a week later falls in another month.
        return DecodeDate(day + kDaysPerWeek).month != date.month;
    }
    return (date.day - 1) / kDaysPerWeek == weekNumber - kFirstWeekOfMonth;
}

std::int64_t CurrentTimeStamp() {
    // Loaded once, so that the null test and the call use the same pointer.
    const auto source = timeStampSource.load();
    return source ? source() : SystemTimeStamp();
}

void SetTimeStampSource(std::int64_t (*source)()) {
    timeStampSource = source;
}

}  // namespace dovudu
