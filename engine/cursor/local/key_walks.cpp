// Walks over the keys of an index that read no record.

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
