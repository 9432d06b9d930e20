#pragma once

#include <map>
#include <optional>
#include <unordered_map>

#include "engine/cursor/index/key_layout.h"
#include "engine/storage/table/buffered_file.h"

namespace dovudu {

// The keys, in one index, of the few records that a filter passes: stepping through them spares a walk of the index.
class FilterKeys {
public:
    struct Entry {
        ConstByteSpan key;  // Good until the record's key changes.
        int recordNumber;
    };

    explicit FilterKeys(KeyLayout keys) : keys_(std::move(keys)), sorted_(Order{&keys_}) {}
    FilterKeys(const FilterKeys&) = delete;
    FilterKeys& operator=(const FilterKeys&) = delete;

    // Replaces the key that the record had.
    void Put(int recordNumber, ConstByteSpan record);
    void Remove(int recordNumber);

    // Forward, the first key that is not below the bound; backward, the last that is not above it.
    std::optional<Entry> Seek(const KeyBound& bound, ReadDirection direction) const;

private:
    struct Order {
        using is_transparent = void;

        const KeyLayout* keys;

        bool operator()(const Bytes& first, const Bytes& second) const {
            return keys->Compare(first.data(), second) < 0;
        }
        bool operator()(const Bytes& key, const KeyBound& low) const { return keys->Below(key.data(), low); }
        bool operator()(const KeyBound& high, const Bytes& key) const { return keys->Above(key.data(), high); }
    };
    using Sorted = std::multimap<Bytes, int, Order>;

    KeyLayout keys_;
    Sorted sorted_;
    std::unordered_map<int, Sorted::iterator> byRecord_;
};

}  // namespace dovudu
