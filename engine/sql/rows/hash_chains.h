#pragma once

#include <cstdint>
#include <vector>

namespace dovudu {

// Finds entries by their hashes. Entries are numbered from 0 as they are added; what they stand for, and whether two
// with one hash are equal, is the owner's business. Entries with one hash are found in the order of their numbers.
class HashChains {
public:
    static constexpr int kNone = -1;

    void Add(std::size_t hash);

    int First(std::size_t hash) const { return buckets_.empty() ? kNone : Skip(buckets_[BucketOf(hash)].first, hash); }
    int Next(int entry) const { return Skip(entries_[entry].next, entries_[entry].hash); }

    // The first entry with that hash that `matches` accepts.
    template <typename Matches>
    int Find(std::size_t hash, Matches matches) const {
        int entry = First(hash);
        while (entry != kNone && !matches(entry)) {
            entry = Next(entry);
        }
        return entry;
    }

private:
    struct Entry {
        std::size_t hash;
        int next = kNone;
    };
    struct Bucket {
        int first = kNone;
        int last = kNone;
    };

    std::size_t BucketOf(std::size_t hash) const { return hash & (buckets_.size() - 1); }
    int Skip(int entry, std::size_t hash) const {
        while (entry != kNone && entries_[entry].hash != hash) {
            entry = entries_[entry].next;
        }
        return entry;
    }
    void Link(int entry);

    std::vector<Entry> entries_;
    std::vector<Bucket> buckets_;  // A power of two, and never fewer than the entries.
};

}  // namespace dovudu
