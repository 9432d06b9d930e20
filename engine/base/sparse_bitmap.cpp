#include "engine/base/sparse_bitmap.h"

#include <algorithm>

namespace dovudu {

void SparseBitmap::SetBitCount(int bitCount) {
    const bool shrinks = bitCount < bitCount_;
    bitCount_ = bitCount;
    if (shrinks && regions_.size() >= RegionCount()) {
        regions_.resize(RegionCount());
        if (!regions_.empty()) {
            WholeRegion(regions_.size() - 1);
        }
    }
}

void SparseBitmap::ClearBit(int bit) {
    if (FindRegion(bit) != nullptr) {
        regions_[RegionOf(bit)].ClearBit(BitInRegion(bit));
    }
}

// Each stretch of numbers that fall within one held region is cleared there in one go.
void SparseBitmap::ClearBitsOf(std::span<const std::int32_t> numbers) {
    for (std::size_t at = 0; at < numbers.size();) {
        if (FindRegion(numbers[at]) == nullptr) {
            ++at;
            continue;
        }
        const std::size_t region = RegionOf(numbers[at]);
        at += regions_[region].ClearLeadingBitsOf(numbers.subspan(at), BitsBefore(region));
    }
}

int SparseBitmap::TotalBitsSet() const {
    int total = 0;
    for (const Bitmap& region : regions_) {
        total += region.TotalBitsSet();
    }
    return total;
}

int SparseBitmap::NextBitSet(int bit) const {
    if (bit >= bitCount_) {
        return 0;
    }
    for (std::size_t region = RegionOf(std::max(bit, 0) + 1); region < regions_.size(); ++region) {
        if (const int found = regions_[region].NextBitSet(std::max(bit, 0) - BitsBefore(region))) {
            return BitsBefore(region) + found;
        }
    }
    return 0;
}

int SparseBitmap::PriorBitSet(int bit) const {
    if (bit <= 1) {
        return 0;
    }
    for (std::size_t region = std::min(RegionOf(bit - 1) + 1, regions_.size()); region-- > 0;) {
        if (const int found = regions_[region].PriorBitSet(bit - BitsBefore(region))) {
            return BitsBefore(region) + found;
        }
    }
    return 0;
}

void SparseBitmap::AndBits(const SparseBitmap& source) {
    regions_.resize(std::min(regions_.size(), source.regions_.size()));
    for (std::size_t region = 0; region < regions_.size(); ++region) {
        if (source.regions_[region].BitCount() == 0) {
            regions_[region] = {};
        } else {
            regions_[region].AndBits(source.regions_[region]);
        }
    }
}

void SparseBitmap::OrBits(const SparseBitmap& source) {
    for (std::size_t region = 0; region < std::min(RegionCount(), source.regions_.size()); ++region) {
        if (source.regions_[region].BitCount() > 0) {
            WholeRegion(region).OrBits(source.regions_[region]);
        }
    }
}

void SparseBitmap::NotBits() {
    for (std::size_t region = 0; region < RegionCount(); ++region) {
        WholeRegion(region).NotBits();
    }
}

void SparseBitmap::SetBits() {
    ClearBits();
    NotBits();
}

Bitmap& SparseBitmap::WholeRegion(std::size_t region) {
    if (region >= regions_.size()) {
        regions_.resize(region + 1);
    }
    regions_[region].SetBitCount(std::min(kRegionBits, bitCount_ - BitsBefore(region)));
    return regions_[region];
}

}  // namespace dovudu
