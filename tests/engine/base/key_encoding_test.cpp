/*
 * Fixes the bytes that numbers take in keys: the highest byte comes first and the sign is
 * adjusted, so that comparing keys byte by byte gives the order of the numbers. The counts used to
 * compress keys are checked as well.
 */
#include "engine/base/key_encoding.h"

#include <gtest/gtest.h>

#include <vector>

namespace dovudu {
namespace {

using Encoded = std::vector<std::uint8_t>;

// type_identity_t keeps the value out of deduction, so T comes from the function alone and a plain
// literal converts to it.
template <typename T>
Encoded Encode(void (*flip)(T, std::uint8_t*), std::type_identity_t<T> value) {
    Encoded key(sizeof(T));
    flip(value, key.data());
    return key;
}

TEST(KeyEncoding, WritesTheStoredForms) {
    EXPECT_EQ(Encode(FlipWordBits, 0x1234), (Encoded{0x12, 0x34}));
    // Flipping the sign bit turns 0x8000 into 0x0000 and 0x7FFF into 0xFFFF, which puts the lowest
    // number first.
    EXPECT_EQ(Encode(FlipSmallIntBits, -32768), (Encoded{0, 0}));
    EXPECT_EQ(Encode(FlipSmallIntBits, 32767), (Encoded{0xFF, 0xFF}));
    EXPECT_EQ(Encode(FlipIntegerBits, -1), (Encoded{0x7F, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Encode(FlipIntegerBits, 1), (Encoded{0x80, 0, 0, 1}));
    EXPECT_EQ(Encode(FlipCurrencyBits, 258), (Encoded{0x80, 0, 0, 0, 0, 0, 1, 2}));
    // A negative double has all its bits inverted, BF F0 00... becoming 40 0F FF..., so that
    // larger magnitudes sort lower; a positive one has just its sign bit flipped.
    EXPECT_EQ(Encode(FlipFloatBits, -1.0), (Encoded{0x40, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Encode(FlipFloatBits, 1.0), (Encoded{0xBF, 0xF0, 0, 0, 0, 0, 0, 0}));
    // The two zeros differ in their sign bit but are equal as numbers, so they must share one key.
    EXPECT_EQ(Encode(FlipFloatBits, -0.0), Encode(FlipFloatBits, 0.0));
}

TEST(KeyEncoding, CompressionCountsFitInAByte) {
    EXPECT_EQ(GetDuplicateCount(Encoded{1, 2, 3}, Encoded{1, 2, 4}), 2);
    EXPECT_EQ(GetTrailingCount(Encoded{0, 1, 0, 0}), 2);
    const Encoded zeros(300);
    // All 300 bytes match, but the count stops at 254.
    EXPECT_EQ(GetDuplicateCount(zeros, zeros), 254);
    EXPECT_EQ(GetTrailingCount(zeros), 254);
}

}  // namespace
}  // namespace dovudu
