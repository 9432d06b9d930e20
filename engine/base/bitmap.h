#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dovudu {

// A dense set of the numbers 1 to BitCount(). Searches answer 0 when they find nothing.
class Bitmap {
public:
    Bitmap() = default;
    explicit Bitmap(int bitCount) { SetBitCount(bitCount); }

    int BitCount() const { return bitCount_; }
    // New bits are clear; bits beyond the new count are lost.
    void SetBitCount(int bitCount);

    // The caller keeps `bit` within 1 to BitCount().
    bool BitSet(int bit) const { return (words_[WordOf(bit)] & MaskOf(bit)) != 0; }
    void SetBit(int bit) { words_[WordOf(bit)] |= MaskOf(bit); }
    void ClearBit(int bit) { words_[WordOf(bit)] &= ~MaskOf(bit); }
    // Clears the bit `offset` below each of the first numbers, up to the first whose bit is not within 1 to
    // BitCount(), and answers how many it cleared.
    std::size_t ClearLeadingBitsOf(std::span<const std::int32_t> numbers, int offset);

    int TotalBitsSet() const;
    // The first set bit above `bit` (0 starts at the beginning), and the last one below it.
    int NextBitSet(int bit) const;
    int PriorBitSet(int bit) const;

    // Bits that `source` lacks count as clear.
    void AndBits(const Bitmap& source);
    void OrBits(const Bitmap& source);
    void NotBits();
    void SetBits();
    void ClearBits();

private:
    using Word = std::uint64_t;
    static constexpr unsigned kWordBits = 64;

    static std::size_t WordOf(int bit) { return static_cast<unsigned>(bit - 1) / kWordBits; }
    static Word MaskOf(int bit) { return Word{1} << (static_cast<unsigned>(bit - 1) % kWordBits); }
    void ClearBitsBeyondCount();

    std::vector<Word> words_;
    int bitCount_ = 0;
};

}  // namespace dovudu
