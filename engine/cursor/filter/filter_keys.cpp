#include "engine/cursor/filter/filter_keys.h"

namespace dovudu {

void FilterKeys::Put(int recordNumber, ConstByteSpan record) {
    Remove(recordNumber);
    byRecord_[recordNumber] = sorted_.emplace(keys_.KeyOf(record), recordNumber);
}

void FilterKeys::Remove(int recordNumber) {
    if (const auto known = byRecord_.extract(recordNumber)) {
        sorted_.erase(known.mapped());
    }
}

std::optional<FilterKeys::Entry> FilterKeys::Seek(const KeyBound& bound, ReadDirection direction) const {
    const bool backward = direction == ReadDirection::Backward;
    const auto at = backward ? sorted_.upper_bound(bound) : sorted_.lower_bound(bound);
    if (at == (backward ? sorted_.begin() : sorted_.end())) {
        return std::nullopt;
    }
    const auto& [key, recordNumber] = backward ? *std::prev(at) : *at;
    return Entry{key, recordNumber};
}

}  // namespace dovudu
