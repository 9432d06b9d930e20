#pragma once

#include "engine/base/values/native_value.h"
#include "engine/cursor/cursor.h"

namespace dovudu {

inline ValueType TypeOfField(const TDOVUDUFieldDefinition& field) {
    return {field.dataType, field.subType, field.dataSize, field.dataDecimals};
}

// The value of a field that is no BLOB, by its position in the cursor's field list.
inline NativeValue GetFieldValue(const TDOVUDUCursor& cursor, int field, ConstByteSpan record) {
    NativeValue value = NullValue(TypeOfField(cursor.GetFieldDefinition(field)));
    if (const auto data = cursor.GetField(field, record)) {
        value.dataType == DataType::String ? value.SetBytes(AsText(*data)) : value.Load(data->data());
    }
    return value;
}

// The value has the field's type.
inline void PutFieldValue(TDOVUDUCursor& cursor, int field, ByteSpan record, const NativeValue& value) {
    if (value.isNull) {
        cursor.PutField(field, record, std::nullopt);
    } else if (value.dataType == DataType::String) {
        cursor.PutField(field, record, AsBytes(value.bytes));
    } else {
        Bytes data(value.dataSize);
        value.Store(data.data());
        cursor.PutField(field, record, data);
    }
}

}  // namespace dovudu
