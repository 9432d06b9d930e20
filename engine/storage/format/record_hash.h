#pragma once

// The digest that a record keeps of its values, by which a reader tells a record as it was written from one that was
// never written whole.

#include <span>

#include "engine/base/bytes.h"
#include "engine/base/md5.h"
#include "engine/storage/format/field_definition.h"

namespace dovudu {

// The digest of a stored record's values. With `plainFieldsOnly`, BLOB and hidden fields count as zeros: so a table
// with BLOB fields has it.
MD5Digest CalcRecordHash(std::span<const TDOVUDUFieldDefinition> fields, ConstByteSpan record, bool plainFieldsOnly);
// The same for records of one table, side by side where the processor can (MD5Together): digests[i] of records[i].
void CalcRecordHashes(std::span<const TDOVUDUFieldDefinition> fields, std::span<const ConstByteSpan> records,
                      bool plainFieldsOnly, std::span<MD5Digest> digests);

}  // namespace dovudu
