#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/bitmap.h"

namespace dovudu {

// A set of the numbers 1 to BitCount(), mostly record numbers, in which regions without members hold no bits.
// Numbers outside that range are never members: setting one does nothing. Searches answer 0 when they find nothing.
class SparseBitmap {
public:
    SparseBitmap() = default;
    explicit SparseBitmap(int bitCount) : bitCount_(bitCount) {}

    int BitCount() const { return bitCount_; }
    // New bits are clear; bits beyond the new count are lost.
    void SetBitCount(int bitCount);

    bool BitSet(int bit) const {
        const Bitmap* region = FindRegion(bit);
        return region != nullptr && region->BitSet(BitInRegion(bit));
    }
    void SetBit(int bit) {
        if (FindRegion(bit) != nullptr) {
            regions_[RegionOf(bit)].SetBit(BitInRegion(bit));
        } else if (bit >= 1 && bit <= bitCount_) {
            WholeRegion(RegionOf(bit)).SetBit(BitInRegion(bit));
        }
    }
    void ClearBit(int bit);
    // As ClearBit for each of the numbers, in any order; it is quickest when they rise.
    void ClearBitsOf(std::span<const std::int32_t> numbers);

    int TotalBitsSet() const;
    // The first set bit above `bit` (0 starts at the beginning), and the last one below it.
    int NextBitSet(int bit) const;
    int PriorBitSet(int bit) const;

    // These work on bits 1 to BitCount() of this bitmap.
    void AndBits(const SparseBitmap& source);
    void OrBits(const SparseBitmap& source);
    void NotBits();
    void SetBits();
    void ClearBits() { regions_.clear(); }

private:
    static constexpr int kRegionBits = 4096;

    static std::size_t RegionOf(int bit) { return static_cast<unsigned>(bit - 1) / kRegionBits; }
    static int BitInRegion(int bit) { return static_cast<int>(static_cast<unsigned>(bit - 1) % kRegionBits) + 1; }
    static int BitsBefore(std::size_t region) { return static_cast<int>(region) * kRegionBits; }
    std::size_t RegionCount() const { return bitCount_ < 1 ? 0 : RegionOf(bitCount_) + 1; }

    const Bitmap* FindRegion(int bit) const {
        const bool held = bit >= 1 && bit <= bitCount_ && RegionOf(bit) < regions_.size() &&
                          BitInRegion(bit) <= regions_[RegionOf(bit)].BitCount();
        return held ? &regions_[RegionOf(bit)] : nullptr;
    }
    // The region, grown to cover all its numbers up to BitCount().
    Bitmap& WholeRegion(std::size_t region);

    // A region that is missing, or shorter than its share of the numbers, is clear there.
    std::vector<Bitmap> regions_;
    int bitCount_ = 0;
};

}  // namespace dovudu
