#include "engine/cursor/maintenance/table_stream.h"

#include <fmt/format.h>

#include "engine/base/values/conversions.h"
#include "engine/cursor/records/field_access.h"
#include "engine/storage/engine_manager.h"

namespace dovudu {
namespace {

// The engine versions from which a stream has two bytes for a field's size, and a record's hash.
constexpr std::int64_t kWideSizesVersion = 40200;
constexpr std::int64_t kRecordHashVersion = 41800;

// A cache holds whole records, also of a query that shows only some of their fields.
FieldScope ScopeOf(StreamMode mode) {
    return mode == StreamMode::Records ? FieldScope::Cursor : FieldScope::Physical;
}

bool IsPossible(const ValueType& type) {
    if (type.IsText() || IsBytesType(type.dataType)) {
        return type.dataSize > 0 || type.dataType == DataType::Blob;
    }
    return type.dataSize > 0 && type.dataSize == DefaultDataSize(type.dataType);
}

}  // namespace

TableStreamWriter::TableStreamWriter(TDOVUDUCursor& cursor, StreamMode mode) : cursor_(cursor), mode_(mode) {
    for (const auto& field : ScopeOf(mode) == FieldScope::Cursor ? cursor.Fields() : cursor.PhysicalFields()) {
        if (!field.hidden) {
            fields_.push_back(&field);
        }
    }
    Put(EngineManager().SignatureDigest());
    PutNumber<std::int64_t>(kEngineVersion);
    PutNumber<std::uint16_t>(fields_.size());
    for (const TDOVUDUFieldDefinition* field : fields_) {
        PutNumber<DataType>(field->dataType);
        PutNumber<std::uint16_t>(field->dataSize);
        PutNumber<Byte>(field->dataDecimals);
        PutNumber<Byte>(field->fieldName.size());
        Put(AsBytes(field->fieldName));
    }
}

void TableStreamWriter::Write(ConstByteSpan record) {
    if (mode_ != StreamMode::Records) {
        PutNumber<std::int32_t>(GetRecordNo(record.data()));
        PutNumber<std::int32_t>(GetRecordID(record.data()));
        Put(GetRecordHash(record.data()));
        PutNumber<RecordStatus>(GetRecordStatus(record.data()));
    }
    for (const TDOVUDUFieldDefinition* field : fields_) {
        const bool hasValue = HasValue(*field, record.data());
        PutNumber<Byte>(hasValue ? 1 : 0);
        if (hasValue && field->IsBlob()) {
            const Bytes value = cursor_.GetBlobValue(*field, record);
            PutNumber<std::int32_t>(static_cast<std::int32_t>(value.size()));
            Put(value);
        } else if (hasValue) {
            Put({FieldData(*field, record.data()), static_cast<std::size_t>(field->dataSize)});
        }
    }
}

TableStreamReader::TableStreamReader(TDOVUDUCursor& cursor, ConstByteSpan stream, StreamMode mode)
    : cursor_(cursor), rest_(stream), mode_(mode) {
    if (!EngineManager().AcceptsSignature(TakeNumber<MD5Digest>("signature"))) {
        Fail("signature");
    }
    version_ = TakeNumber<std::int64_t>("engine version number");
    const int count = TakeNumber<std::uint16_t>("field count");
    // Records without fields would have no bytes, and so no end.
    if (count > kMaxFields || (count == 0 && !rest_.empty())) {
        Fail("field count");
    }
    std::generate_n(std::back_inserter(columns_), count, [this] { return ReadColumn(); });
}

TableStreamReader::Column TableStreamReader::ReadColumn() {
    constexpr std::string_view kWhat = "field definitions";
    ValueType type{TakeNumber<DataType>(kWhat)};
    type.dataSize = version_ < kWideSizesVersion ? TakeNumber<Byte>(kWhat) : TakeNumber<std::uint16_t>(kWhat);
    type.decimals = TakeNumber<Byte>(kWhat);
    const std::string name(AsText(Take(TakeNumber<Byte>(kWhat), kWhat)));
    if (!IsPossible(type)) {
        Fail(kWhat);
    }
    const int field = cursor_.FindField(name, ScopeOf(mode_));
    if (field == 0) {
        cursor_.Raise(DOVUDU_OUTOFRANGE, {.fieldName = name});
    }
    const TDOVUDUFieldDefinition& definition = cursor_.GetFieldDefinition(field, ScopeOf(mode_));
    return {type, &definition, NullValue(TypeOf(definition))};
}

TableStreamReader::Identity TableStreamReader::Next() {
    const Identity identity = mode_ == StreamMode::Records ? Identity{} : ReadIdentity();
    for (Column& column : columns_) {
        ReadValue(column, identity.status != RecordStatus::Deleted);
    }
    return identity;
}

TableStreamReader::Identity TableStreamReader::ReadIdentity() {
    constexpr std::string_view kWhat = "data value";
    Identity identity{.number = TakeNumber<std::int32_t>(kWhat), .id = TakeNumber<std::int32_t>(kWhat)};
    if (version_ >= kRecordHashVersion) {
        identity.hash = TakeNumber<MD5Digest>(kWhat);
    }
    identity.status = TakeNumber<RecordStatus>(kWhat);
    return identity;
}

void TableStreamReader::ReadValue(Column& column, bool convert) {
    column.value.SetNull();
    if (TakeNumber<Byte>("NULL byte", &column) == 0) {
        return;
    }
    if (column.type.dataType == DataType::Blob) {
        if (!column.field->IsBlob()) {
            Fail("data value", &column);
        }
        const auto size = TakeNumber<std::uint32_t>("BLOB field size", &column);
        column.value.SetBytes(AsText(Take(size, "BLOB data value", &column)));
        return;
    }
    NativeValue stored = NullValue(column.type);
    stored.Load(Take(column.type.dataSize, "data value", &column).data());
    if (convert && !ConvertExpression(stored, column.value)) {
        Fail("data value", &column);
    }
}

void TableStreamReader::Fill(ByteSpan record) const {
    for (const Column& column : columns_) {
        StoreFieldValue(cursor_, *column.field, record, column.value);
    }
    cursor_.CalculateExpressionFields(record);
}

void TableStreamReader::Fail(std::string_view what, const Column* column) const {
    cursor_.Raise(DOVUDU_LOADSTREAMERROR, {.fieldName = column ? column->field->fieldName : "",
                                           .message = fmt::format("Invalid {} in stream data", what)});
}

ConstByteSpan TableStreamReader::Take(std::size_t size, std::string_view what, const Column* column) {
    if (size > rest_.size()) {
        Fail(what, column);
    }
    return std::exchange(rest_, rest_.subspan(size)).first(size);
}

}  // namespace dovudu
