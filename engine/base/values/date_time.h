#pragma once

#include <cstdint>
#include <optional>

// The engine counts days from 1 January of year 1 (day 1) and times in milliseconds since midnight. A time stamp is
// day number * kMSecsPerDay + time. A "date-time" is the stored form of file headers and logs: a double that counts
// days since 30 December 1899.
namespace dovudu {

inline constexpr std::int64_t kMSecsPerSecond = 1'000;
inline constexpr std::int64_t kMSecsPerMinute = 60 * kMSecsPerSecond;
inline constexpr std::int64_t kMSecsPerHour = 60 * kMSecsPerMinute;
inline constexpr std::int64_t kMSecsPerDay = 24 * kMSecsPerHour;
inline constexpr std::int64_t kMSecsPerYear = 365 * kMSecsPerDay;

// The day number of 30 December 1899, and that of 31 December 9999.
inline constexpr std::int32_t kDateTimeEpochDay = 693'594;
inline constexpr std::int32_t kLastDay = 3'652'059;

struct CalendarDate {
    int year = 1;
    int month = 1;
    int day = 1;
};

struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// None for a date or a time that does not exist.
std::optional<std::int32_t> TryEncodeDate(CalendarDate date);
std::optional<std::int32_t> TryEncodeTime(ClockTime time);
CalendarDate DecodeDate(std::int32_t day);
ClockTime DecodeTime(std::int32_t time);

constexpr std::int64_t MakeTimeStamp(std::int32_t day, std::int32_t time) {
    return day * kMSecsPerDay + time;
}
constexpr std::int32_t DayOf(std::int64_t stamp) {
    return static_cast<std::int32_t>(stamp / kMSecsPerDay);
}
constexpr std::int32_t TimeOf(std::int64_t stamp) {
    return static_cast<std::int32_t>(stamp % kMSecsPerDay);
}

double TimeStampToDateTime(std::int64_t stamp);
std::int64_t DateTimeToTimeStamp(double dateTime);

// 1 is Monday, 7 is Sunday.
int ISODayOfWeek(std::int32_t day);
int ISODayOfYear(std::int32_t day);
int ISOWeekNumber(std::int32_t day);

// Whether the day is the first (`weekNumber` 32) to fourth (35), or the last (36), of its month's days with that
// weekday. `dayNumber` 1 is Sunday.
bool IsDayofMonth(std::int32_t day, int weekNumber, int dayNumber);

// The local time now. A program with a clock of its own installs it here; null restores the system's.
std::int64_t CurrentTimeStamp();
void SetTimeStampSource(std::int64_t (*source)());

}  // namespace dovudu
