#pragma once

// The rules that a table's field definitions lay on its records.

#include <span>
#include <vector>

#include "engine/base/md5.h"
#include "engine/base/values/native_value.h"
#include "engine/storage/format/field_definition.h"
#include "engine/storage/format/record_hash.h"

namespace dovudu {

class TDOVUDUCursor;

inline bool IsAutoInc(const TDOVUDUFieldDefinition& field) {
    return field.dataType == DataType::Integer && field.subType == SubType::AutoInc;
}

// Puts the field's default, if it has one, into the record. Bytes fields take the text's own bytes.
void PutDefaultValue(const TDOVUDUFieldDefinition& field, Byte* record);
// Whether the default may differ from one record to the next: a GUID, or a date or time that may be the current one.
bool DefaultVaries(const TDOVUDUFieldDefinition& field);

// Raises for the first of `fields` that is required but NULL, below its minimum or above its maximum.
void CheckRecordValidity(const TDOVUDUCursor& cursor, std::span<const TDOVUDUFieldDefinition> fields,
                         const Byte* record);

// Gives each NULL auto-increment field the value after `lastAutoIncId`.
void SetAutoIncFields(std::span<const TDOVUDUFieldDefinition> fields, Byte* record, std::int32_t lastAutoIncId);
// What the last auto-increment value is once the record is stored.
std::int32_t LastAutoIncAfter(std::span<const TDOVUDUFieldDefinition> fields, const Byte* record,
                              std::int32_t lastAutoIncId);

}  // namespace dovudu
