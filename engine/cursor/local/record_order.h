#pragma once

#include <cstdint>
#include <optional>

#include "engine/cursor/index/btree.h"
#include "engine/storage/table/data_file.h"

namespace dovudu {

class TDOVUDULocalCursor;

// A record in a cursor's order, or none. Beside its number it holds what makes the next step cheap, which is good only
// until the table or the visible set changes.
struct Place {
    std::int32_t record = 0;
    LeafEntry entry;  // in the index
    Bytes filterKey;  // when it was found among the sorted keys of the filters

    explicit operator bool() const { return record != 0; }
};

// The records that a cursor's index, range and filters let through, in order. It reads no record to find them, so in
// physical order it also offers deleted ones. Use it inside the cursor's Read().
//
// A bound is a key prefix of the active index; in physical order, a 4-byte record number.
class RecordOrder {
public:
    explicit RecordOrder(TDOVUDULocalCursor& cursor) : cursor_(cursor) {}

    bool RangeInEffect() const { return rangeInEffect_; }
    // Open at both ends when there is no range.
    KeyRange Range() const { return {{rangeLow_}, {rangeHigh_}}; }
    void SetRange(Bytes low, Bytes high);
    void CancelRange();
    bool InRange(ConstByteSpan record) const;
    // The filters' last verdict on a record. Inline, in local_cursor.h: each step of a scan asks.
    inline bool Passes(std::int32_t record) const;

    // Forward, the first record that is not below the bound; backward, the last that is not above it.
    Place Seek(const KeyBound& bound, ReadDirection direction) const;
    void Step(Place& place, ReadDirection direction) const;
    // Fetches a record that is not cached, and under the same read lock some that follow it: those that lie next to it
    // in the file, at least `adjacent`; or else up to `scattered` more of its index page. None past the range's end.
    Pinned<TDOVUDURecord> ReadWithFollowers(const Place& place, ReadDirection direction, int adjacent,
                                            int scattered) const;

private:
    int CountSequential(const Place& place, ReadDirection direction, int maximum) const;
    // How many entries of place's index page, from it on, the range holds, when the range ends on that page.
    std::optional<int> LeftInRange(const Place& place, ReadDirection direction) const;
    std::int32_t NextPhysical(std::int64_t from, ReadDirection direction) const;
    void SkipHiddenEntries(Place& place, ReadDirection direction) const;
    void SkipHiddenEntries(const BTree& tree, Place& place, ReadDirection direction) const;

    TDOVUDULocalCursor& cursor_;
    bool rangeInEffect_ = false;
    Bytes rangeLow_;
    Bytes rangeHigh_;
};

}  // namespace dovudu
