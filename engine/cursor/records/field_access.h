#pragma once

// Field values in a record buffer, by their definitions.

#include <optional>

#include "engine/base/values/native_value.h"
#include "engine/storage/format/field_definition.h"

namespace dovudu {

class TDOVUDUCursor;

// The record ID and the record hash lie in the record's prefix, have no null flag and cannot be written.
inline bool IsPseudoField(const TDOVUDUFieldDefinition& field) {
    return field.fieldNum < 0 && !field.expressionField;
}

inline bool HasValue(const TDOVUDUFieldDefinition& field, const Byte* record) {
    return IsPseudoField(field) || record[field.offset] != 0;
}

// The field's `dataSize` bytes, whether it is NULL or not.
inline const Byte* FieldData(const TDOVUDUFieldDefinition& field, const Byte* record) {
    return record + field.offset + (IsPseudoField(field) ? 0 : 1);
}

// The value's bytes, for a string its characters alone; none for NULL.
std::optional<ConstByteSpan> InternalGetField(const TDOVUDUFieldDefinition& field, const Byte* record);
// Stores a value in that form, cut or filled with zeros to the field's size. A string gets the field's case, loses its
// trailing blanks with `trim` unless the field is of fixed length, and is NULL when empty. Only NULL may be put into
// a BLOB field.
void InternalPutField(const TDOVUDUFieldDefinition& field, Byte* record, std::optional<ConstByteSpan> value,
                      bool trim = true);

// Reads a field of any type, a whole BLOB too, into `value`, whose type is the field's.
void LoadFieldValue(TDOVUDUCursor& cursor, const TDOVUDUFieldDefinition& field, ConstByteSpan record,
                    NativeValue& value);
// Its counterpart; a BLOB's value is held as a system value. Computed fields are neither written nor worked out.
void StoreFieldValue(TDOVUDUCursor& cursor, const TDOVUDUFieldDefinition& field, ByteSpan record,
                     const NativeValue& value);

}  // namespace dovudu
