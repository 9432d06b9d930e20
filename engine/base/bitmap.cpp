/*
 * Keeps a set of numbers from 1 up as bits packed into 64-bit words, number n being bit (n - 1) %
 * 64 of word (n - 1) / 64. The bits of the last word above the count stay clear, and counting and
 * searching rely on that. Operations that could leave such bits set therefore end in
 * ClearBitsBeyondCount. Searches go a word at a time and skip empty ones.
 */
#include "engine/base/bitmap.h"

#include <algorithm>
#include <bit>

namespace dovudu {

void Bitmap::SetBitCount(int bitCount) {
    bitCount_ = std::max(bitCount, 0);
    words_.resize(bitCount_ == 0 ? 0 : WordOf(bitCount_) + 1);
    ClearBitsBeyondCount();
}

std::size_t Bitmap::ClearLeadingBitsOf(std::span<const std::int32_t> numbers, int offset) {
    Word* const words = words_.data();
    std::size_t taken = 0;
    for (; taken < numbers.size(); ++taken) {
        // Below 1 the difference wraps round, above all the bits.
        const auto bit = static_cast<std::uint32_t>(numbers[taken]) - static_cast<std::uint32_t>(offset);
        // A bit of 0 wraps here too, so one comparison refuses both ends: with 50 bits and an
        // offset of 100, the number 101 clears bit 1, while 100 and 151 stop the loop.
        if (bit - 1 >= static_cast<std::uint32_t>(bitCount_)) {
            break;
        }
        words[(bit - 1) / kWordBits] &= ~(Word{1} << ((bit - 1) % kWordBits));
    }
    return taken;
}

int Bitmap::TotalBitsSet() const {
    int total = 0;
    for (const Word word : words_) {
        total += word == 0 ? 0 : std::popcount(word);
    }
    return total;
}

int Bitmap::NextBitSet(int bit) const {
    if (std::max(bit, 0) >= bitCount_) {
        return 0;
    }
    const int first = std::max(bit, 0) + 1;
    std::size_t index = WordOf(first);
    // Drops the bits below `first`: after bit 64, `first` is 65 and the search starts at the
    // lowest bit of word 1.
    Word word = words_[index] & ~(MaskOf(first) - 1);
    while (word == 0) {
        if (++index == words_.size()) {
            return 0;
        }
        word = words_[index];
    }
    return static_cast<int>(index * kWordBits) + std::countr_zero(word) + 1;
}

int Bitmap::PriorBitSet(int bit) const {
    if (bit <= 1 || bitCount_ == 0) {
        return 0;
    }
    const int last = std::min(bit - 1, bitCount_);
    std::size_t index = WordOf(last);
    Word word = words_[index] & (MaskOf(last) | (MaskOf(last) - 1));
    while (word == 0) {
        if (index == 0) {
            return 0;
        }
        word = words_[--index];
    }
    // bit_width is one more than the index of the highest set bit, which is already the number
    // counted from 1.
    return static_cast<int>(index * kWordBits + std::bit_width(word));
}

void Bitmap::AndBits(const Bitmap& source) {
    for (std::size_t i = 0; i < words_.size(); ++i) {
        words_[i] &= i < source.words_.size() ? source.words_[i] : 0;
    }
}

void Bitmap::OrBits(const Bitmap& source) {
    for (std::size_t i = 0; i < std::min(words_.size(), source.words_.size()); ++i) {
        words_[i] |= source.words_[i];
    }
    // A larger source may have bits in the shared last word that lie beyond this count.
    ClearBitsBeyondCount();
}

void Bitmap::NotBits() {
    for (Word& word : words_) {
        word = ~word;
    }
    ClearBitsBeyondCount();
}

void Bitmap::SetBits() {
    std::ranges::fill(words_, ~Word{0});
    ClearBitsBeyondCount();
}

void Bitmap::ClearBits() {
    std::ranges::fill(words_, 0);
}

void Bitmap::ClearBitsBeyondCount() {
    if (bitCount_ > 0) {
        words_.back() &= MaskOf(bitCount_) | (MaskOf(bitCount_) - 1);
    }
}

}  // namespace dovudu
