// A change descends to its leaf first, and each branch mends its entry for the child on the way back up.

#include <algorithm>
#include <cassert>
#include <thread>
#include <vector>

#include "engine/cursor/index/btree.h"

namespace dovudu {
namespace {

// The bytes that a page number, a record number or a key count takes in an entry that is being
// built. It must match the 32-bit values that are read and written there.
constexpr int kNumberSize = 4;

// Adds to the entries of the level above a page's first key, its number and the count of keys under it.
void AddUpperEntry(Bytes& entries, const TDOVUDUPage& page, int keySize) {
    // With keys of 10 bytes an entry takes 18: the key at 0, the page number at 10 and the count
    // at 14. The pointer into the entries is taken after the resize, which may move them.
    const std::size_t offset = entries.size();
    entries.resize(offset + keySize + 2 * kNumberSize);
    Byte* const numbers = std::copy_n(page.GetKey(0), keySize, &entries[offset]);
    WriteLE<std::int32_t>(numbers, page.Number());
    WriteLE<std::int32_t>(numbers + kNumberSize, page.GetTotalLowerKeyCount());
}

// For a child that has its entry already: the page number there stays, while the first key and the
// count are brought up to date after entries have moved between pages.
void DescribeChild(TDOVUDUPage& parent, int entry, const TDOVUDUPage& child) {
    parent.UpdateKey(entry, child.GetKey(0));
    parent.SetLowerKeyCount(entry, child.GetTotalLowerKeyCount());
}

void AddChild(TDOVUDUPage& parent, int entry, const TDOVUDUPage& child) {
    parent.InsertKey(entry, child.GetKey(0), child.Number(), child.GetTotalLowerKeyCount());
}

// Sorts in parts, each on a thread of its own, then merges them two at a time, each pair on a thread of its own. No two
// entries compare alike, so the order is the one that a single sort gives. A part is large enough to be worth a thread.
template <typename Before>
void SortInParts(std::vector<const Byte*>& entries, const Before& before) {
    constexpr std::size_t kLeastPart = std::size_t{1} << 15;
    constexpr unsigned kMostParts = 8;
    // The smallest of the three wins. 100,000 entries give 100,000 / 32,768 = 3 parts at most, and
    // fewer than 65,536 entries are sorted in one go.
    const std::size_t parts = std::min<std::size_t>(
        {std::max(std::thread::hardware_concurrency(), 1U), kMostParts, entries.size() / kLeastPart});
    if (parts < 2) {
        std::ranges::sort(entries, before);
        return;
    }
    std::vector<std::size_t> bounds;
    for (std::size_t part = 0; part <= parts; ++part) {
        // Neighbouring bounds enclose one part: 100,000 entries in 3 parts give 0, 33,333, 66,666
        // and 100,000.
        bounds.push_back(entries.size() * part / parts);
    }
    const auto at = [](std::vector<const Byte*>& list, std::size_t offset) {
        return list.begin() + static_cast<std::ptrdiff_t>(offset);
    };
    {
        // The threads join where this vector goes out of scope, so every part is sorted before the
        // merging starts. Each thread takes its own copy of `part`, which the loop goes on
        // changing.
        std::vector<std::jthread> sorting;
        for (std::size_t part = 0; part + 1 < bounds.size(); ++part) {
            sorting.emplace_back(
                [&, part] { std::sort(at(entries, bounds[part]), at(entries, bounds[part + 1]), before); });
        }
    }
    // A merge cannot write over its own input, so the two lists change roles after each round.
    std::vector<const Byte*> merged(entries.size());
    // Bounds 0, 33,333, 66,666 and 100,000 become 0, 66,666 and 100,000, and then 0 and 100,000:
    // one part is left, and the loop ends.
    while (bounds.size() > 2) {
        std::vector<std::size_t> next;
        {
            std::vector<std::jthread> merging;
            std::size_t part = 0;
            for (; part + 2 < bounds.size(); part += 2) {
                next.push_back(bounds[part]);
                merging.emplace_back([&, part] {
                    std::merge(at(entries, bounds[part]), at(entries, bounds[part + 1]), at(entries, bounds[part + 1]),
                               at(entries, bounds[part + 2]), at(merged, bounds[part]), before);
                });
            }
            // A part without a partner is copied as it is, or the swap would leave its entries
            // behind in the other list.
            if (part + 1 < bounds.size()) {
                next.push_back(bounds[part]);
                std::copy(at(entries, bounds[part]), at(entries, bounds[part + 1]), at(merged, bounds[part]));
            }
        }
        next.push_back(entries.size());
        entries.swap(merged);
        bounds = std::move(next);
    }
}

// The answer points into `entries`, which must stay alive and in place while it is used, and must
// hold a whole number of entries.
std::vector<const Byte*> SplitEntries(ConstByteSpan entries, std::size_t entrySize) {
    std::vector<const Byte*> each;
    each.reserve(entries.size() / entrySize);
    for (std::size_t offset = 0; offset < entries.size(); offset += entrySize) {
        each.push_back(&entries[offset]);
    }
    return each;
}

}  // namespace

void BTree::AddIndexKey(const Byte* key, std::int32_t recordNumber) {
    // The answer can be dropped, since only AddNew ever finds its key there and gives false.
    AddKey(Change::Add, key, recordNumber);
}

bool BTree::AddNewIndexKey(const Byte* key, std::int32_t recordNumber) {
    return AddKey(Change::AddNew, key, recordNumber);
}

bool BTree::AddKey(Change change, const Byte* key, std::int32_t recordNumber) {
    file_.RequireBuilt(indexPos_);
    if (file_.GetRootPageNumber(indexPos_) != 0) {
        return Apply(change, key, recordNumber);
    }
    // Pages that exist have their key size checked by Load. Here there is none yet, so the index
    // definition is checked before the first page is made.
    if (file_.GetIndexDefinition(indexPos_).keySize != keys_.KeySize()) {
        file_.CorruptError();
    }
    const Pinned<TDOVUDUPage> root = file_.GetNextFreePage(indexPos_, PageType::RootLeaf);
    root->InsertKey(0, key, recordNumber);
    file_.SetRootPageNumber(indexPos_, root->Number());
    return true;
}

void BTree::RemoveIndexKey(const Byte* key) {
    Apply(Change::Remove, key, 0);
}

bool BTree::Apply(Change change, const Byte* key, std::int32_t recordNumber) {
    file_.RequireBuilt(indexPos_);
    const Pinned<TDOVUDUPage> root = LoadRoot();
    // Only a removal can come here without a root, because AddKey makes the first page itself. The
    // key is then missing, which counts as damage.
    if (!root) {
        file_.CorruptError();
    }
    const int changedEntry = ApplyBelow(*root, 1, change, key, recordNumber);
    if (changedEntry == kUnchanged) {
        return false;
    }
    // Each branch mends its children on the way back up, but the root has no parent, so it is
    // split, replaced or dropped here.
    MendRoot(root, changedEntry);
    return true;
}

int BTree::ApplyBelow(TDOVUDUPage& page, int depth, Change change, const Byte* key, std::int32_t recordNumber) {
    // The bound is exclusive, so this counts the entries up to and including the key. Among 10, 20
    // and 30, both 20 and 25 give 2, and 5 gives 0.
    const int notAbove = EntriesBelow(page, {Whole(key), false});
    if (page.IsLeaf()) {
        if (change != Change::Remove) {
            // An equal key lies just before the place of the new one; no page has been changed yet.
            if (change == Change::AddNew && notAbove > 0 && keys_.Compare(page.GetKey(notAbove - 1), Whole(key)) == 0) {
                return kUnchanged;
            }
            page.InsertKey(notAbove, key, recordNumber);
            return notAbove;
        }
        // Nothing has been changed on the way down, so raising here leaves the index as it was.
        if (notAbove == 0 || keys_.Compare(page.GetKey(notAbove - 1), Whole(key)) != 0) {
            file_.CorruptError();
        }
        page.DeleteKey(notAbove - 1);
        return notAbove - 1;
    }

    // A key below every entry goes to the first child, and the entry's key is then lowered to
    // match on the way back.
    const int entry = std::max(notAbove - 1, 0);
    const Pinned<TDOVUDUPage> child = LoadChild(page, entry, depth);
    const int changedEntry = ApplyBelow(*child, depth + 1, change, key, recordNumber);
    if (changedEntry == kUnchanged) {
        return kUnchanged;
    }
    // This comes first, since an empty child has no first key to copy. A branch that loses its
    // last entry this way is dropped in turn by the level above, or by MendRoot.
    if (child->NumberOfKeys() == 0) {
        DropPage(page, entry, *child);
        return entry;
    }
    page.UpdateKey(entry, child->GetKey(0));
    const int difference = change == Change::Remove ? -1 : 1;
    // The sum is made in 64 bits, so that a damaged count at the edge of the range does not
    // overflow in the addition.
    page.SetLowerKeyCount(entry, static_cast<int>(std::int64_t{page.GetLowerKeyCount(entry)} + difference));
    // A removal too can overflow a compressed leaf: the next key may have shared more than the removed one stored.
    if (child->PageDataOverflowed()) {
        SplitPage(page, entry, *child, changedEntry);
    } else if (change == Change::Remove && !child->IsLeaf() && page.NumberOfKeys() > 1 &&
               child->NumberOfKeys() < child->GetMaximumKeys() / 2) {
        // The child pairs with its left neighbour, or with the right one when it is the first:
        // entry 3 gives the pair 2 and 3, entry 0 the pair 0 and 1. A parent with one entry has no
        // partner to offer.
        Rebalance(page, std::max(entry - 1, 0), depth);
    }
    return entry;
}

void BTree::MendRoot(Pinned<TDOVUDUPage> root, int changedEntry) {
    if (root->PageDataOverflowed()) {
        const Pinned<TDOVUDUPage> newRoot = file_.GetNextFreePage(indexPos_, PageType::Root);
        // The mark goes before the split, because SplitPage gives the new right page the type of
        // the old one. The new root needs its entry 0 by then too, which the split rewrites.
        root->SetRoot(false);
        AddChild(*newRoot, 0, *root);
        file_.SetRootPageNumber(indexPos_, newRoot->Number());
        SplitPage(*newRoot, 0, *root, changedEntry);
        return;
    }
    // A branch root with one child only adds a level, so the child takes its place. The loop goes
    // on because that child may be a branch with a single entry as well.
    while (!root->IsLeaf() && root->NumberOfKeys() == 1) {
        Pinned<TDOVUDUPage> child = LoadChild(*root, 0, 1);
        child->SetRoot(true);
        file_.SetRootPageNumber(indexPos_, child->Number());
        file_.SetNextFreePage(*root);
        root = std::move(child);
    }
    // An index without keys has no root page, so the next AddKey starts with a fresh one.
    if (root->NumberOfKeys() == 0) {
        file_.SetRootPageNumber(indexPos_, 0);
        file_.SetNextFreePage(*root);
    }
}

void BTree::SplitPage(TDOVUDUPage& parent, int entry, TDOVUDUPage& page, int changedEntry) {
    const Pinned<TDOVUDUPage> right = file_.GetNextFreePage(indexPos_, page.Type());
    LinkAfter(page, *right);

    // Where only two entries fit, the side that is growing must get the free place, or falling keys would add a level
    // with every split.
    const int count = page.NumberOfKeys();
    // The number is how many entries the left page keeps. 7 entries split into 4 and 3. 3 entries
    // split into 1 and 2 when the first one changed, and into 2 and 1 otherwise.
    page.ShareWith(*right, count == 3 && changedEntry == 0 ? 1 : count - count / 2);
    // Halves of one count may differ in compressed size.
    const int shift = page.PageDataOverflowed() ? -1 : 1;
    // One entry at a time moves out of the half that is too full, until it fits. Whether the other
    // half still fits is checked below.
    for (const TDOVUDUPage& fuller = shift < 0 ? page : *right; fuller.PageDataOverflowed();) {
        page.ShareWith(*right, page.NumberOfKeys() + shift);
    }
    if (page.PageDataOverflowed() || right->PageDataOverflowed() || page.NumberOfKeys() == 0 ||
        right->NumberOfKeys() == 0) {
        file_.CorruptError();
    }
    // The old entry still counts the keys that moved away, so it is rewritten before the right
    // page gets its own. The parent may overflow from this, which the level above it, or MendRoot,
    // then handles.
    DescribeChild(parent, entry, page);
    AddChild(parent, entry + 1, *right);
}

// Merges two neighbouring branches when they fit in one, and else shares their entries evenly.
void BTree::Rebalance(TDOVUDUPage& parent, int leftEntry, int depth) {
    const Pinned<TDOVUDUPage> left = LoadChild(parent, leftEntry, depth);
    const Pinned<TDOVUDUPage> right = LoadChild(parent, leftEntry + 1, depth);
    if (left->IsLeaf() || right->IsLeaf()) {
        file_.CorruptError();
    }
    const int total = left->NumberOfKeys() + right->NumberOfKeys();
    // A merge must leave room for at least one more entry. With a maximum of 10, branches of 4 and
    // 5 become one of 9, while 4 and 6 are shared as 5 and 5.
    if (total < left->GetMaximumKeys()) {
        left->ShareWith(*right, total);
        // Only after the left page has taken all the entries. The parent loses an entry here, so
        // it may fall under half full itself, and the level above looks at that next.
        DropPage(parent, leftEntry + 1, *right);
    } else {
        left->ShareWith(*right, total - total / 2);
        DescribeChild(parent, leftEntry + 1, *right);
    }
    DescribeChild(parent, leftEntry, *left);
}

// Joins the two neighbours to each other, then frees the page and removes its entry. The links are
// read from the page itself, so it is freed only after both neighbours are mended.
void BTree::DropPage(TDOVUDUPage& parent, int entry, TDOVUDUPage& page) {
    if (page.LeftNumber() != 0) {
        Load(page.LeftNumber())->SetRightNumber(page.RightNumber());
    }
    if (page.RightNumber() != 0) {
        Load(page.RightNumber())->SetLeftNumber(page.LeftNumber());
    }
    file_.SetNextFreePage(page);
    parent.DeleteKey(entry);
}

// The left page's own right link changes last, since the steps before it still need the old
// neighbour. Putting 9 between 5 and 8 sets the left of 8 to 9, the links of 9 to 5 and 8, and
// then the right of 5 to 9.
void BTree::LinkAfter(TDOVUDUPage& left, TDOVUDUPage& page) {
    if (left.RightNumber() != 0) {
        Load(left.RightNumber())->SetLeftNumber(page.Number());
    }
    page.SetLeftNumber(left.Number());
    page.SetRightNumber(left.RightNumber());
    left.SetRightNumber(page.Number());
}

bool BTree::Build(ConstByteSpan entries) {
    assert(file_.GetRootPageNumber(indexPos_) == 0);
    std::vector<const Byte*> sorted = SplitEntries(entries, keys_.KeySize() + kNumberSize);
    const auto before = [this](const Byte* first, const Byte* second) {
        return keys_.Compare(first, Whole(second)) < 0;
    };
    const auto rising = [&] { return std::ranges::adjacent_find(sorted, std::not_fn(before)) == sorted.end(); };
    // Looks for a key that is not below the next one. Entries that come in order skip the sort.
    // After a sort only equal keys can fail, and they are found before any page is made.
    if (!rising()) {
        SortInParts(sorted, before);
        if (!rising()) {
            return false;
        }
    }
    // BuildBranches needs at least one entry to find a root, so an index without keys stops here
    // and keeps no root.
    if (sorted.empty()) {
        return true;
    }

    BuildBranches(BuildLevel(sorted, PageType::Leaf));
    return true;
}

bool BTree::BuildInOrder(const std::function<ConstByteSpan()>& nextPart) {
    assert(file_.GetRootPageNumber(indexPos_) == 0);
    const int keySize = keys_.KeySize();
    const std::size_t entrySize = keySize + kNumberSize;
    Bytes leaves;
    Pinned<TDOVUDUPage> page;
    const auto describe = [&] { AddUpperEntry(leaves, *page, keySize); };
    // A copy, so that the first key of a part can be compared with the last key of the part
    // before, whose bytes may be gone by then.
    Bytes last;
    for (ConstByteSpan part = nextPart(); !part.empty(); part = nextPart()) {
        for (std::size_t offset = 0; offset < part.size(); offset += entrySize) {
            const Byte* entry = &part[offset];
            if (!last.empty() && keys_.Compare(last.data(), Whole(entry)) >= 0) {
                return false;
            }
            last.assign(entry, entry + keySize);
            const std::int32_t number = ReadLE<std::int32_t>(entry + keySize);
            if (!page) {
                page = file_.GetNextFreePage(indexPos_, PageType::Leaf);
            }
            page->InsertKey(page->NumberOfKeys(), entry, number, 1);
            // Whether a key fits shows only once it is in. One too many is taken out again and
            // starts the next leaf. The full leaf is described after that, or its count would
            // include the key that moved on.
            if (page->PageDataOverflowed()) {
                page->DeleteKey(page->NumberOfKeys() - 1);
                describe();
                const Pinned<TDOVUDUPage> next = file_.GetNextFreePage(indexPos_, PageType::Leaf);
                LinkAfter(*page, *next);
                page = next;
                page->InsertKey(0, entry, number, 1);
            }
        }
    }
    // The last leaf never overflowed, so it has not been described yet. Without any entries there
    // is no page, and the index stays without a root.
    if (page) {
        describe();
        BuildBranches(std::move(leaves));
    }
    return true;
}

void BTree::BuildBranches(Bytes level) {
    const std::size_t branchEntrySize = keys_.KeySize() + 2 * kNumberSize;
    // A single entry means that the level below is one page, which becomes the root. If a branch
    // holds 100 entries, 1,000 leaves give 10 branches and then 1. A lone leaf skips the loop and
    // is the root itself.
    while (level.size() > branchEntrySize) {
        // The split entries point into the old level, which is replaced only when BuildLevel has
        // returned.
        level = BuildLevel(SplitEntries(level, branchEntrySize), PageType::Internal);
    }
    const std::int32_t root = ReadLE<std::int32_t>(&level[keys_.KeySize()]);
    Load(root)->SetRoot(true);
    file_.SetRootPageNumber(indexPos_, root);
}

Bytes BTree::BuildLevel(std::span<const Byte* const> entries, PageType type) {
    const int keySize = keys_.KeySize();
    Bytes upperEntries;
    for (Pinned<TDOVUDUPage> previous; !entries.empty();) {
        const Pinned<TDOVUDUPage> page = file_.GetNextFreePage(indexPos_, type);
        for (; !entries.empty(); entries = entries.subspan(1)) {
            const Byte* entry = entries.front();
            // A leaf's entry ends with its record number and stands for one key. A branch's entry
            // carries the count of the keys below it as well.
            page->InsertKey(page->NumberOfKeys(), entry, ReadLE<std::int32_t>(entry + keySize),
                            page->IsLeaf() ? 1 : ReadLE<std::int32_t>(entry + keySize + kNumberSize));
            // Leaving before the span moves on keeps the entry that did not fit at the front,
            // where the next page takes it first.
            if (page->PageDataOverflowed()) {
                page->DeleteKey(page->NumberOfKeys() - 1);
                break;
            }
        }
        if (previous) {
            LinkAfter(*previous, *page);
        }
        previous = page;

        AddUpperEntry(upperEntries, *page, keySize);
    }
    return upperEntries;
}

void BTree::Clear() {
    std::vector<std::int32_t> numbers;
    // The numbers are gathered before anything is freed, because the walk still has to read the
    // branches to find their children.
    VisitPages([&](const TDOVUDUPage& page) { numbers.push_back(page.Number()); });
    file_.SetRootPageNumber(indexPos_, 0);
    // The last freed is the first to be used again.
    std::ranges::sort(numbers, std::greater{});
    for (const std::int32_t number : numbers) {
        file_.SetNextFreePage(*Load(number));
    }
}

}  // namespace dovudu
