#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/cursor/index/index_file.h"
#include "engine/cursor/index/key_layout.h"

namespace dovudu {

// One key of an index, or none. It holds its page, and is good until the table changes.
struct LeafEntry {
    Pinned<TDOVUDUPage> page;
    int entry = 0;

    explicit operator bool() const { return static_cast<bool>(page); }
    const Byte* Key() const { return page->GetKey(entry); }
    // Records are numbered from 1: a key that names none is the index file's damage, which raises.
    std::int32_t RecordNumber() const {
        const std::int32_t number = page->GetRecordNumber(entry);
        if (number < 1) [[unlikely]] {
            page->RaiseDamage();
        }
        return number;
    }
    // How many entries of the page, from this one on and at most `maximum`, name records that lie next to each other.
    int CountSequentialRecords(ReadDirection direction, int maximum) const;
};

// The pages of one kind, the bytes that their entries take, and the bytes left.
struct PageSpace {
    int pages = 0;
    std::int64_t used = 0;
    std::int64_t free = 0;
};

struct IndexSpaceStats {
    PageSpace internal;
    PageSpace external;
    int keyCount = 0;
};

// The tree of one index: a light view of the index file, made where it is needed.
//
// 1. No page is empty or overflows, all leaves lie at one depth, and an index without keys has no root.
// 2. No two keys are equal, and each level is chained in key order in both directions.
// 3. A branch entry holds its child's first key and, with key statistics, the number of keys below that child.
// 4. A branch is merged or refilled when it falls under half full; a leaf goes only when it is empty.
// 5. An index that is deferred (TDOVUDUIndexFile::IsDeferred) is neither read nor changed: either raises. Only Clear
//    and Build work on it.
//
// Pages are not trusted: what breaks these rules raises DOVUDU_INDEXCORRUPT. Reading may throw TableChanged, so read
// inside a cursor's Read(). Write only under the table's write lock, or exclusively.
class BTree {
public:
    BTree(TDOVUDUIndexFile& file, int indexPos, const KeyLayout& keys)
        : file_(file), indexPos_(indexPos), keys_(keys) {}

    const KeyLayout& Keys() const { return keys_; }

    // Forward, the first key that is not below the bound; backward, the last that is not above it.
    LeafEntry Seek(const KeyBound& bound, ReadDirection direction = ReadDirection::Forward) const;
    // To the neighbouring key; to none past either end.
    void Step(LeafEntry& at, ReadDirection direction = ReadDirection::Forward) const {
        at.entry += direction == ReadDirection::Backward ? -1 : 1;
        if (at.entry < 0 || at.entry == at.page->NumberOfKeys()) {
            CrossToNeighbour(at);
        }
    }
    // Calls visit(key, recordNumber) for each key of the range, in order.
    template <typename Visit>
    void ForEach(const KeyRange& range, Visit visit) const {
        for (LeafEntry at = Seek(range.low); at && !keys_.Above(at.Key(), range.high); Step(at)) {
            visit(at.Key(), at.RecordNumber());
        }
    }
    // Calls visit(recordNumbers) for the keys of the range, in no particular order. The leaves that lie wholly inside
    // it give their record numbers without their keys being expanded or the leaves being cached.
    using RecordsVisit = std::function<void(std::span<const std::int32_t> recordNumbers)>;
    void ForEachRecord(const KeyRange& range, const RecordsVisit& visit) const;
    // The record that a whole key names; 0 when the index lacks the key.
    std::int32_t FindRecord(const Byte* key) const;

    // These take one descent, but a walk over the leaves in an index without key statistics.
    int CountBelow(const KeyBound& low) const;
    int Count(const KeyRange& range) const;
    // The key that has `count` keys before it.
    LeafEntry SeekNumber(int count) const;

