#include "engine/server/schedule.h"

#include <algorithm>

#include "engine/base/values/date_time.h"

namespace dovudu {
namespace {

// From 0 for Sunday.
int Weekday(std::int32_t day) {
    return ISODayOfWeek(day) % 7;
}

bool IsItsDayOfTheMonth(const ScheduledEvent& event, std::int32_t day) {
    const CalendarDate date = DecodeDate(day);
    return event.months[date.month - 1] &&
           (event.dayOfMonth <= md31st ? date.day == event.dayOfMonth
                                       : IsDayofMonth(day, event.dayOfMonth, event.dayOfWeek));
}

}  // namespace

bool IsDue(const ScheduledEvent& event, std::int64_t now) {
    const std::int32_t today = DayOf(now);
    const std::int32_t firstDay = DayOf(DateTimeToTimeStamp(event.startDate));
    if (today < firstDay || today > DayOf(DateTimeToTimeStamp(event.endDate)))
        return false;
    if (TimeOf(now) < TimeOf(DateTimeToTimeStamp(event.startTime)) ||
        TimeOf(now) > TimeOf(DateTimeToTimeStamp(event.endTime)))
        return false;

    const std::int64_t lastRun = DateTimeToTimeStamp(event.lastRun);
    const int interval = std::max<int>(event.interval, 1);
    const int daysSince = today - DayOf(lastRun);
    const int week = (today - (firstDay - Weekday(firstDay))) / 7;
    switch (event.runType) {
        case rtOnce: return event.lastRun == 0;
        case rtMinute: return now - lastRun >= interval * kMSecsPerMinute;
        case rtHourly: return now - lastRun >= interval * kMSecsPerHour;
        case rtDaily: return event.lastRun == 0 || daysSince >= interval;
        case rtWeekly: return daysSince > 0 && week % interval == 0 && event.days[Weekday(today)];
        case rtMonthly: return daysSince > 0 && IsItsDayOfTheMonth(event, today);
    }
    return false;
}

}  // namespace dovudu
