#include "engine/sql/rows/hash_chains.h"

#include <algorithm>

namespace dovudu {

void HashChains::Add(std::size_t hash) {
    const int added = static_cast<int>(entries_.size());
    if (entries_.size() == buckets_.size()) {
        buckets_.assign(std::max<std::size_t>(16, buckets_.size() * 4), {});
        for (int entry = 0; entry < added; ++entry) {
            Link(entry);
        }
    }
    entries_.push_back({hash});
    Link(added);
}

void HashChains::Link(int entry) {
    entries_[entry].next = kNone;
    Bucket& bucket = buckets_[BucketOf(entries_[entry].hash)];
    (bucket.last == kNone ? bucket.first : entries_[bucket.last].next) = entry;
    bucket.last = entry;
}

}  // namespace dovudu
