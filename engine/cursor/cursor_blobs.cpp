// The BLOB values that a cursor holds open.

#include <algorithm>

#include "engine/cursor/cursor.h"
#include "engine/cursor/records/field_access.h"

namespace dovudu {
namespace {

// An open value puts its handle, negated, where the stored block number was, so the sign tells the
// two apart. Handle 3 is written as block -3 and comes back as 3; stored block 120 comes back as
// -120, which is no handle. Other field types give 0. Widening to 64 bits first keeps the negation
// from overflowing.
std::int64_t HandleIn(const TDOVUDUFieldDefinition& field, ConstByteSpan record) {
    return field.IsBlob() ? -std::int64_t{GetBlobReference(field, record.data()).block} : 0;
}

// The byte at the field's offset says whether there is a value, so a BLOB changed to empty becomes
// NULL.
void MarkChanged(TDOVUDUBlobBuffer& blob, const TDOVUDUFieldDefinition& field, ByteSpan record) {
    blob.isDirty = true;
    record[field.offset] = blob.value.empty() ? 0 : 1;
}

}  // namespace

TDOVUDUBlobBuffer* TDOVUDUCursor::FindBlobBuffer(const TDOVUDUFieldDefinition& field, ConstByteSpan record) const {
    return blobBuffers_.FindObject(HandleIn(field, record));
}

TDOVUDUBlobBuffer& TDOVUDUCursor::RequireBlobBuffer(const TDOVUDUFieldDefinition& field, ConstByteSpan record) const {
    TDOVUDUBlobBuffer* const blob = FindBlobBuffer(field, record);
    if (blob == nullptr) {
        Raise(DOVUDU_INVALIDBLOBHANDLE);
    }
    return *blob;
}

Bytes TDOVUDUCursor::GetBlobValue(const TDOVUDUFieldDefinition& field, ConstByteSpan record) {
    if (!field.IsBlob()) {
        Raise(DOVUDU_NOTABLOB, {.fieldName = field.fieldName});
    }
    // Comes before the lookup, so a field made NULL reads as empty even while its value is open.
    if (!HasValue(field, record.data())) {
        return {};
    }
    if (const TDOVUDUBlobBuffer* blob = FindBlobBuffer(field, record)) {
        return blob->value;
    }
    // A positive handle without a buffer is no longer open; its negative block must not reach
    // ReadBlob as a place in storage.
    if (HandleIn(field, record) > 0) {
        Raise(DOVUDU_INVALIDBLOBOFFSET);
    }
    if (field.expressionField) {
        const std::string value = EvaluateExpressionField(field, record).bytes;
        return {value.begin(), value.end()};
    }
    return ReadBlob(field, record);
}

TDOVUDUBlobBuffer& TDOVUDUCursor::OpenBlobBuffer(const TDOVUDUFieldDefinition& field, ByteSpan record, BlobMode mode,
                                                 bool system) {
    if (TDOVUDUBlobBuffer* const open = FindBlobBuffer(field, record)) {
        // Takes over the engine's use instead of adding one: a count of 1 stays 1, so the caller's
        // single FreeBlob releases the value, and FreeAllBlobs without force now leaves it alone.
        if (mode == BlobMode::Write && open->engineAllocated && !system) {
            open->engineAllocated = false;
        } else {
            ++open->useCount;
        }
        // Read rises to Write, but Write never falls back, and a Copy stays a Copy.
        if (mode == BlobMode::Write && open->openMode == BlobMode::Read) {
            open->openMode = mode;
        }
        if (!HasValue(field, record.data())) {
            open->value.clear();  // The field was made NULL while its value was open.
        }
        return *open;
    }
    if (blobBuffers_.Full()) {
        Raise(DOVUDU_OPENBLOBLIMIT);
    }
    auto blob = std::make_unique<TDOVUDUBlobBuffer>(TDOVUDUBlobBuffer{
        .value = GetBlobValue(field, record), .openMode = mode, .useCount = 1, .engineAllocated = system});
    TDOVUDUBlobBuffer& opened = *blob;
    opened.stored = GetBlobReference(field, record.data());
    // A NULL field can still hold a freed handle, since GetBlobValue returns before checking it;
    // block -3 is then kept as 0.
    opened.stored.block = std::max(opened.stored.block, 0);
    PutBlobReference(field, record.data(), {-blobBuffers_.AddObject(std::move(blob)), opened.stored.signature});
    record[field.offset] = opened.value.empty() ? 0 : 1;
    return opened;
}

// The buffer must exist, as the removed object is used at once. Puts back the reference saved at
// opening and discards the value, but leaves the NULL byte as the last change set it.
void TDOVUDUCursor::ReleaseBlobBuffer(const TDOVUDUFieldDefinition& field, ByteSpan record) {
    PutBlobReference(field, record.data(), blobBuffers_.RemoveObject(HandleIn(field, record))->stored);
}

int TDOVUDUCursor::OpenBlob(int field, ByteSpan record, BlobMode mode, FieldScope scope, bool systemBlob) {
    return static_cast<int>(OpenBlobBuffer(GetFieldDefinition(field, scope), record, mode, systemBlob).value.size());
}

void TDOVUDUCursor::FreeBlob(int field, ByteSpan record, FieldScope scope) {
    const TDOVUDUFieldDefinition& definition = GetFieldDefinition(field, scope);
    if (--RequireBlobBuffer(definition, record).useCount <= 0) {
        ReleaseBlobBuffer(definition, record);
    }
}

bool TDOVUDUCursor::ValidBlobHandle(int field, ConstByteSpan record, FieldScope scope) const {
    return FindBlobBuffer(GetFieldDefinition(field, scope), record) != nullptr;
}

ConstByteSpan TDOVUDUCursor::GetBlob(int field, ConstByteSpan record, FieldScope scope) const {
    return RequireBlobBuffer(GetFieldDefinition(field, scope), record).value;
}

void TDOVUDUCursor::PutBlob(int field, ByteSpan record, int offset, ConstByteSpan bytes, FieldScope scope) {
    const TDOVUDUFieldDefinition& definition = GetFieldDefinition(field, scope);
    TDOVUDUBlobBuffer& blob = RequireBlobBuffer(definition, record);
    if (offset < 0) {
        Raise(DOVUDU_INVALIDBLOBOFFSET);
    }
    if (blob.openMode == BlobMode::Write) {
        // Grows the value but never shortens it: 4 bytes at offset 8 make a 10-byte value 12 long,
        // while at offset 2 it stays 10.
        blob.value.resize(std::max(blob.value.size(), offset + bytes.size()));
        std::ranges::copy(bytes, blob.value.begin() + offset);
        MarkChanged(blob, definition, record);
    }
}

void TDOVUDUCursor::TruncateBlob(int field, ByteSpan record, int size, FieldScope scope) {
    const TDOVUDUFieldDefinition& definition = GetFieldDefinition(field, scope);
    TDOVUDUBlobBuffer& blob = RequireBlobBuffer(definition, record);
    if (size < 0) {
        Raise(DOVUDU_INVALIDBLOBLEN);
    }
    // A value not opened for writing is left as it is, with no error. The resize can also
    // lengthen, and size 0 makes the field NULL.
    if (blob.openMode == BlobMode::Write) {
        blob.value.resize(size);
        MarkChanged(blob, definition, record);
    }
}

void TDOVUDUCursor::PutBlobValue(const TDOVUDUFieldDefinition& field, ByteSpan record, ConstByteSpan value) {
    TDOVUDUBlobBuffer* blob = FindBlobBuffer(field, record);
    if (blob == nullptr) {
        record[field.offset] = 0;  // There is no need to read the value that is replaced.
        blob = &OpenBlobBuffer(field, record, BlobMode::Write, true);
    }
    blob->value = Bytes(value.begin(), value.end());
    MarkChanged(*blob, field, record);
}

void TDOVUDUCursor::CancelAllBlobs(ByteSpan record) {
    for (const TDOVUDUFieldDefinition& field : fields_) {
        const TDOVUDUBlobBuffer* const blob = FindBlobBuffer(field, record);
        if (blob != nullptr && (!blob->isDirty || blob->engineAllocated)) {
            ReleaseBlobBuffer(field, record);
        }
    }
}

// There is no record here to restore, so record buffers that hold these handles keep them. The
// walk removes the entry it is on, which ForEach has to allow.
void TDOVUDUCursor::FreeAllBlobs(bool force) {
    blobBuffers_.ForEach([&](std::int32_t handle, const TDOVUDUBlobBuffer& blob) {
        if (force || blob.engineAllocated) {
            blobBuffers_.RemoveObject(handle);
        }
    });
}

void TDOVUDUCursor::CreateBlobCopies(ByteSpan record) {
    for (const TDOVUDUFieldDefinition& field : PhysicalFields()) {
        if (field.IsBlob() && FindBlobBuffer(field, record) == nullptr) {
            // Reading the whole value now keeps it available once the stored one is replaced;
            // PutBlob and TruncateBlob do not change a Copy.
            OpenBlobBuffer(field, record, BlobMode::Copy, false);
        }
    }
}

void TDOVUDUCursor::FreeBlobCopies(ByteSpan record) {
    if (blobBuffers_.Count() == 0) {
        return;
    }
    for (const TDOVUDUFieldDefinition& field : PhysicalFields()) {
        // Releases what is open for the field, whatever its mode or use count.
        if (FindBlobBuffer(field, record) != nullptr) {
            ReleaseBlobBuffer(field, record);
        }
    }
}

}  // namespace dovudu
