/*
 * Translates between the bytes of an engine record and the platform's values, and describes engine
 * fields to the platform. Reading and writing mirror each other: both look up the field's
 * definition in the given scope, send BLOBs through the cursor and take other values from or to
 * the record buffer.
 */
#include "engine/components/data/cursor_row.h"

#include "engine/cursor/records/field_access.h"
#include "platform/core/ansi.h"

namespace dovudu {

platform::FieldDef DescribeField(const TDOVUDUFieldDefinition& field, int number) {
    const platform::FieldType type = ToFieldType(TypeOf(field));
    // The size means length for fields that have one and decimals for a Bcd field, so four
    // decimals give 4. An AutoInc field is never shown as required, even if the engine marks it
    // so.
    return {.name = platform::FromAnsi(field.fieldName),
            .type = type,
            .size = field.HasLength()                 ? field.length
                    : field.dataType == DataType::Bcd ? field.decimals
                                                      : 0,
            .required = field.required && type != platform::FieldType::AutoInc,
            .number = number};
}

platform::Value ReadValue(TDOVUDUCursor& cursor, int field, ConstByteSpan record, FieldScope scope) {
    const TDOVUDUFieldDefinition& definition = cursor.GetFieldDefinition(field, scope);
    if (definition.IsBlob())
        return DecodeValue(TypeOf(definition), cursor.GetBlobValue(definition, record));
    const auto data = InternalGetField(definition, record.data());
    return data ? DecodeValue(TypeOf(definition), *data) : platform::Value();
}

void WriteValue(TDOVUDUCursor& cursor, int field, ByteSpan record, const platform::Value& value, FieldScope scope) {
    // A null skips the encoding and goes through PutField for a BLOB as well.
    if (value.IsNull())
        return cursor.PutField(field, record, std::nullopt, scope);
    const TDOVUDUFieldDefinition& definition = cursor.GetFieldDefinition(field, scope);
    std::string bytes = EncodeValue(TypeOf(definition), definition.dataDecimals, value);
    if (definition.IsBlob())
        return cursor.PutBlobValue(definition, record, AsBytes(bytes));
    // Byte fields are stored at full width: three bytes in a field of eight get five zero bytes
    // behind them, and longer values are cut.
    if (IsBytesType(definition.dataType))
        bytes.resize(definition.dataSize);
    cursor.PutField(field, record, AsBytes(bytes), scope);
}

}  // namespace dovudu
