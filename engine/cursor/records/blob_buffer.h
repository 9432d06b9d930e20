#pragma once

#include <cstdint>

#include "engine/base/bytes.h"
#include "engine/cursor/cursor_types.h"
#include "engine/storage/format/field_definition.h"

namespace dovudu {

// What a record holds for a BLOB field, behind the null flag.
struct BlobReference {
    // The first block of the value's chain, 0 for none; in a caller's buffer also an open value's handle, negated.
    std::int32_t block = 0;
    // Names this version of the value. The chain's first block carries the same number.
    std::int32_t signature = 0;

    bool operator==(const BlobReference&) const = default;
};

inline BlobReference GetBlobReference(const TDOVUDUFieldDefinition& field, const Byte* record) {
    return {ReadLE<std::int32_t>(record + field.offset + 1), ReadLE<std::int32_t>(record + field.offset + 5)};
}

inline void PutBlobReference(const TDOVUDUFieldDefinition& field, Byte* record, BlobReference reference) {
    WriteLE<std::int32_t>(record + field.offset + 1, reference.block);
    WriteLE<std::int32_t>(record + field.offset + 5, reference.signature);
}

// A BLOB value that a cursor holds open, uncompressed.
struct TDOVUDUBlobBuffer {
    Bytes value;
    BlobReference stored;  // what the record's field gets back when the value is freed
    BlobMode openMode = BlobMode::Read;
    int useCount = 0;
    bool isDirty = false;
    bool engineAllocated = false;  // a system value
};

}  // namespace dovudu
