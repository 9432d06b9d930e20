#pragma once

// Numbers as they stand in index keys: big-endian and adjusted so that their bytes, compared unsigned, order as the
// numbers do. Also the counts by which index pages compress neighbouring keys.

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstdint>
#include <span>

namespace dovudu {

template <std::unsigned_integral T>
void WriteBigEndian(T value, std::uint8_t* key) {
#pragma GCC unroll 8
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        key[i] = static_cast<std::uint8_t>(value >> (8 * (sizeof(T) - 1 - i)));
    }
}

inline void FlipWordBits(std::uint16_t value, std::uint8_t* key) {
    WriteBigEndian(value, key);
}

inline void FlipSmallIntBits(std::int16_t value, std::uint8_t* key) {
    WriteBigEndian(static_cast<std::uint16_t>(value ^ 0x8000), key);
}

inline void FlipIntegerBits(std::int32_t value, std::uint8_t* key) {
    WriteBigEndian(static_cast<std::uint32_t>(value) ^ 0x8000'0000U, key);
}

inline void FlipLargeIntBits(std::int64_t value, std::uint8_t* key) {
    WriteBigEndian(static_cast<std::uint64_t>(value) ^ (std::uint64_t{1} << 63), key);
}

// `scaled` is the amount times 10,000.
inline void FlipCurrencyBits(std::int64_t scaled, std::uint8_t* key) {
    FlipLargeIntBits(scaled, key);
}

// Both zeros give the same key.
inline void FlipFloatBits(double value, std::uint8_t* key) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    WriteBigEndian(value < 0 ? ~bits : bits | (std::uint64_t{1} << 63), key);
}

// A compression count is stored in one byte.
inline constexpr std::size_t kMaxCompressionCount = 254;

// The number of leading bytes that two keys of one size share.
inline int GetDuplicateCount(std::span<const std::uint8_t> previousKey, std::span<const std::uint8_t> nextKey) {
    const auto examined = nextKey.first(std::min(nextKey.size(), kMaxCompressionCount));
    return static_cast<int>(std::ranges::mismatch(examined, previousKey).in1 - examined.begin());
}

// The number of zeros that end `bytes`.
inline int GetTrailingCount(std::span<const std::uint8_t> bytes) {
    const auto examined = bytes.last(std::min(bytes.size(), kMaxCompressionCount));
    const auto last = std::find_if(examined.rbegin(), examined.rend(), [](std::uint8_t byte) { return byte != 0; });
    return static_cast<int>(last - examined.rbegin());
}

}  // namespace dovudu
