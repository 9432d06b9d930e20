#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "platform/core/date_time.h"
#include "platform/core/display_settings.h"

// Numbers and dates as text. All rounding here is half away from zero on the first 15 significant digits, so 2.675
// shows as 2.68, and what rounds to zero has no minus sign.
namespace platform {

// A picture has up to three sections, "positive;negative;zero". In each, 0 is a digit, # a digit shown only when it is
// significant, "." the decimal point, "," asks for thousands separators and E+00 for an exponent; all else, and what is
// in quotes, stands as it is ("%" does not scale). An empty picture gives FloatToStr.
QString FormatFloat(QStringView picture, double value);

QString FloatToStr(double value);                     // the shortest form, at most 15 digits: "12", "0.125", "1E20"
QString FormatFixed(double value, int decimals);      // "-1234.50"
QString FormatNumber(double value, int decimals);     // "-1,234.50"
QString FormatMoney(double value, int decimals = 2);  // "-$1,234.50"

// Letters of either case: d dd ddd dddd (day, weekday), ddddd and dddddd (short and long date), m mm mmm mmmm (month;
// minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt (short and long time), am/pm or a/p (a 12-hour
// clock, in the case written), c (DateTimeToStr). "/" is the date separator. Text in quotes stands as it is.
QString FormatDateTime(QStringView picture, DateTime value);

QString DateToStr(Date date);            // "05/03/2024"
QString TimeToStr(Time time);            // "2:05:30 PM"
QString DateTimeToStr(DateTime moment);  // both; the date alone at midnight
QString MonthName(int month);            // 1 is "January"
QString DayName(int dayOfWeek);          // 1 is "Sunday"

// One argument of Format.
struct FormatArg {
    template <std::integral T>
    FormatArg(T number) : value(static_cast<std::int64_t>(number)) {}
    template <std::floating_point T>
    FormatArg(T number) : value(static_cast<double>(number)) {}
    FormatArg(const QString& text) : value(text) {}
    FormatArg(const char* text) : value(QString::fromUtf8(text)) {}

    std::variant<std::int64_t, double, QString> value;
};

// Fills in "%[index:][-][width][.precision]type". The types are d (whole number), x (hexadecimal), f (fixed), n (with
// thousands separators), m (money), g (shortest), e (exponent) and s (text); "%%" is a percent sign. f, n and m default
// to two decimals. Throws UserError for a malformed pattern or a missing argument.
QString FormatList(QStringView pattern, std::span<const FormatArg> args);

template <typename... Args>
QString Format(const QString& pattern, const Args&... args) {
    return FormatList(pattern, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

// So that a picture can be a plain literal.
inline QString FormatFloat(const char* picture, double value) {
    return FormatFloat(QString::fromUtf8(picture), value);
}
inline QString FormatDateTime(const char* picture, DateTime value) {
    return FormatDateTime(QString::fromUtf8(picture), value);
}

// Plain numbers with the user's decimal separator; blanks around them are allowed.
std::optional<int> ParseInt(QStringView text);
std::optional<std::int64_t> ParseInt64(QStringView text);
std::optional<double> ParseFloat(QStringView text);
// A number as it is displayed: also with the currency symbol, thousands separators, a trailing "%" or in brackets.
std::optional<double> ParseAmount(QStringView text);

// The same, throwing UserError that quotes the text.
int StrToInt(QStringView text);
double StrToFloat(QStringView text);

}  // namespace platform
