/*
 * Checks the bitmap against a std::set that holds the same numbers, through random operations,
 * clearing in bulk and resizing. Numbers run from 1 to the bitmap's count, which leaves 0 free to
 * mean that a walk has found nothing more. The generators have fixed seeds, so a failing round
 * fails again on the next run.
 */
#include "engine/base/sparse_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <vector>

namespace dovudu {
namespace {

// Walks the bitmap both ways and compares each walk, and the total, with the expected set. Both
// searches leave out the number they start from, so the walks begin just outside the range, at 0
// and at the count plus one.
void ExpectMembers(const SparseBitmap& bitmap, const std::set<int>& members) {
    std::set<int> forward;
    std::set<int> backward;
    for (int bit = bitmap.NextBitSet(0); bit != 0; bit = bitmap.NextBitSet(bit)) {
        forward.insert(bit);
    }
    for (int bit = bitmap.PriorBitSet(bitmap.BitCount() + 1); bit != 0; bit = bitmap.PriorBitSet(bit)) {
        backward.insert(bit);
    }
    EXPECT_EQ(forward, members);
    EXPECT_EQ(backward, members);
    EXPECT_EQ(bitmap.TotalBitsSet(), std::ssize(members));
}

TEST(SparseBitmap, AgreesWithASetThroughAlgebraAndResizing) {
    std::mt19937 random(1);
    // Gives a number from 1 to the limit, both included, to suit numbering that starts at 1.
    const auto upTo = [&](int limit) { return static_cast<int>(random() % limit) + 1; };
    SparseBitmap bitmap;
    std::set<int> members;
    for (int round = 0; round < 60; ++round) {
        const int count = upTo(13'000);
        bitmap.SetBitCount(count);
        // Shrinking drops the numbers above the new count, and they must not come back when a
        // later round grows the bitmap again.
        members.erase(members.upper_bound(count), members.end());

        SparseBitmap other(upTo(13'000));
        // Even rounds set at most 3 numbers and odd ones up to 5000, so that both nearly empty and
        // well filled operands take part.
        for (int i = upTo(round % 2 == 0 ? 3 : 5000); i > 0; --i) {
            other.SetBit(upTo(other.BitCount()));
        }
        const int operation = upTo(3);
        std::set<int> expected;
        // The other bitmap may be longer or shorter. Its numbers above this count are left out of
        // the result, and those above its own count read as not set.
        for (int bit = 1; bit <= count; ++bit) {
            const bool member = members.contains(bit);
            if (operation == 1 ? member && other.BitSet(bit) : operation == 2 ? member || other.BitSet(bit) : !member) {
                expected.insert(bit);
            }
        }
        operation == 1 ? bitmap.AndBits(other) : operation == 2 ? bitmap.OrBits(other) : bitmap.NotBits();
        members = expected;

        const int cleared = upTo(count);
        bitmap.ClearBit(cleared);
        members.erase(cleared);
        ExpectMembers(bitmap, members);
    }
}

// Clearing numbers together must leave what clearing them one at a time leaves, whether they run on across words and
// regions or not, in whatever order they come, and wherever the bitmap holds no region for them.
TEST(SparseBitmap, ClearsNumbersTogetherAsOneAtATime) {
    const auto runOf = [](int first, int count) {
        std::vector<std::int32_t> numbers(count);
        std::iota(numbers.begin(), numbers.end(), first);
        return numbers;
    };
    // The runs 60 to 69 and 4090 to 4109 cross the boundaries after 64 and 4096. The later lists
    // are out of order, repeat 2, or hold numbers outside the range, which must be passed over
    // without disturbing their neighbours. 10,001 is outside for two layouts but inside, and not
    // set, once the count is 12,000.
    const std::vector<std::vector<std::int32_t>> cases{
        {},
        {1},
        {10'000},
        runOf(1, 64),
        runOf(60, 10),
        runOf(4090, 20),
        runOf(1, 10'000),
        {3, 5, 64, 65, 130, 4096, 4097, 8191, 9999, 10'000},
        {9000, 2, 4097, 1, 4096, 63, 64, 2},
        {-5, 0, 10'001, 7, 8, std::numeric_limits<std::int32_t>::max(), 9},
    };
    std::mt19937 random(2);
    for (const auto& numbers : cases) {
        for (const int layout : {0, 1, 2}) {
            SparseBitmap together(10'000);
            if (layout == 0) {
                together.SetBits();
            } else {
                // The middle region not held; once the count grows, the last one short of its share.
                for (int i = 0; i < 3000; ++i) {
                    const int bit = static_cast<int>(random() % 10'000) + 1;
                    // Numbers 1 to 4096 give 0, 4097 to 8192 give 1 and the rest give 2, so the
                    // middle region never gets a number.
                    if ((bit - 1) / 4096 != 1) {
                        together.SetBit(bit);
                    }
                }
                if (layout == 2) {
                    together.SetBitCount(12'000);
                }
            }
            // The copy is taken before anything is cleared, so both bitmaps start alike and must
            // not share storage that a change to one would alter in the other.
            SparseBitmap alone = together;
            std::set<int> members;
            for (int bit = alone.NextBitSet(0); bit != 0; bit = alone.NextBitSet(bit)) {
                members.insert(bit);
            }
            together.ClearBitsOf(numbers);
            for (const std::int32_t number : numbers) {
                alone.ClearBit(number);
                members.erase(number);
            }
            ExpectMembers(together, members);
            ExpectMembers(alone, members);
        }
    }
}

TEST(SparseBitmap, HoldsOnlyNumbersWithinItsCount) {
    SparseBitmap bitmap(1000);
    // These lie just outside 1 to 1000, and setting them must have no effect.
    for (const int bit : {-1, 0, 1001}) {
        bitmap.SetBit(bit);
        EXPECT_FALSE(bitmap.BitSet(bit));
    }
    bitmap.SetBits();
    // 1000 does not fill a region of 4096, so setting everything must stop at the count and not at
    // the end of the storage.
    EXPECT_EQ(bitmap.TotalBitsSet(), 1000);

    constexpr int kLargest = std::numeric_limits<int>::max();
    // At the largest int, a step past the last number would overflow. Growing sets nothing new, so
    // the neighbours 1000 and the largest number must find each other directly.
    bitmap.SetBitCount(kLargest);
    bitmap.SetBit(kLargest);
    EXPECT_EQ(bitmap.NextBitSet(1000), kLargest);
    EXPECT_EQ(bitmap.PriorBitSet(kLargest), 1000);
}

}  // namespace
}  // namespace dovudu
