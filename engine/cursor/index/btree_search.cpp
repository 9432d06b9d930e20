#include <algorithm>

#include "engine/cursor/index/btree.h"

namespace dovudu {
namespace {

// The low bound that lets through exactly the keys that a high bound does not.
KeyBound Beyond(const KeyBound& high) {
    return {high.prefix, !high.inclusive};
}

// A run of 8 to 16 bytes as two numbers in the order of the bytes: its first eight and its last eight. Runs of one
// length compare as their pairs do, since where the first numbers are equal, so are the bytes that the last share
// with them.
struct Head {
    std::uint64_t first;
    std::uint64_t last;
};

Head HeadOf(const Byte* bytes, std::size_t size) {
    return {__builtin_bswap64(ReadLE<std::uint64_t>(bytes)),
            __builtin_bswap64(ReadLE<std::uint64_t>(bytes + size - 8))};
}

// How many keys of the page lie below the bound, which are the first ones, as EntriesBelow gives it. The keys compare
// as bytes, and the bound holds 8 to 16 of them. Each step of the search takes one of two places without a branch:
// which way a key of a page falls is anybody's guess, and a wrong guess costs more than the comparison.
int CountBelowBytewise(const TDOVUDUPage& page, const KeyBound& low) {
    const int count = page.NumberOfKeys();
    if (count == 0) {
        return 0;
    }
    const std::size_t size = low.prefix.size();
    const Head bound = HeadOf(low.prefix.data(), size);
    const auto below = [&](int entry) {
        const Head key = HeadOf(page.GetKey(entry), size);
        return key.first < bound.first ||
               (key.first == bound.first && (low.inclusive ? key.last < bound.last : key.last <= bound.last));
    };
    // A page that has not been used for a while is not in the processor's cache: its first steps are asked for
    // while the last key is looked at.
    __builtin_prefetch(page.GetKey(count / 2));
    __builtin_prefetch(page.GetKey(count / 4));
    __builtin_prefetch(page.GetKey(count / 2 + count / 4));
    if (below(count - 1)) {
        return count;
    }
    // The keys before `base` are below the bound, and those from `base + left` on are not.
    int base = 0;
    for (int left = count - 1; left > 1;) {
        const int half = left / 2;
        base = below(base + half) ? base + half : base;
        left -= half;
    }
    return count > 1 && below(base) ? base + 1 : base;
}

}  // namespace

int LeafEntry::CountSequentialRecords(ReadDirection direction, int maximum) const {
    const int step = direction == ReadDirection::Backward ? -1 : 1;
    maximum = std::min(maximum, step < 0 ? entry + 1 : page->NumberOfKeys() - entry);
    int count = 1;
    while (count < maximum &&
           page->GetRecordNumber(entry + count * step) == std::int64_t{RecordNumber()} + count * step) {
        ++count;
    }
    return count;
}

Pinned<TDOVUDUPage> BTree::Load(std::int32_t number) const {
    Pinned<TDOVUDUPage> page = file_.GetPage(indexPos_, number);
    if (page->NumberOfKeys() == 0 || page->KeySize() != keys_.KeySize()) {
        file_.CorruptError();
    }
    return page;
}

Pinned<TDOVUDUPage> BTree::LoadRoot() const {
    const std::int32_t number = file_.GetRootPageNumber(indexPos_);
    if (number == 0) {
        return {};
    }
    Pinned<TDOVUDUPage> root = Load(number);
    if (root->Type() != PageType::Root && root->Type() != PageType::RootLeaf) {
        file_.CorruptError();
    }
    return root;
}

Pinned<TDOVUDUPage> BTree::LoadRootToRead() const {
    Pinned<TDOVUDUPage> root = LoadRoot();
    // A text index has no key for a record without words.
    if (!root && indexPos_ != kTextIndexPos && file_.TableHasRows()) {
        file_.CorruptError();
    }
    return root;
}

Pinned<TDOVUDUPage> BTree::LoadChild(const TDOVUDUPage& branch, int entry, int depth) const {
    if (depth >= kMaxDepth || branch.GetRecordNumber(entry) == branch.Number()) {
        file_.CorruptError();
    }
    return Load(branch.GetRecordNumber(entry));
}

void BTree::RequireEndOfLevel(const TDOVUDUPage& page, bool forward) const {
    Pinned<TDOVUDUPage> above = LoadRoot();
    for (int depth = 1; above && above->Number() != page.Number(); ++depth) {
        const int entry = forward ? above->NumberOfKeys() - 1 : 0;
        if (above->IsLeaf()) {
            file_.CorruptError();
        }
        if (above->GetRecordNumber(entry) == page.Number()) {
            return;
        }
        above = LoadChild(*above, entry, depth);
    }
    if (!above) {
        file_.CorruptError();
    }
}

int BTree::EntriesBelow(const TDOVUDUPage& page, const KeyBound& low) const {
    if (keys_.Bytewise() && low.prefix.size() >= sizeof(std::uint64_t) &&
        low.prefix.size() <= 2 * sizeof(std::uint64_t)) {
        return CountBelowBytewise(page, low);
    }
    // Keys that come in rising order, as the numbers of new rows do, go past the last: one comparison says so.
    const int count = page.NumberOfKeys();
    if (count > 0 && keys_.Below(page.GetKey(count - 1), low)) {
        return count;
    }
    int first = 0;
    for (int last = std::max(count - 1, 0); first < last;) {
        const int middle = (first + last) / 2;
        if (keys_.Below(page.GetKey(middle), low)) {
            first = middle + 1;
        } else {
            last = middle;
        }
    }
    return first;
}

LeafEntry BTree::Descend(const KeyBound& low, int* keysBelow) const {
    file_.RequireBuilt(indexPos_);
    LeafEntry at{LoadRoot()};
    for (int depth = 1; at; ++depth) {
        const int below = EntriesBelow(*at.page, low);
        at.entry = at.page->IsLeaf() ? below : std::max(below - 1, 0);
        if (keysBelow != nullptr) {
            *keysBelow = static_cast<int>(std::int64_t{*keysBelow} + at.page->GetPageKeyCount(at.entry));
        }
        if (at.page->IsLeaf()) {
            break;
        }
        at.page = LoadChild(*at.page, at.entry, depth);
    }
    return at;
}

void BTree::CrossToNeighbour(LeafEntry& at) const {
    const bool forward = at.entry >= 0;
    const std::int32_t number = forward ? at.page->RightNumber() : at.page->LeftNumber();
    if (number == 0) {
        RequireEndOfLevel(*at.page, forward);
        at = {};
        return;
    }
    Pinned<TDOVUDUPage> next = Load(number);
    // Since first keys must rise along the chain, a damaged chain cannot lead in a circle; and a neighbour links back,
    // so that none is passed over.
    const int order = keys_.Compare(next->GetKey(0), Whole(at.page->GetKey(0)));
    const std::int32_t back = forward ? next->LeftNumber() : next->RightNumber();
    if (!next->IsLeaf() || (forward ? order <= 0 : order >= 0) || back != at.page->Number()) {
        file_.CorruptError();
    }
    at.entry = forward ? 0 : next->NumberOfKeys() - 1;
    at.page = std::move(next);
}

LeafEntry BTree::Seek(const KeyBound& bound, ReadDirection direction) const {
    const bool backward = direction == ReadDirection::Backward;
    LeafEntry at = Descend(backward ? Beyond(bound) : bound);
    if (at && backward) {
        Step(at, direction);
    } else if (at && at.entry == at.page->NumberOfKeys()) {
        CrossToNeighbour(at);
    }
    return at;
}

std::int32_t BTree::FindRecord(const Byte* key) const {
    const LeafEntry at = Seek({Whole(key)}, ReadDirection::Backward);
    return at && keys_.Compare(at.Key(), Whole(key)) == 0 ? at.RecordNumber() : 0;
}

int BTree::CountBelow(const KeyBound& low) const {
    int count = 0;
    LeafEntry at = Descend(low, &count);
    while (at && !HasKeyStatistics()) {
        at.entry = -1;
        CrossToNeighbour(at);
        count += at ? at.page->NumberOfKeys() : 0;
    }
    return std::max(count, 0);
}

int BTree::Count(const KeyRange& range) const {
    if (HasKeyStatistics()) {
        return std::max(CountBelow(Beyond(range.high)) - CountBelow(range.low), 0);
    }
    int count = 0;
    ForEach(range, [&](const Byte*, std::int32_t) { ++count; });
    return count;
}

LeafEntry BTree::SeekNumber(int count) const {
    file_.RequireBuilt(indexPos_);
    if (count < 0) {
        return {};
    }
    LeafEntry at{LoadRoot()};
    for (int depth = 1; at && !at.page->IsLeaf(); ++depth) {
        int entry = 0;
        for (; HasKeyStatistics() && entry + 1 < at.page->NumberOfKeys(); ++entry) {
            const int lower = std::max(at.page->GetLowerKeyCount(entry), 0);
            if (count < lower) {
                break;
            }
            count -= lower;
        }
        at.page = LoadChild(*at.page, entry, depth);
    }
    while (at && count >= at.page->NumberOfKeys()) {
        count -= at.page->NumberOfKeys();
        CrossToNeighbour(at);
    }
    at.entry = count;
    return at;
}

}  // namespace dovudu
