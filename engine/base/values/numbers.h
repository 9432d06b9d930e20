#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

namespace dovudu {

// An exact decimal with four places: the working form of a BCD value.
struct Currency {
    static constexpr int kDecimals = 4;
    static constexpr std::int64_t kScale = 10'000;

    std::int64_t scaled = 0;

    double ToDouble() const { return static_cast<double>(scaled) / kScale; }
    auto operator<=>(const Currency&) const = default;
};

// The nearest whole number, halves to even; none when it does not fit.
std::optional<std::int64_t> TryRoundToInteger(long double value);
std::optional<Currency> TryFloatToCurr(long double value);

// Halves round away from zero.
double RoundFloat(double value, int decimals);
double TruncateFloat(double value, int decimals);
Currency RoundCurr(Currency value, int decimals);
Currency TruncateCurr(Currency value, int decimals);

// To and from the kBcdSize bytes of a packed decimal.
void CurrToTBCD(Currency value, int decimals, std::uint8_t* bcd);
Currency TBCDToCurr(const std::uint8_t* bcd);

// The decimal form of the oldest tables: the digits of the number, then one digit that counts its decimal places.
Currency CompToCurr(std::int64_t value);

constexpr std::int32_t WrapIncInteger(std::int32_t value) {
    return value == std::numeric_limits<std::int32_t>::max() ? 1 : value + 1;
}

// Rounds up to a whole number of blocks.
template <typename T>
constexpr T BlockOffset(T value, T blockSize) {
    return (value + blockSize - 1) / blockSize * blockSize;
}

constexpr bool IsRightSet(std::uint32_t rights, int right) {
    return (rights >> right & 1U) != 0;
}

constexpr void SetRight(std::uint32_t& rights, int right, bool value) {
    rights = value ? rights | 1U << right : rights & ~(1U << right);
}

}  // namespace dovudu
