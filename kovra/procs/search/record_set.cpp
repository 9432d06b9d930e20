/*
 * Keeps a set of row numbers as bits, 64 to a word, with a running count that each change must
 * keep exact.
 */
#include "kovra/procs/search/record_set.h"

#include <algorithm>
#include <bit>

namespace kovra {

void RecordSet::Add(int record) {
    if (record < 0)
        return;
    const std::size_t word = std::size_t(record) / kBits;
    // Grows by a quarter more than needed, so that rising numbers seldom resize it: record 6400 is
    // in word 100 and makes 126 words.
    if (word >= words_.size())
        words_.resize(word + 1 + word / 4);
    const std::uint64_t bit = std::uint64_t{1} << (std::size_t(record) % kBits);
    if ((words_[word] & bit) == 0) {
        words_[word] |= bit;
        ++count_;
    }
}

void RecordSet::Add(const RecordSet& other) {
    if (other.words_.size() > words_.size())
        words_.resize(other.words_.size());
    for (std::size_t word = 0; word < other.words_.size(); ++word) {
        // Counts only the bits that are new here, before they are joined.
        count_ += std::popcount(other.words_[word] & ~words_[word]);
        words_[word] |= other.words_[word];
    }
}

void RecordSet::Keep(const RecordSet& other) {
    // Words past the end of the shorter set have no rows in common.
    words_.resize(std::min(words_.size(), other.words_.size()));
    count_ = 0;
    for (std::size_t word = 0; word < words_.size(); ++word) {
        words_[word] &= other.words_[word];
        count_ += std::popcount(words_[word]);
    }
}

}  // namespace kovra
