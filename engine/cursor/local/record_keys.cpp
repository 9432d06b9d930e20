// A record's keys in all the indexes of its table, but for those deferred.

#include "engine/cursor/local_cursor.h"
#include "engine/cursor/text/text_index.h"

namespace dovudu {

// The pointer returned is into `key` and is good until that buffer is built again. Code that needs
// two keys at once therefore uses both oldKey_ and newKey_.
const Byte* TDOVUDULocalCursor::BuildKey(int indexPos, const Byte* record, Bytes& key) const {
    key.resize(layouts_[indexPos].KeySize());
    layouts_[indexPos].BuildKey(record, key.data());
    return key.data();
}

void TDOVUDULocalCursor::RaiseKeyViolationError(int indexPos) const {
    Raise(DOVUDU_KEYVIOL, {.indexName = ProperIndexName(GetIndexDefinition(indexPos))});
}

// An empty oldRecord stands for a new record. The check only looks things up and changes no index.
void TDOVUDULocalCursor::CheckForKeyViolation(ConstByteSpan record, ConstByteSpan oldRecord) {
    for (int pos = kPrimaryIndexPos; pos <= IndexCount(); ++pos) {
        // A record whose key fields stay as they were cannot collide with another through them.
        if (!layouts_[pos].Unique() || IndexFile().IsDeferred(pos) ||
            (!oldRecord.empty() && layouts_[pos].SameKeyFields(oldRecord.data(), record.data()))) {
            continue;
        }
        BuildKey(pos, record.data(), newKey_);
        // Fields may differ while their keys still compare equal, as with a change of case in an
        // index that ignores it. The entry found would then be the record's own, so it is no
        // violation.
        const bool kept =
            !oldRecord.empty() && layouts_[pos].Compare(BuildKey(pos, oldRecord.data(), oldKey_), newKey_) == 0;
        if (!kept && Tree(pos).FindRecord(newKey_.data()) != 0) {
            RaiseKeyViolationError(pos);
        }
    }
}

// Positions below firstPos are left out, but the text index is handled whatever firstPos is.
void TDOVUDULocalCursor::AddIndexKeys(ConstByteSpan record, std::int32_t number, int firstPos) {
    for (int pos = firstPos; pos <= IndexCount(); ++pos) {
        if (!IndexFile().IsDeferred(pos)) {
            Tree(pos).AddIndexKey(BuildKey(pos, record.data(), newKey_), number);
        }
    }
    if (HasTextIndex() && !IndexFile().IsDeferred(kTextIndexPos)) {
        TextIndex(*this, IndexFile()).AddTextIndexes(record, number);
    }
}

void TDOVUDULocalCursor::UpdateIndexKeys(ConstByteSpan newRecord, ConstByteSpan oldRecord, std::int32_t number) {
    // A change mostly leaves the fields of all but a few of the indexes alone, whose keys are then not built at all;
    // nor are the fields of a deferred index compared.
    for (int pos = kPrimaryIndexPos; pos <= IndexCount(); ++pos) {
        if (IndexFile().IsDeferred(pos) || layouts_[pos].SameKeyFields(oldRecord.data(), newRecord.data())) {
            continue;
        }
        BuildKey(pos, oldRecord.data(), oldKey_);
        BuildKey(pos, newRecord.data(), newKey_);
        // The bytes are compared here, not the sort order, so a key that sorts the same but is
        // spelled otherwise is still rewritten.
        if (oldKey_ != newKey_) {
            // The old key leaves first, so that a new key which sorts equal to it does not meet it
            // in the tree.
            Tree(pos).RemoveIndexKey(oldKey_.data());
            Tree(pos).AddIndexKey(newKey_.data(), number);
        }
    }
    if (HasTextIndex() && !IndexFile().IsDeferred(kTextIndexPos)) {
        TextIndex words(*this, IndexFile());
        words.ModifyTextIndexes(words.TextsOf(oldRecord), newRecord, number);
    }
}

void TDOVUDULocalCursor::RemoveIndexKeys(ConstByteSpan record, std::int32_t number, bool mayBeMissing) {
    for (int pos = kPrimaryIndexPos; pos <= IndexCount(); ++pos) {
        if (IndexFile().IsDeferred(pos)) {
            continue;
        }
        const Byte* key = BuildKey(pos, record.data(), oldKey_);
        // When the entry may be missing, it is removed only if the key leads to this very record.
        // An entry that another record holds under the same key stays.
        if (!mayBeMissing || Tree(pos).FindRecord(key) == number) {
            Tree(pos).RemoveIndexKey(key);
        }
    }
    if (HasTextIndex() && !IndexFile().IsDeferred(kTextIndexPos)) {
        TextIndex(*this, IndexFile()).RemoveTextIndexes(record);
    }
}

// `records` are all those of the table, in the order of their numbers.
void TDOVUDULocalCursor::BuildIndex(int indexPos, ConstByteSpan records) {
    const KeyLayout& keys = layouts_[indexPos];
    const std::size_t count = records.size() / PhysicalRecordSize();
    // An entry is the key followed by the record number in 4 bytes. With keys of 12 bytes, entries
    // are 16 long, and record 3 has its key at 32 and its number at 44.
    const std::size_t entrySize = keys.KeySize() + sizeof(std::int32_t);
    Bytes entries(count * entrySize);
    for (std::size_t i = 0; i < count; ++i) {
        keys.BuildKey(&records[i * PhysicalRecordSize()], &entries[i * entrySize]);
        // The number comes from the position in `records`, counted from 1, so a record left out of
        // the span would shift all those after it.
        WriteLE<std::int32_t>(&entries[i * entrySize + keys.KeySize()], static_cast<std::int32_t>(i + 1));
    }
    // Build answers false when the entries cannot stand in the index, which is reported as a key
    // violation.
    if (!Tree(indexPos).Build(entries)) {
        RaiseKeyViolationError(indexPos);
    }
}

}  // namespace dovudu
