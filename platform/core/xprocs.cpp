/*
 * Rounds amounts, works out financial years and weeks, and formats literals, file names and
 * switches. The rounding helpers build on fltRound, which works on the magnitude and asks
 * EndsOnHalf about values that binary storage has left just below a half. The functions share no
 * state.
 */
#include "platform/core/xprocs.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace kovra {
namespace {

constexpr int kSignificantDigits = 15;

// Whether `magnitude`, written with 15 digits, ends in a 5 just one place beyond `decimals`.
bool EndsOnHalf(double magnitude, int decimals) {
    std::array<char, 32> buffer;
    const char* end =
        std::to_chars(buffer.begin(), buffer.end(), magnitude, std::chars_format::scientific, kSignificantDigits - 1)
            .ptr;
    // For 2.675 the text is 2.67500000000000e+00. The last digit that is not 0 is the 5 at index
    // 4, which is decimal place 3 after allowing for the point, so it ends on the half for 2
    // decimals. `magnitude` must not be 0, which has no such digit.
    const std::string_view text(buffer.data(), end);  // d.ddddddddddddddde+xx

    const std::size_t mark = text.find('e');
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so only the plus is skipped.
    std::from_chars(text.data() + mark + (text[mark + 1] == '+' ? 2 : 1), end, exponent);
    const std::size_t lastDigit = text.find_last_not_of("0.", mark - 1);
    const int places = (lastDigit == 0 ? 0 : static_cast<int>(lastDigit) - 1) - exponent;
    return text[lastDigit] == '5' && places == decimals + 1;
}

bool FitsInteger(double value) {
    // NaN fails both comparisons and so does not fit.
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

}  // namespace

double fltRound(long double value, int decimals) {
    if (!std::isfinite(value))
        return 0;
    long double factor = 1;
    for (int place = 0; place < decimals; ++place)
        factor *= 10;

    const long double scaled = std::abs(value) * factor;
    long double whole = std::trunc(scaled + 0.5L);
    // Had the half been added successfully, the difference would be 0 or less. 2.675 is stored
    // slightly too small: it scales to 267.4999..., is cut to 267 and leaves nearly 0.5, so
    // EndsOnHalf decides and 268 results. Smaller remainders skip the costly text conversion.
    const bool justBelowHalf = scaled - whole > 0.4L;
    if (justBelowHalf && EndsOnHalf(static_cast<double>(std::abs(value)), decimals))
        whole += 1;

    const auto result = static_cast<double>(std::copysign(whole / factor, value));
    // Turns the negative zero that -0.001 gives at 2 decimals into 0. Any result nearer to zero
    // than 0.00000001 becomes 0 too.
    return fltEqualZero(result) ? 0 : result;
}

bool fltEqualZero(double value) {
    return std::abs(value) < 0.00000001;
}

QString fltRoundToStr(double value, int decimals) {
    return FormatFixed(fltRound(value, decimals), decimals);
}

int fltToInt(double value) {
    // The range is checked after rounding, so 2147483647.4 still fits. NaN and infinity come out
    // of fltRound as 0 and do not throw.
    const double rounded = fltRound(value, 0);
    if (!FitsInteger(rounded))
        throw UserError(QString("'%1' is not a valid integer value").arg(FloatToStr(rounded)));
    return static_cast<int>(rounded);
}

int fltWholeNumber(double value) {
    // As it is written, 2.9999999999999996 is 3.
    const double whole = std::trunc(QString::number(value, 'g', kSignificantDigits).toDouble());
    return FitsInteger(whole) ? static_cast<int>(whole) : 0;
}

Date dateBeginOfFinancialYear(Date date) {
    // A day in June 2024 gives 1 July 2023, and 1 July 2024 gives itself.
    return Date(date.Year() - (date.Month() < 7 ? 1 : 0), 7, 1);
}

Date dateEndOfFinancialYear(Date date) {
    return dateBeginOfFinancialYear(date).AddYears(1) - 1;
}

Date dateBeginOfWeek(Date date, int weekday) {
    assert(weekday >= 1 && weekday <= 7);
    // Adding 7 keeps the remainder from going negative. From a Sunday (1) back to Monday (2) it is
    // (1 - 2 + 7) % 7 = 6 days; on the wanted weekday itself it is 0.
    return date - (date.DayOfWeek() - weekday + 7) % 7;
}

QString ADateStr(Date date, bool quoted) {
    const QString text = FormatDateTime("yyyy-mm-dd", date);
    return quoted ? QuotedStr(text) : text;
}

QString QuotedStr(const QString& text) {
    // Quotes inside are doubled, so O'Neil becomes 'O''Neil'.
    return '\'' + QString(text).replace('\'', "''") + '\'';
}

QString strAddExtension(const QString& name, const QString& extension) {
    // `extension` comes without its point and is added in lower case: "Report" with "PDF" gives
    // "Report.pdf", while "Report.PDF" stays as it is.
    const QString ending = '.' + extension.toLower();
    return name.endsWith(ending, Qt::CaseInsensitive) ? name : name + ending;
}

KeyValue strPairKeyValue(const QString& argument) {
    if (!argument.startsWith('/') && !argument.startsWith('-'))
        return {};
    const QString rest = argument.mid(1);
    // Only the first "=" divides, so "/F=a=b" gives the key "F" and the value "a=b". A switch
    // without "=" has an empty value.
    return {rest.section('=', 0, 0), rest.section('=', 1)};
}

}  // namespace kovra
