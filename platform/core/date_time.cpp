/*
 * Does the calendar arithmetic behind Date, Time and DateTime. A date is a count of days from 30
 * December 1899, and its year, month and day are worked out from the count when asked for. The
 * constructors that take separate parts go through TryEncode and throw UserError where it answers
 * nothing.
 */
#include "platform/core/date_time.h"

#include <chrono>
#include <cmath>

#include "platform/core/errors.h"

namespace platform {
namespace {

namespace chrono = std::chrono;

constexpr chrono::sys_days kDayZero = chrono::year{1899} / 12 / 30;
// The Julian day number of kDayZero. The two must name the same day, or conversions to and from
// QDate would be shifted.
constexpr qint64 kJulianDayZero = 2'415'019;

chrono::year_month_day Calendar(Date date) {
    return kDayZero + chrono::days{date.Days()};
}

}  // namespace

bool IsLeapYear(int year) {
    return chrono::year{year}.is_leap();
}

int DaysInMonth(int year, int month) {
    return static_cast<int>(unsigned{(chrono::year{year} / month / chrono::last).day()});
}

Date::Date(int year, int month, int day) {
    const auto date = TryEncode(year, month, day);
    if (!date)
        throw UserError(QString("Year %1, month %2, day %3 is not a valid date").arg(year).arg(month).arg(day));
    *this = *date;
}

// An invalid QDate becomes day 0, the same value as 30 December 1899.
Date::Date(QDate date) : days_(date.isValid() ? static_cast<int>(date.toJulianDay() - kJulianDayZero) : 0) {}

std::optional<Date> Date::TryEncode(int year, int month, int day) {
    // The month is tested before DaysInMonth is asked about it, so that call gets only 1 to 12.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    return FromDays(static_cast<int>((chrono::sys_days{chrono::year{year} / month / day} - kDayZero).count()));
}

QDate Date::ToQDate() const {
    return QDate::fromJulianDay(kJulianDayZero + days_);
}

int Date::Year() const {
    return int{Calendar(*this).year()};
}

int Date::Month() const {
    return static_cast<int>(unsigned{Calendar(*this).month()});
}

int Date::Day() const {
    return static_cast<int>(unsigned{Calendar(*this).day()});
}

int Date::DayOfWeek() const {
    // Counts from 1 for Sunday to 7 for Saturday; day 0 was a Saturday and gives 7.
    return static_cast<int>(chrono::weekday{kDayZero + chrono::days{days_}}.c_encoding()) + 1;
}

Date Date::AddMonths(int months) const {
    // Counts months from year 0, with January as 0, so that a step across a year's end needs no
    // special case.
    const int index = Year() * 12 + Month() - 1 + months;
    const Date first(index / 12, index % 12 + 1, 1);
    // Keeps the day where the month has it and otherwise takes the month's last. From 31 January
    // 2024 one month on, 1 February plus 30 days is 2 March, so 29 February is the answer.
    return std::min(first + (Day() - 1), first.EndOfMonth());
}

Date Date::StartOfMonth() const {
    return AddDays(1 - Day());
}

Date Date::EndOfMonth() const {
    return AddDays(DaysInMonth(Year(), Month()) - Day());
}

Time::Time(int hour, int minute, int second, int millisecond) {
    const auto time = TryEncode(hour, minute, second, millisecond);
    if (!time)
        throw UserError(QString("%1:%2:%3 is not a valid time").arg(hour).arg(minute).arg(second));
    *this = *time;
}

Time Time::FromDays(double days) {
    // Whole days are dropped, so 1.25 gives six in the morning.
    return DateTime::FromDays(days).TimePart();
}

std::optional<Time> Time::TryEncode(int hour, int minute, int second, int millisecond) {
    if (!QTime::isValid(hour, minute, second, millisecond))
        return std::nullopt;
    return Time(QTime(hour, minute, second, millisecond));
}

DateTime DateTime::FromDays(double days) {
    // Rounded to the nearest millisecond, because most fractions of a day are not exact in a
    // double and cutting off could lose one.
    return FromMilliseconds(std::llround(days * kMillisecondsPerDay));
}

DateTime DateTime::FromMilliseconds(std::int64_t milliseconds) {
    const Time time = Time::FromMilliseconds(milliseconds);
    // The time of day is taken off before dividing, so that the division is left with whole days.
    return {Date::FromDays(static_cast<int>((milliseconds - time.Milliseconds()) / kMillisecondsPerDay)), time};
}

}  // namespace platform
