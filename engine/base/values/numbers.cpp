/*
 * Rounds numbers and moves them between doubles, four-place decimals and packed decimals, keeping
 * no state. Floats are scaled, cut and scaled back in long double, while a Currency is handled as
 * a 64-bit count of ten-thousandths and cut to a multiple of the step from CurrencyStep. Real
 * numbers become integers through the range check of TryRoundToInteger; its empty result passes up
 * through TryFloatToCurr, and CompToCurr turns it into zero.
 */
#include "engine/base/values/numbers.h"

#include <algorithm>
#include <cmath>

#include "engine/base/types.h"

namespace dovudu {
namespace {

constexpr int kMaxFloatDecimals = 20;
constexpr int kBcdPrecision = 32;
constexpr int kBcdMaxDigits = 64;
constexpr int kBcdDigitsOffset = 2;
constexpr std::uint8_t kBcdNegative = 0x80;
constexpr std::uint8_t kBcdPlacesMask = 0x3F;
constexpr std::int64_t kMaxScaled = std::numeric_limits<std::int64_t>::max();

constexpr std::int64_t PowerOfTen(int exponent) {
    return exponent <= 0 ? 1 : 10 * PowerOfTen(exponent - 1);
}

// The step, in scaled form, between two values with that many decimals.
std::int64_t CurrencyStep(int decimals) {
    // Two decimals give 10^(4-2) = 100; four or more give 1, zero or fewer give 10,000.
    return PowerOfTen(Currency::kDecimals - std::clamp(decimals, 0, Currency::kDecimals));
}

// Cuts toward zero after adding `bias` steps. A double lies up to half a unit in its last place below the decimal that
// it stands for (1.005 is 1.00499...); the slack makes up for that, unless the double is too coarse to tell.
double CutFloat(double value, int decimals, long double bias) {
    const long double power = std::pow(10.0L, std::clamp(decimals, -kMaxFloatDecimals, kMaxFloatDecimals));
    const long double scaled = std::fabs(value * power);
    const long double slack = scaled < 1e14L ? scaled * std::numeric_limits<double>::epsilon() : 0;
    const auto magnitude = static_cast<double>(std::trunc(scaled + slack + bias) / power);
    // A zero result drops the sign, so -0.001 rounded to two decimals gives 0 and not -0.
    return value < 0 && magnitude != 0 ? -magnitude : magnitude;
}

}  // namespace

std::optional<std::int64_t> TryRoundToInteger(long double value) {
    const long double rounded = std::rint(value);
    // Negated so that a NaN, which fails both comparisons, is refused as well. 2^63 itself does
    // not fit, while -2^63 does.
    if (!(rounded >= -0x1p63L && rounded < 0x1p63L)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(rounded);
}

std::optional<Currency> TryFloatToCurr(long double value) {
    const auto scaled = TryRoundToInteger(value * Currency::kScale);
    return scaled ? std::optional(Currency{*scaled}) : std::nullopt;
}

double RoundFloat(double value, int decimals) {
    return CutFloat(value, decimals, 0.5L);
}

double TruncateFloat(double value, int decimals) {
    return CutFloat(value, decimals, 0);
}

Currency RoundCurr(Currency value, int decimals) {
    const std::int64_t step = CurrencyStep(decimals);
    // The remainder takes the sign of the value: -1.2350 to two decimals leaves -50 and a cut of
    // -12,300; as 50 * 2 reaches the step of 100, the result is -12,400.
    const std::int64_t rest = value.scaled % step;
    const std::int64_t cut = value.scaled - rest;
    std::int64_t rounded = 0;
    // Where the step away from zero would overflow, the cut value is returned instead.
    if (std::abs(rest) * 2 < step || __builtin_add_overflow(cut, rest < 0 ? -step : step, &rounded)) {
        return {cut};
    }
    return {rounded};
}

Currency TruncateCurr(Currency value, int decimals) {
    return {value.scaled - value.scaled % CurrencyStep(decimals)};
}

void CurrToTBCD(Currency value, int decimals, std::uint8_t* bcd) {
    decimals = std::clamp(decimals, 0, Currency::kDecimals);
    const std::int64_t number = RoundCurr(value, decimals).scaled / CurrencyStep(decimals);
    std::fill_n(bcd, kBcdSize, 0);
    bcd[0] = kBcdPrecision;
    bcd[1] = static_cast<std::uint8_t>(decimals | (number < 0 ? kBcdNegative : 0));
    // The magnitude is taken unsigned because the lowest 64-bit integer has no positive
    // counterpart.
    std::uint64_t rest = number < 0 ? 0 - static_cast<std::uint64_t>(number) : number;
    // Digit pairs are written from the last byte backwards: 124 puts 0x24 in byte 17 and 0x01 in
    // byte 16, and the bytes before them stay zero.
    for (int at = kBcdDigitsOffset + kBcdPrecision / 2 - 1; rest != 0; --at, rest /= 100) {
        bcd[at] = static_cast<std::uint8_t>(rest / 10 % 10 << 4 | rest % 10);
    }
}

Currency TBCDToCurr(const std::uint8_t* bcd) {
    const int precision = std::min<int>(bcd[0], kBcdMaxDigits);
    // The digits up to the fourth decimal place. With 32 digits and 2 places that is 34, the last
    // two read as zeros; with 6 places it is 30, which cuts the rest off without rounding.
    const int wanted = precision - (bcd[1] & kBcdPlacesMask) + Currency::kDecimals;
    std::int64_t scaled = 0;
    for (int i = 0; i < wanted; ++i) {
        const int digit = i < precision ? bcd[kBcdDigitsOffset + i / 2] >> (i % 2 == 0 ? 4 : 0) & 0x0F : 0;
        // On overflow the builtins store a wrapped result, so it is replaced by the maximum; that
        // overflows again on each further digit and so stays to the end.
        if (__builtin_mul_overflow(scaled, 10, &scaled) || __builtin_add_overflow(scaled, digit, &scaled)) {
            scaled = kMaxScaled;
        }
    }
    return {bcd[1] & kBcdNegative ? -scaled : scaled};
}

Currency CompToCurr(std::int64_t value) {
    // 12342 means 1234 with two places, 12.34. A negative number leaves a negative last digit,
    // hence the abs.
    const long double number =
        static_cast<long double>(value / 10) / PowerOfTen(static_cast<int>(std::abs(value % 10)));
    return TryFloatToCurr(number).value_or(Currency{});
}

}  // namespace dovudu
