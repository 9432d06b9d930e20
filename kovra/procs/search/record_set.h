#pragma once

#include <cstdint>
#include <vector>

namespace kovra {

// Rows of a table, by their numbers in the table's file, as the walks of its keys give them.
class RecordSet {
public:
    void Add(int record);
    void Add(const RecordSet& other);
    bool Has(int record) const {
        return record >= 0 && std::size_t(record) / kBits < words_.size() &&
               (words_[std::size_t(record) / kBits] >> (std::size_t(record) % kBits) & 1) != 0;
    }
    int Count() const { return count_; }
    // Keeps only those that `other` has too.
    void Keep(const RecordSet& other);

private:
    static constexpr std::size_t kBits = 64;

    // A table of a million documents gives sets of a million bits, which are joined a word at a time.
    std::vector<std::uint64_t> words_;
    int count_ = 0;
};

}  // namespace kovra
