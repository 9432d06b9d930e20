/*
 * Writes values in their fixed text form and reads them back. The readers split a text into parts,
 * turn a bad part into -1 and leave it to TryEncodeDate and TryEncodeTime to refuse it. The
 * throwing functions wrap their TryStrTo counterparts in Require, which puts the text and the
 * expected kind into the error. Nothing here depends on the user's locale.
 */
#include "engine/base/values/literals.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/base/text/strings.h"
#include "engine/base/values/date_time.h"

namespace dovudu {
namespace {

template <typename T>
T Require(std::optional<T> value, std::string_view text, std::string_view kind) {
    if (!value) {
        throw EConvertError(fmt::format("'{}' is not a valid {}", text, kind));
    }
    return *value;
}

// The sign is taken off by hand because from_chars does not accept a plus. The test of the first
// character keeps out words such as "inf" and "nan", which from_chars would read, and a second
// sign. The number must reach the end of the text, so "12abc" gives none.
template <typename T>
std::optional<T> ReadReal(std::string_view text) {
    text = Trim(text);
    const bool negative = text.starts_with('-');
    text.remove_prefix(negative || text.starts_with('+'));
    if (text.empty() || !(IsNumeric(text[0]) || text[0] == '.')) {
        return std::nullopt;
    }
    T value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end ? std::optional(negative ? -value : value) : std::nullopt;
}

}  // namespace

std::string AnsiDateToStr(std::int32_t day) {
    const CalendarDate date = DecodeDate(day);
    return fmt::format("{:04}-{:02}-{:02}", date.year, date.month, date.day);
}

std::string AnsiTimeToStr(std::int32_t time, bool twentyFourHours) {
    const ClockTime clock = DecodeTime(time);
    // On the 12-hour clock, hour 0 becomes 12 and hour 13 becomes 1.
    std::string text =
        fmt::format("{:02}:{:02}", twentyFourHours ? clock.hour : (clock.hour + 11) % 12 + 1, clock.minute);
    // Seconds are also written when only milliseconds are set, so that the fraction follows a
    // seconds part, as in 13:05:00.250.
    if (clock.second != 0 || clock.millisecond != 0) {
        text += fmt::format(":{:02}", clock.second);
    }
    if (clock.millisecond != 0) {
        text += fmt::format(".{}", clock.millisecond);
    }
    return twentyFourHours ? text : text + (clock.hour < 12 ? " AM" : " PM");
}

std::string AnsiDateTimeToStr(std::int64_t stamp, bool twentyFourHours) {
    return AnsiDateToStr(DayOf(stamp)) + ' ' + AnsiTimeToStr(TimeOf(stamp), twentyFourHours);
}

std::string AnsiBooleanToStr(bool value) {
    return value ? "True" : "False";
}

std::string AnsiFloatToStr(double value) {
    // Negative zero is written as plain 0. Removing the plus turns 1E+20 into 1E20.
    std::string text = fmt::format("{:.15G}", value == 0 ? 0.0 : value);
    std::erase(text, '+');
    return text;
}

std::string AnsiCurrToStr(Currency value) {
    // The sign is written separately because the whole part of -0.5 is 0 and would lose it.
    // Dividing before taking the absolute value avoids negating the lowest integer.
    std::string text = fmt::format("{}{}.{:04}", value.scaled < 0 ? "-" : "", std::abs(value.scaled / Currency::kScale),
                                   std::abs(value.scaled % Currency::kScale));
    // The point stops the erasure from reaching the whole digits: "10.0000" becomes "10." and then
    // "10".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

int ReadDateTimePart(std::string_view text) {
    const std::int64_t part = TryStrToInteger(text).value_or(-1);
    return part >= 0 && part <= 9999 ? static_cast<int>(part) : -1;
}

// Searches an upper-case copy but erases from the original text, at the same position.
std::optional<int> TakeHalfOfDay(std::string& text) {
    const std::string upper = UpperCase(text);
    for (const auto& [marker, hours] : {std::pair{"AM", 0}, std::pair{"PM", 12}}) {
        if (const auto at = upper.find(marker); at != std::string::npos) {
            text.erase(at, 2);
            return hours;
        }
    }
    return std::nullopt;
}

// Extract shortens the text as it goes, so the order of these calls is the order of the parts;
// what remains is the day.
std::optional<std::int32_t> TryStrToAnsiDate(std::string_view text) {
    const int year = ReadDateTimePart(Extract(text, '-'));
    const int month = ReadDateTimePart(Extract(text, '-'));
    return TryEncodeDate({year, month, ReadDateTimePart(text)});
}

// The marker is removed first so that it does not end up in the last number. Seconds and
// milliseconds may be absent and then count as 0. "01:05 PM" gives hour 13 and "12:05 AM" hour 0,
// while "13:05 PM" would be hour 25 and is refused.
std::optional<std::int32_t> TryStrToAnsiTime(std::string_view text) {
    std::string digits(text);
    const auto halfOfDay = TakeHalfOfDay(digits);
    std::string_view rest = Trim(digits);
    ClockTime time;
    time.hour = ReadDateTimePart(Extract(rest, ':'));
    time.minute = ReadDateTimePart(Extract(rest, ':'));
    time.second = rest.empty() ? 0 : ReadDateTimePart(Extract(rest, '.'));
    time.millisecond = rest.empty() ? 0 : ReadDateTimePart(rest);
    if (halfOfDay) {
        time.hour = To24Hours(time.hour, *halfOfDay);
    }
    return TryEncodeTime(time);
}

// A missing time means midnight, and a missing date means 30 December 1899. A space is taken as
// the end of the date, so a time on its own must be written without one, as in "01:05PM".
std::optional<std::int64_t> TryStrToAnsiDateTime(std::string_view text) {
    std::optional<std::int32_t> day = kDateTimeEpochDay;
    std::optional<std::int32_t> time = 0;
    if (text.find(' ') != text.npos) {
        day = TryStrToAnsiDate(Extract(text, ' '));
        time = TryStrToAnsiTime(text);
    } else if (text.find(':') != text.npos) {
        time = TryStrToAnsiTime(text);
    } else {
        day = TryStrToAnsiDate(text);
    }
    return day && time ? std::optional(MakeTimeStamp(*day, *time)) : std::nullopt;
}

std::optional<bool> TryStrToAnsiBoolean(std::string_view text) {
    if (SameText(text, "TRUE")) {
        return true;
    }
    return SameText(text, "FALSE") ? std::optional(false) : std::nullopt;
}

std::optional<double> TryStrToAnsiFloat(std::string_view text) {
    return ReadReal<double>(text);
}

// Reads through long double, which can hold more digits of a large amount than a double.
std::optional<Currency> TryStrToAnsiCurr(std::string_view text) {
    const auto value = ReadReal<long double>(text);
    return value ? TryFloatToCurr(*value) : std::nullopt;
}

std::int32_t StrToAnsiDate(std::string_view text) {
    return Require(TryStrToAnsiDate(text), text, "date");
}

std::int32_t StrToAnsiTime(std::string_view text) {
    return Require(TryStrToAnsiTime(text), text, "time");
}

std::int64_t StrToAnsiDateTime(std::string_view text) {
    return Require(TryStrToAnsiDateTime(text), text, "date and time");
}

bool StrToAnsiBoolean(std::string_view text) {
    return Require(TryStrToAnsiBoolean(text), text, "boolean");
}

double StrToAnsiFloat(std::string_view text) {
    return Require(TryStrToAnsiFloat(text), text, "floating point value");
}

Currency StrToAnsiCurr(std::string_view text) {
    return Require(TryStrToAnsiCurr(text), text, "currency value");
}

}  // namespace dovudu