    // The caller has made sure that the key is new.
    void AddIndexKey(const Byte* key, std::int32_t recordNumber);
    // As AddIndexKey, in the one descent, for a key that may be there already: false, with nothing changed, when it is.
    bool AddNewIndexKey(const Byte* key, std::int32_t recordNumber);
    // Raises DOVUDU_INDEXCORRUPT, and changes nothing, when the index lacks the key.
    void RemoveIndexKey(const Byte* key);
    // Fills an empty index with full pages. `entries` are keys, each followed by its 4-byte record number, in any
    // order. False, with nothing added, when two keys are equal.
    bool Build(ConstByteSpan entries);
    // As Build, from entries that come in parts, each in rising order and above the part before, until a part is
    // empty, so that they need not all be held at once. False when a key is not above the one before: the index is
    // then left half made, for the caller to fail the write.
    bool BuildInOrder(const std::function<ConstByteSpan()>& nextPart);
    // Frees every page.
    void Clear();

    // Whether the rules above hold, and the tree has that many keys, naming records from 1 to `recordsUsed`.
    // A negative count is not compared.
    bool Verify(int keyCount, std::int32_t recordsUsed) const;
    // Every page as text, depth first; empty for an index without keys.
    std::string DumpIndex() const;
    IndexSpaceStats GetIndexSpaceStats() const;

private:
    // AddNew refuses a key that the index has.
    enum class Change { Add, AddNew, Remove };
    struct Verification;

    static constexpr int kMaxDepth = 64;
    // What ApplyBelow answers when an AddNew found its key there already.
    static constexpr int kUnchanged = -1;

    Pinned<TDOVUDUPage> Load(std::int32_t number) const;
    // Null for an index without keys.
    Pinned<TDOVUDUPage> LoadRoot() const;
    // The same for a read of the keys, which a table that counts rows and whose index has no page would answer short.
    Pinned<TDOVUDUPage> LoadRootToRead() const;
    Pinned<TDOVUDUPage> LoadChild(const TDOVUDUPage& branch, int entry, int depth) const;
    // Raises unless the page, whose neighbour that way is none, is the last of its level forward or the first backward,
    // as the branches above it say: a link of 0 where a page must be would end a walk short. Only the branches on the
    // way are read, and they stay in the cache.
    void RequireEndOfLevel(const TDOVUDUPage& page, bool forward) const;
    bool HasKeyStatistics() const { return !file_.GetIndexDefinition(indexPos_).noKeyStatistics; }
    ConstByteSpan Whole(const Byte* key) const { return {key, static_cast<std::size_t>(keys_.KeySize())}; }

    int EntriesBelow(const TDOVUDUPage& page, const KeyBound& low) const;
    // The place of the first key that is not below the bound, which may be one past its leaf's last entry.
    LeafEntry Descend(const KeyBound& low, int* keysBelow = nullptr) const;
    void CrossToNeighbour(LeafEntry& at) const;

    // False when nothing was changed: an AddNew whose key is there.
    bool AddKey(Change change, const Byte* key, std::int32_t recordNumber);
    bool Apply(Change change, const Byte* key, std::int32_t recordNumber);
    // Answers the entry of `page` under which the change took place, or kUnchanged.
    int ApplyBelow(TDOVUDUPage& page, int depth, Change change, const Byte* key, std::int32_t recordNumber);
    void MendRoot(Pinned<TDOVUDUPage> root, int changedEntry);
    void SplitPage(TDOVUDUPage& parent, int entry, TDOVUDUPage& page, int changedEntry);
    void Rebalance(TDOVUDUPage& parent, int leftEntry, int depth);
    void DropPage(TDOVUDUPage& parent, int entry, TDOVUDUPage& page);
    void LinkAfter(TDOVUDUPage& left, TDOVUDUPage& page);
    // Makes the pages of one level from their entries, and answers the entries of the level above.
    Bytes BuildLevel(std::span<const Byte* const> entries, PageType type);
    // Makes the levels above the leaves from the leaves' entries, and marks the root.
    void BuildBranches(Bytes level);

    // Calls `visit` for each page, before its children.
    void VisitPages(const std::function<void(const TDOVUDUPage&)>& visit) const;
    // Answers the keys below the page.
    int VerifyNextIndexPage(const TDOVUDUPage& page, int depth, Verification& state) const;

    TDOVUDUIndexFile& file_;
    int indexPos_;
    const KeyLayout& keys_;
};

}  // namespace dovudu
