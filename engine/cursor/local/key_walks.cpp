// Walks over the keys of an index that read no record.

#include <utility>

#include "engine/cursor/local_cursor.h"

namespace dovudu {

bool TDOVUDULocalCursor::ForEachVisibleKey(ConstByteSpan after, const KeyVisit& visit) {
    if (IsPhysicalNavigation()) {
        return false;
    }
    Bytes last(after.begin(), after.end());
    Navigate([&] {
        const KeyBound from = last.empty() ? KeyBound{} : KeyBound{last, false};
        for (Place place = order_.Seek(from, ReadDirection::Forward); place;
             order_.Step(place, ReadDirection::Forward)) {
            const ConstByteSpan key =
                place.entry ? ConstByteSpan(place.entry.Key(), BookmarkSize()) : ConstByteSpan(place.filterKey);
            if (!visit(key, place.record)) {
                return;
            }
            last.assign(key.begin(), key.end());
        }
    });
    return true;
}

// A leaf's entries are taken where they lie in its page, one after the other, and only the keys that the calls give
// are copied: most records of a long walk are only counted. A run ends at the end of each leaf.
bool TDOVUDULocalCursor::ForEachVisibleRun(ConstByteSpan after, const RecordTest& wanted, const RunVisit& passed,
                                           const KeyVisit& visit) {
    if (IsPhysicalNavigation()) {
        return false;
    }
    Bytes last(after.begin(), after.end());
    Navigate([&] {
        int count = 0;  // the records passed since `last`
        // Gives the run that ends with `key`, if any; false once a call has answered false.
        const auto endRun = [&](ConstByteSpan key) {
            if (count == 0) {
                return true;
            }
            const int rows = std::exchange(count, 0);
            if (!passed(rows, key)) {
                return false;
            }
            last.assign(key.begin(), key.end());
            return true;
        };
        const auto give = [&](ConstByteSpan key, std::int32_t record) {
            if (!visit(key, record)) {
                return false;
            }
            last.assign(key.begin(), key.end());
            return true;
        };
        const KeyBound from = last.empty() ? KeyBound{} : KeyBound{last, false};
        Place place = order_.Seek(from, ReadDirection::Forward);
        if (!place.entry) {
            // Among the sorted keys of the filters, or none.
            Bytes lastPassed;
            for (; place; order_.Step(place, ReadDirection::Forward)) {
                if (!wanted(place.record)) {
                    ++count;
                    lastPassed = place.filterKey;
                } else if (!endRun(lastPassed) || !give(place.filterKey, place.record)) {
                    return;
                }
            }
            endRun(lastPassed);
            return;
        }
        const BTree tree = Tree(IndexPos());
        const KeyLayout& keys = tree.Keys();
        const std::size_t size = BookmarkSize();
        const Bytes high(order_.Range().high.prefix.begin(), order_.Range().high.prefix.end());
        const bool ranged = order_.RangeInEffect();
        for (LeafEntry at = std::move(place.entry); at;) {
            const TDOVUDUPage& page = *at.page;
            const int entries = page.NumberOfKeys();
            const auto keyOf = [&](int entry) { return ConstByteSpan(page.GetKey(entry), size); };
            // Only a leaf that reaches past the range's end needs each key looked at.
            const bool endsInside = ranged && keys.Above(page.GetKey(entries - 1), {high});
            int lastEntry = -1;  // of the run
            for (int entry = at.entry; entry < entries; ++entry) {
                if (endsInside && keys.Above(page.GetKey(entry), {high})) {
                    if (lastEntry >= 0) {
                        endRun(keyOf(lastEntry));
                    }
                    return;
                }
                const std::int32_t record = page.GetRecordNumber(entry);
                if (!order_.Passes(record)) {
                    continue;
                }
                if (!wanted(record)) {
                    ++count;
                    lastEntry = entry;
                    continue;
                }
                if ((lastEntry >= 0 && !endRun(keyOf(lastEntry))) || !give(keyOf(entry), record)) {
                    return;
                }
                lastEntry = -1;
            }
            if (lastEntry >= 0 && !endRun(keyOf(lastEntry))) {
                return;
            }
            at.entry = entries - 1;
            tree.Step(at);
        }
    });
    return true;
}

void TDOVUDULocalCursor::ForEachIndexKey(int indexPos, const KeyRange& range, const KeyVisit& visit) {
    Bytes last;
    Read([&] {
        const BTree tree = Tree(indexPos);
        const KeyBound from = last.empty() ? range.low : KeyBound{last, false};
        for (LeafEntry at = tree.Seek(from); at && !tree.Keys().Above(at.Key(), range.high); tree.Step(at)) {
            const ConstByteSpan key(at.Key(), tree.Keys().KeySize());
            if (!visit(key, at.RecordNumber())) {
                return;
            }
            last.assign(key.begin(), key.end());
        }
    });
}

}  // namespace dovudu
