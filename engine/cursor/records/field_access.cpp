#include "engine/cursor/records/field_access.h"

#include <algorithm>
#include <cassert>

#include "engine/base/text/strings.h"
#include "engine/cursor/cursor.h"

namespace dovudu {
namespace {

ConstByteSpan StoredCharacters(const TDOVUDUFieldDefinition& field, ConstByteSpan value, bool trim) {
    std::string_view text = UpToTerminator(AsText(value).substr(0, field.dataSize - 1));
    if (trim && field.subType != SubType::FixedChar) {
        text = text.substr(0, text.find_last_not_of(' ') + 1);
    }
    return AsBytes(text);
}

}  // namespace

std::optional<ConstByteSpan> InternalGetField(const TDOVUDUFieldDefinition& field, const Byte* record) {
    if (!HasValue(field, record)) {
        return std::nullopt;
    }
    const ConstByteSpan data(FieldData(field, record), field.dataSize);
    return field.dataType == DataType::String ? AsBytes(UpToTerminator(AsText(data))) : data;
}

void InternalPutField(const TDOVUDUFieldDefinition& field, Byte* record, std::optional<ConstByteSpan> value,
                      bool trim) {
    if (IsPseudoField(field)) {
        return;
    }
    Byte& hasValue = record[field.offset];
    if (field.IsBlob()) {
        assert(!value);
        hasValue = 0;
        return;
    }
    const bool isString = field.dataType == DataType::String;
    ConstByteSpan bytes = value.value_or(ConstByteSpan());
    bytes = isString ? StoredCharacters(field, bytes, trim)
                     : bytes.first(std::min<std::size_t>(bytes.size(), field.dataSize));
    hasValue = (isString ? !bytes.empty() : value.has_value()) ? 1 : 0;

    const ByteSpan data(record + field.offset + 1, field.dataSize);
    std::fill(std::ranges::copy(bytes, data.begin()).out, data.end(), 0);
    if (isString && field.charCase != CharCase::NoChange) {
        std::ranges::transform(data, data.begin(), field.charCase == CharCase::Upper ? UpperChar : LowerChar);
    } else if (field.dataType == DataType::Boolean) {
        WriteLE<std::int16_t>(data.data(), ReadLE<std::int16_t>(data.data()) != 0 ? 1 : 0);
    }
}

void LoadFieldValue(TDOVUDUCursor& cursor, const TDOVUDUFieldDefinition& field, ConstByteSpan record,
                    NativeValue& value) {
    if (!HasValue(field, record.data())) {
        value.SetNull();
    } else if (field.IsBlob()) {
        value.SetBytes(AsText(cursor.GetBlobValue(field, record)));
    } else {
        value.Load(FieldData(field, record.data()));
    }
}

void StoreFieldValue(TDOVUDUCursor& cursor, const TDOVUDUFieldDefinition& field, ByteSpan record,
                     const NativeValue& value) {
    if (field.expressionField || IsPseudoField(field)) {
        return;
    }
    if (value.isNull) {
        InternalPutField(field, record.data(), std::nullopt);
    } else if (field.IsBlob()) {
        cursor.PutBlobValue(field, record, AsBytes(value.bytes));
    } else if (field.HasLength()) {
        InternalPutField(field, record.data(), AsBytes(value.bytes), !cursor.Mode().suppressFieldTrimming);
    } else {
        record[field.offset] = 1;
        value.Store(&record[field.offset + 1]);
    }
}

}  // namespace dovudu
