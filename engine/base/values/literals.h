#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/errors.h"
#include "engine/base/values/numbers.h"

// The one fixed text form of values in SQL and filters. Dates are day numbers, times milliseconds and date-times time
// stamps (see date_time.h). Each TryStrTo... gives none for a bad text, where its StrTo... throws EConvertError.
namespace dovudu {

std::string AnsiDateToStr(std::int32_t day);                                // 2024-03-05
std::string AnsiTimeToStr(std::int32_t time, bool twentyFourHours = true);  // 13:05, 13:05:07, 01:05:07.250 PM
std::string AnsiDateTimeToStr(std::int64_t stamp, bool twentyFourHours = true);
std::string AnsiBooleanToStr(bool value);
std::string AnsiFloatToStr(double value);  // 15 significant digits
std::string AnsiCurrToStr(Currency value);

std::optional<std::int32_t> TryStrToAnsiDate(std::string_view text);
std::optional<std::int32_t> TryStrToAnsiTime(std::string_view text);
std::optional<std::int64_t> TryStrToAnsiDateTime(std::string_view text);
std::optional<bool> TryStrToAnsiBoolean(std::string_view text);
std::optional<double> TryStrToAnsiFloat(std::string_view text);
std::optional<Currency> TryStrToAnsiCurr(std::string_view text);

std::int32_t StrToAnsiDate(std::string_view text);
std::int32_t StrToAnsiTime(std::string_view text);
std::int64_t StrToAnsiDateTime(std::string_view text);
bool StrToAnsiBoolean(std::string_view text);
double StrToAnsiFloat(std::string_view text);
Currency StrToAnsiCurr(std::string_view text);

// One number of a date or a time; -1, which no part may be, for anything else.
int ReadDateTimePart(std::string_view text);

// Takes "AM" or "PM", in any case, out of the text and returns the hours that it adds: 0 or 12.
std::optional<int> TakeHalfOfDay(std::string& text);
constexpr int To24Hours(int hour, int halfOfDay) {
    return hour == 12 ? halfOfDay : hour < 0 ? hour : hour + halfOfDay;
}

}  // namespace dovudu
