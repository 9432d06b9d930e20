// The BLOB values of stored records: reading one, and carrying a record's values through its write.

#include <algorithm>

#include "engine/cursor/local_cursor.h"
#include "engine/cursor/records/blob_chain.h"
#include "engine/cursor/records/field_access.h"

namespace dovudu {
namespace {

void CopyBlobField(const TDOVUDUFieldDefinition& field, const Byte* from, Byte* to) {
    std::copy_n(from + field.offset, 1 + kBlobReferenceSize, to + field.offset);
}

}  // namespace

Bytes TDOVUDULocalCursor::ReadBlob(const TDOVUDUFieldDefinition& field, ConstByteSpan record) {
    return Read([&] {
        TDOVUDUTableManager& table = Table();
        if (std::optional<Bytes> value = ReadBlobChain(table, field, GetBlobReference(field, record.data()))) {
            return std::move(*value);
        }
        // The record has been written since the caller read it: take the value that it has now.
        table.ReadLockTable();
        const std::int32_t number = GetRecordNo(record.data());
        if (number < 1 || number > table.Data().BlocksUsed()) {
            Raise(DOVUDU_KEYORRECDELETED);
        }
        const Pinned<TDOVUDURecord> now = table.Data().GetRecord(number);
        if (GetRecordStatus(now->Data()) == RecordStatus::Deleted ||
            GetRecordID(now->Data()) != GetRecordID(record.data())) {
            Raise(DOVUDU_KEYORRECDELETED);
        }
        std::optional<Bytes> value = ReadBlobChain(table, field, GetBlobReference(field, now->Data()));
        if (!value) {
            Raise(DOVUDU_MEMOCORRUPT);
        }
        return std::move(*value);
    });
}

// Leaves each BLOB field of image_ as one of three: the handle of a value to write, NULL, or just as it is stored.
// The record hash does not cover BLOBs, so a value that this edit did not touch must stay as others may have left it.
// Both pointers are null for a new record.
void TDOVUDULocalCursor::ResolveBlobFields(const Byte* stored, const Byte* asRead) {
    if (!Table().HasBlobs()) {
        return;
    }
    for (const TDOVUDUFieldDefinition& field : PhysicalFields()) {
        if (!field.IsBlob()) {
            continue;
        }
        const TDOVUDUBlobBuffer* open = FindBlobBuffer(field, image_);
        const bool hasValue = HasValue(field, image_.data());
        if (hasValue && open == nullptr && GetBlobReference(field, image_.data()).block < 0) {
            Raise(DOVUDU_INVALIDBLOBHANDLE);
        }
        const bool changed =
            stored == nullptr || (open != nullptr && open->isDirty) || (!hasValue && HasValue(field, asRead));
        if (!changed) {
            CopyBlobField(field, stored, image_.data());
        } else if (!hasValue || open == nullptr || open->value.empty()) {
            image_[field.offset] = 0;
            PutBlobReference(field, image_.data(), {});
        }
    }
}

// Writes the changed values of image_ into the chains of the slot that holds `stored`, and refers image_ to them. The
// chain of a row that is stored is written over where it lies (TDOVUDUTableManager::RewritesStoredBlob); a slot
// taken again after its row was deleted holds no row that names it.
void TDOVUDULocalCursor::WriteBlobFields(const Byte* stored) {
    if (!Table().HasBlobs()) {
        return;
    }
    const bool rowStored = GetRecordStatus(stored) != RecordStatus::Deleted;
    for (const TDOVUDUFieldDefinition& field : PhysicalFields()) {
        if (!field.IsBlob()) {
            continue;
        }
        BlobReference reference = GetBlobReference(field, stored);
        const TDOVUDUBlobBuffer* open = FindBlobBuffer(field, image_);
        const bool emptied = open == nullptr && !HasValue(field, image_.data()) && HasValue(field, stored);
        if (open == nullptr && !emptied) {
            PutBlobReference(field, image_.data(), reference);
            continue;
        }
        if (rowStored && reference.block != 0) {
            Table().RewritesStoredBlob();
        }
        reference =
            WriteBlobChain(Table(), field, reference.block, open ? ConstByteSpan(open->value) : ConstByteSpan());
        PutBlobReference(field, image_.data(), reference);
    }
}

// After a write the caller's own values stay open, now unchanged, and its other fields refer to what is stored.
void TDOVUDULocalCursor::ReturnBlobFields(ByteSpan record) {
    if (!Table().HasBlobs()) {
        return;
    }
    for (const TDOVUDUFieldDefinition& field : PhysicalFields()) {
        TDOVUDUBlobBuffer* open = FindBlobBuffer(field, record);
        if (open != nullptr && !open->engineAllocated) {
            open->isDirty = false;
            open->stored = GetBlobReference(field, image_.data());
        } else if (field.IsBlob()) {
            CopyBlobField(field, image_.data(), record.data());
        }
    }
    FreeAllBlobs(false);
}

void TDOVUDULocalCursor::EmptyBlobFields(TDOVUDURecord& slot) {
    for (const TDOVUDUFieldDefinition& field : PhysicalFields()) {
        if (field.IsBlob() && HasValue(field, slot.Data())) {
            const std::int32_t firstBlock = GetBlobReference(field, slot.Data()).block;
            if (firstBlock != 0) {
                Table().RewritesStoredBlob();
            }
            PutBlobReference(field, slot.Edit(), WriteBlobChain(Table(), field, firstBlock, {}));
            slot.Edit()[field.offset] = 0;
        }
    }
}

}  // namespace dovudu
