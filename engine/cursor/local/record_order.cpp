/*
 * Walks a cursor's records in one of three orders: by number in the data file, by the keys that
 * the filters have sorted, or by the entries of the active index. Seek finds a starting Place and
 * Step moves it on, both passing over records that the filters hide and, in an index, stopping at
 * the end of the range. ReadWithFollowers then fetches the record at a Place and reads ahead no
 * further than range, index page and cache make worthwhile. An empty Place means that nothing is
 * left in that direction.
 */
#include "engine/cursor/local/record_order.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/cursor/local_cursor.h"

namespace dovudu {
namespace {

int StepOf(ReadDirection direction) {
    return direction == ReadDirection::Backward ? -1 : 1;
}

}  // namespace

// An empty bound leaves its end open, so one side may be limited without the other.
void RecordOrder::SetRange(Bytes low, Bytes high) {
    rangeInEffect_ = true;
    rangeLow_ = std::move(low);
    rangeHigh_ = std::move(high);
}

void RecordOrder::CancelRange() {
    // SetRange switches the range on, so the flag must be cleared after it.
    SetRange({}, {});
    rangeInEffect_ = false;
}

bool RecordOrder::InRange(ConstByteSpan record) const {
    if (!rangeInEffect_) {
        return true;
    }
    const KeyLayout& keys = cursor_.Keys();
    const Bytes key = keys.KeyOf(record);
    // Both ends belong to the range: a key that matches a bound as far as the bound goes is
    // inside.
    return !keys.Below(key.data(), Range().low) && !keys.Above(key.data(), Range().high);
}

Place RecordOrder::Seek(const KeyBound& bound, ReadDirection direction) const {
    // ReadDirection::None counts as forward, here as in StepOf.
    const bool forward = direction != ReadDirection::Backward;
    Place place;
    if (cursor_.IsPhysicalNavigation()) {
        // 64 bits, so that a step past the highest 32-bit number does not overflow.
        const std::int64_t end = forward ? 1 : std::numeric_limits<std::int32_t>::max();
        const std::int64_t number = bound.prefix.empty() ? end : ReadLE<std::int32_t>(bound.prefix.data());
        // A bound that is not inclusive starts one further on: 7 gives 8 forward and 6 backward.
        place.record = NextPhysical(bound.inclusive ? number : number + StepOf(direction), direction);
    } else if (const FilterKeys* keys = cursor_.Filters().SortedKeys()) {
        if (const auto found = keys->Seek(bound, direction)) {
            place = {.record = found->recordNumber, .filterKey = {found->key.begin(), found->key.end()}};
        }
    } else {
        const BTree tree = cursor_.Tree(cursor_.IndexPos());
        // The end of the range at which a walk in this direction enters it, used when the caller
        // gives no bound.
        const KeyBound start = forward ? Range().low : Range().high;
        place.entry = tree.Seek(bound.prefix.empty() ? start : bound, direction);
        // An index without a page in a table that counts rows has lost its keys: read through, it would answer short.
        if (!place.entry && cursor_.IndexFile().GetRootPageNumber(cursor_.IndexPos()) == 0 &&
            cursor_.IndexFile().TableHasRows()) {
            cursor_.IndexFile().CorruptError();
        }
        // The bound may lie before the range. In a range from 10 to 20, a forward seek to 5 may
        // land on 7, and the second seek then starts at 10.
        if (place.entry &&
            (forward ? tree.Keys().Below(place.entry.Key(), start) : tree.Keys().Above(place.entry.Key(), start))) {
            place.entry = tree.Seek(start, direction);
        }
        // This also fills in place.record, which the tree's seek leaves at 0.
        SkipHiddenEntries(place, direction);
    }
    return place;
}

void RecordOrder::Step(Place& place, ReadDirection direction) const {
    if (place.entry) {
        const BTree tree = cursor_.Tree(cursor_.IndexPos());
        tree.Step(place.entry, direction);
        SkipHiddenEntries(tree, place, direction);
    } else if (cursor_.IsPhysicalNavigation()) {
        place.record = NextPhysical(std::int64_t{place.record} + StepOf(direction), direction);
    } else {
        // The sorted keys give no position to step from, so the next one is sought from the
        // present key, itself excluded.
        place = Seek({place.filterKey, false}, direction);
    }
}

std::int32_t RecordOrder::NextPhysical(std::int64_t from, ReadDirection direction) const {
    const bool forward = direction != ReadDirection::Backward;
    const std::int32_t used = cursor_.Table().Data().BlocksUsed();
    // Only the near end is pulled in: forward, 0 becomes 1; backward, a huge number becomes the
    // last record in use. A start beyond the far end, or an empty table, gives 0.
    from = forward ? std::max<std::int64_t>(from, 1) : std::min<std::int64_t>(from, used);
    if (from < 1 || from > used) {
        return 0;
    }
    const auto number = static_cast<std::int32_t>(from);
    // The record itself is asked about first; the bitmap of visible records is fetched only when
    // that one is hidden.
    if (Passes(number)) {
        return number;
    }
    const SparseBitmap& passing = cursor_.Filters().Visible();
    return forward ? passing.NextBitSet(number) : passing.PriorBitSet(number);
}

void RecordOrder::SkipHiddenEntries(Place& place, ReadDirection direction) const {
    SkipHiddenEntries(cursor_.Tree(cursor_.IndexPos()), place, direction);
}

void RecordOrder::SkipHiddenEntries(const BTree& tree, Place& place, ReadDirection direction) const {
    // Only the far end needs watching, since Seek has already settled where the range begins.
    const auto pastRange = [&](const Byte* key) {
        return direction == ReadDirection::Backward ? tree.Keys().Below(key, Range().low)
                                                    : tree.Keys().Above(key, Range().high);
    };
    for (; place.entry && !(rangeInEffect_ && pastRange(place.entry.Key())); tree.Step(place.entry, direction)) {
        place.record = place.entry.RecordNumber();
        if (Passes(place.record)) {
            return;
        }
    }
    place = {};
}

Pinned<TDOVUDURecord> RecordOrder::ReadWithFollowers(const Place& place, ReadDirection direction, int adjacent,
                                                     int scattered) const {
    TDOVUDUDataFile& data = cursor_.Table().Data();
    const int room = data.ReadAheadBuffers();
    // No value means that there is no range to stop at or that it runs on past this page.
    const std::optional<int> left = direction == ReadDirection::None ? std::nullopt : LeftInRange(place, direction);
    const int sequential =
        direction == ReadDirection::None ? 1 : CountSequential(place, direction, std::min(room, left.value_or(room)));
    // What is left of a range that ends on this page is all that will be read: no record past it is read ahead. A
    // cursor asked to read further ahead than the cache holds takes in all that one read of the file gives.
    Pinned<TDOVUDURecord> record =
        left ? data.GetRecord(place.record, {.count = sequential, .direction = direction, .ends = true})
             : data.GetRecord(place.record, {std::max(sequential, adjacent), direction, adjacent > room});
    // At most half the cache: the followers come in as the least recent, and leave before anything that was used.
    const int followers = std::min({scattered, room * 2 / 3, left.value_or(room) - 1});
    // Followers are fetched one by one only when the next index entry does not lie next in the
    // file. Place's own entry counts in `left`, so 6 left allow at most 5 followers.
    for (int i = 1; place.entry && direction != ReadDirection::None && sequential == 1 && i <= followers; ++i) {
        const int entry = place.entry.entry + i * StepOf(direction);
        // The page's edge ends it; no further index page is read for this.
        if (entry < 0 || entry >= place.entry.page->NumberOfKeys()) {
            break;
        }
        if (const std::int32_t number = place.entry.page->GetRecordNumber(entry); Passes(number)) {
            // The pin is let go at once: the record is only to be in the cache for a later step.
            data.GetRecord(number, {.ends = left.has_value()});
        }
    }
    return record;
}

std::optional<int> RecordOrder::LeftInRange(const Place& place, ReadDirection direction) const {
    if (!rangeInEffect_ || !place.entry) {
        return std::nullopt;
    }
    const BTree tree = cursor_.Tree(cursor_.IndexPos());
    const bool forward = direction != ReadDirection::Backward;
    const auto past = [&](const Byte* key) {
        return forward ? tree.Keys().Above(key, Range().high) : tree.Keys().Below(key, Range().low);
    };
    const TDOVUDUPage& page = *place.entry.page;
    const int from = place.entry.entry;
    const int last = forward ? page.NumberOfKeys() - 1 : 0;
    const int toLast = std::abs(last - from);
    if (!past(page.GetKey(last))) {
        // The range may end with the page: the step after its last key, which a read to the end takes anyway, tells.
        LeafEntry next{place.entry.page, last};
        tree.Step(next, direction);
        return next && !past(next.Key()) ? std::nullopt : std::optional(toLast + 1);
    }
    // The keys from place's on are in the range up to the first that is past it, and past it from there on.
    int inside = 1;
    // A binary search over distances from place. Those below `inside` are in the range and
    // `outside` is past it. With 7 entries after place and the third of them the first past the
    // end, the pair goes from 1 and 7 to 1 and 4, 3 and 4, then 3 and 3: place and two more.
    for (int outside = toLast; inside < outside;) {
        const int middle = inside + (outside - inside) / 2;
        if (past(page.GetKey(from + (forward ? middle : -middle)))) {
            outside = middle;
        } else {
            inside = middle + 1;
        }
    }
    return inside;
}

// Place's own record counts, so the answer is at least 1; among the sorted keys of the filters it
// is just 1.
int RecordOrder::CountSequential(const Place& place, ReadDirection direction, int maximum) const {
    if (place.entry) {
        return place.entry.CountSequentialRecords(direction, maximum);
    }
    int count = 1;
    while (cursor_.IsPhysicalNavigation() && count < maximum && Passes(place.record + count * StepOf(direction))) {
        ++count;
    }
    return count;
}

}  // namespace dovudu
