#pragma once

#include <QDateTime>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace platform {

inline constexpr int kMillisecondsPerDay = 86'400'000;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// A calendar day, counted from 30 December 1899. That day, zero, is also what an empty date reads as.
class Date {
public:
    constexpr Date() = default;
    // Throws UserError when there is no such day in the years 1 to 9999.
    Date(int year, int month, int day);
    explicit Date(QDate date);  // an invalid one gives zero

    static constexpr Date FromDays(int days) {
        Date date;
        date.days_ = days;
        return date;
    }
    static std::optional<Date> TryEncode(int year, int month, int day);

    constexpr int Days() const { return days_; }
    constexpr bool IsZero() const { return days_ == 0; }
    QDate ToQDate() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfWeek() const;  // 1 is Sunday, 7 Saturday

    constexpr Date AddDays(int days) const { return FromDays(days_ + days); }
    // The day of the month is kept, or becomes the last one of a shorter month.
    Date AddMonths(int months) const;
    Date AddYears(int years) const { return AddMonths(years * 12); }
    Date StartOfMonth() const;
    Date EndOfMonth() const;

    constexpr auto operator<=>(const Date&) const = default;
    friend constexpr Date operator+(Date date, int days) { return date.AddDays(days); }
    friend constexpr Date operator-(Date date, int days) { return date.AddDays(-days); }
    friend constexpr int operator-(Date later, Date earlier) { return later.days_ - earlier.days_; }

private:
    int days_ = 0;
};

// A time of day, to the millisecond.
class Time {
public:
    constexpr Time() = default;
    // Throws UserError when there is no such time.
    Time(int hour, int minute, int second = 0, int millisecond = 0);
    explicit Time(QTime time) : milliseconds_(time.msecsSinceStartOfDay()) {}

    // Wraps around midnight.
    static constexpr Time FromMilliseconds(std::int64_t milliseconds) {
        Time time;
        time.milliseconds_ =
            static_cast<int>((milliseconds % kMillisecondsPerDay + kMillisecondsPerDay) % kMillisecondsPerDay);
        return time;
    }
    static Time FromDays(double days);  // takes the fraction
    static std::optional<Time> TryEncode(int hour, int minute, int second = 0, int millisecond = 0);

    constexpr int Milliseconds() const { return milliseconds_; }  // since midnight
    constexpr double Days() const { return static_cast<double>(milliseconds_) / kMillisecondsPerDay; }
    QTime ToQTime() const { return QTime::fromMSecsSinceStartOfDay(milliseconds_); }

    constexpr int Hour() const { return milliseconds_ / 3'600'000; }
    constexpr int Minute() const { return milliseconds_ / 60'000 % 60; }
    constexpr int Second() const { return milliseconds_ / 1000 % 60; }
    constexpr int Millisecond() const { return milliseconds_ % 1000; }

    constexpr auto operator<=>(const Time&) const = default;

private:
    int milliseconds_ = 0;
};

// A local day and time. A Date converts to its midnight, so the two compare.
class DateTime {
public:
    constexpr DateTime() = default;
    constexpr DateTime(Date date, Time time = {}) : date_(date), time_(time) {}
    explicit DateTime(const QDateTime& moment) : date_(moment.date()), time_(moment.time()) {}

    // Both count from the start of 30 December 1899; the fraction of `days` is the time of day.
    static DateTime FromDays(double days);
    static DateTime FromMilliseconds(std::int64_t milliseconds);

    constexpr double Days() const { return date_.Days() + time_.Days(); }
    constexpr std::int64_t Milliseconds() const {
        return std::int64_t{date_.Days()} * kMillisecondsPerDay + time_.Milliseconds();
    }
    constexpr bool IsZero() const { return Milliseconds() == 0; }
    QDateTime ToQDateTime() const { return {date_.ToQDate(), time_.ToQTime()}; }

    constexpr Date DatePart() const { return date_; }
    constexpr Time TimePart() const { return time_; }

    constexpr DateTime AddDays(int days) const { return {date_ + days, time_}; }
    DateTime AddSeconds(std::int64_t seconds) const { return FromMilliseconds(Milliseconds() + seconds * 1000); }

    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    Date date_;
    Time time_;
};

// What a person types, in the order of the display settings: "5/3/2024", "5-3-24", "5 Mar 2024", "5/3" (this year).
// A leading four-digit year is always read as year, month, day. A two-digit year is the one nearest to this year.
std::optional<Date> ParseDate(QStringView text);
// "14:05", "14:05:30.250", "2:05 pm", "2pm".
std::optional<Time> ParseTime(QStringView text);
// A date with an optional time behind it.
std::optional<DateTime> ParseDateTime(QStringView text);

// The same, throwing UserError that quotes the text.
Date StrToDate(QStringView text);
Time StrToTime(QStringView text);
DateTime StrToDateTime(QStringView text);

}  // namespace platform
