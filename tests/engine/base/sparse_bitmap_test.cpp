#include "engine/base/sparse_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <set>

namespace dovudu {
namespace {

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
    const auto upTo = [&](int limit) { return static_cast<int>(random() % limit) + 1; };
    SparseBitmap bitmap;
    std::set<int> members;
    for (int round = 0; round < 60; ++round) {
        const int count = upTo(13'000);
        bitmap.SetBitCount(count);
        members.erase(members.upper_bound(count), members.end());

        SparseBitmap other(upTo(13'000));
        for (int i = upTo(round % 2 == 0 ? 3 : 5000); i > 0; --i) {
            other.SetBit(upTo(other.BitCount()));
        }
        const int operation = upTo(3);
        std::set<int> expected;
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

TEST(SparseBitmap, HoldsOnlyNumbersWithinItsCount) {
    SparseBitmap bitmap(1000);
    for (const int bit : {-1, 0, 1001}) {
        bitmap.SetBit(bit);
        EXPECT_FALSE(bitmap.BitSet(bit));
    }
    bitmap.SetBits();
    EXPECT_EQ(bitmap.TotalBitsSet(), 1000);

    constexpr int kLargest = std::numeric_limits<int>::max();
    bitmap.SetBitCount(kLargest);
    bitmap.SetBit(kLargest);
    EXPECT_EQ(bitmap.NextBitSet(1000), kLargest);
    EXPECT_EQ(bitmap.PriorBitSet(kLargest), 1000);
}

}  // namespace
}  // namespace dovudu
