#include <algorithm>
#include <utility>
#include <vector>

#include "engine/cursor/index/btree.h"

namespace dovudu {
namespace {

// The leaves whose record numbers are gathered before they are read.
constexpr std::size_t kLeavesAtOnce = 1024;
// The record numbers handed on at once, few enough to stay in the processor's cache until the visit has them.
constexpr std::size_t kRecordsAtOnce = 4096;

}  // namespace

// The branches just above the leaves are walked along their chain. The first key of the next leaf, which the branch
// holds, says whether a leaf lies wholly inside the range: all of its keys are below that one, and none is below the
// range once the first leaf is behind. Only the first leaf and the last are read through the cache and searched.
void BTree::ForEachRecord(const KeyRange& range, const RecordsVisit& visit) const {
    file_.RequireBuilt(indexPos_);
    std::vector<std::int32_t> records;
    // False once a key lies above the range.
    const auto takeEntries = [&](const TDOVUDUPage& leaf, int from) {
        for (int entry = from; entry < leaf.NumberOfKeys(); ++entry) {
            if (keys_.Above(leaf.GetKey(entry), range.high)) {
                return false;
            }
            const std::int32_t number = leaf.GetRecordNumber(entry);
            if (number < 1) [[unlikely]] {
                leaf.RaiseDamage();
            }
            records.push_back(number);
        }
        return true;
    };
    const auto finish = [&] {
        if (!records.empty()) {
            visit(records);
        }
    };

    Pinned<TDOVUDUPage> branch = LoadRootToRead();
    if (!branch) {
        return;
    }
    if (branch->IsLeaf()) {
        takeEntries(*branch, EntriesBelow(*branch, range.low));
        return finish();
    }
    int depth = 1;
    int entry = 0;
    for (;; ++depth) {
        entry = std::max(EntriesBelow(*branch, range.low) - 1, 0);
        Pinned<TDOVUDUPage> child = LoadChild(*branch, entry, depth);
        if (child->IsLeaf()) {
            if (!takeEntries(*child, EntriesBelow(*child, range.low))) {
                return finish();
            }
            break;
        }
        branch = std::move(child);
    }

    std::vector<std::int32_t> inside;
    TDOVUDUPage scratch(file_);
    const auto takeInside = [&] {
        std::ranges::sort(inside);
        file_.VisitBlocks(inside, [&](const TDOVUDUBuffer* cached, ConstByteSpan block) {
            if (cached != nullptr) {
                const auto& leaf = static_cast<const TDOVUDUPage&>(*cached);
                if (!leaf.IsLeaf() || leaf.NumberOfKeys() == 0 || leaf.KeySize() != keys_.KeySize()) {
                    file_.CorruptError();
                }
                takeEntries(leaf, 0);
            } else {
                scratch.ReadRecordNumbers(block, indexPos_, records);
            }
            if (records.size() >= kRecordsAtOnce) {
                finish();
                records.clear();
            }
        });
        inside.clear();
        finish();
        records.clear();
    };
    // The branch to the right, once the last entry of this one is reached.
    Pinned<TDOVUDUPage> right;
    const auto loadRight = [&] {
        if (!right && entry + 1 >= branch->NumberOfKeys() && branch->RightNumber() != 0) {
            right = Load(branch->RightNumber());
            // Since first keys must rise along the chain, a damaged chain cannot lead in a circle; and a neighbour
            // links back, so that none is passed over.
            if (right->IsLeaf() || keys_.Compare(right->GetKey(0), Whole(branch->GetKey(0))) <= 0 ||
                right->LeftNumber() != branch->Number()) {
                file_.CorruptError();
            }
        }
    };
    loadRight();
    for (;;) {
        if (++entry == branch->NumberOfKeys()) {
            if (!right) {
                break;
            }
            branch = std::exchange(right, {});
            entry = 0;
        }
        loadRight();
        const Byte* const after = entry + 1 < branch->NumberOfKeys() ? branch->GetKey(entry + 1)
                                  : right                            ? right->GetKey(0)
                                                                     : nullptr;
        if (after == nullptr || keys_.Above(after, range.high)) {
            if (after == nullptr) {
                RequireEndOfLevel(*branch, true);
            }
            takeInside();
            const Pinned<TDOVUDUPage> leaf = LoadChild(*branch, entry, depth);
            if (!leaf->IsLeaf()) {
                file_.CorruptError();
            }
            takeEntries(*leaf, 0);
            return finish();
        }
        inside.push_back(branch->GetRecordNumber(entry));
        if (inside.size() == kLeavesAtOnce) {
            takeInside();
        }
    }
    takeInside();
}

}  // namespace dovudu
