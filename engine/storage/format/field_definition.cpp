/*
 * Converts field definitions to and from a fixed-size binary form, derives their stored sizes and
 * checks literals against a data type. Encoding and decoding both go through Describe, which holds
 * the one table of offsets, so the two directions cannot drift apart. The two pseudo fields are
 * built here in code instead of being decoded. The size and decimals helpers change the definition
 * they are given and must run again when the values they derive from change.
 */
#include "engine/storage/format/field_definition.h"

#include <cassert>

#include "engine/base/text/strings.h"
#include "engine/base/values/literals.h"
#include "engine/storage/format/layout_codec.h"
#include "engine/storage/format/record_layout.h"

namespace dovudu {
namespace {

// The codec decides the direction: a LayoutWriter stores the fields, a LayoutReader fills them.
// Each entry names its own offset, so the order of the lines does not matter, but the widths do: a
// text of kMaxDescriptionLength at 176 has 101 bytes before the next one at 277.
void Describe(const auto& codec, auto& field, FieldForm form) {
    At<std::int16_t>(codec, 0, field.fieldNum);
    codec.Text(2, kMaxNameLength, field.fieldName);
    codec.Text(63, kMaxDescriptionLength, field.description);
    At<Byte>(codec, 164, field.dataType);
    At<Byte>(codec, 165, field.subType);
    At<std::uint16_t>(codec, 166, field.length);
    At<Byte>(codec, 168, field.decimals);
    At<std::uint16_t>(codec, 169, field.dataSize);
    At<Byte>(codec, 171, field.dataDecimals);
    At<std::uint16_t>(codec, 172, field.offset);
    At<Byte>(codec, 174, field.required);
    At<Byte>(codec, 175, field.charCase);
    codec.Text(176, kMaxDescriptionLength, field.minimum);
    codec.Text(277, kMaxDescriptionLength, field.maximum);
    codec.Text(378, kMaxDescriptionLength, field.defaultValue);
    At<Byte>(codec, 479, field.compression);
    At<Byte>(codec, 485, field.hidden);
    // In any other form these entries are neither written nor read: they stay zero in the encoded
    // bytes and keep their defaults in a decoded field.
    if (form == FieldForm::Remote) {
        At<Byte>(codec, 480, field.expressionField);
        codec.Text(486, kMaxDescriptionLength, field.fieldOrigin);
        At<std::int16_t>(codec, 587, field.originFieldNum);
        codec.Text(591, kMaxDescriptionLength, field.fieldDatabaseOrigin);
    }
}

template <typename Integer>
bool IsIntegerOf(std::string_view literal) {
    const auto value = TryStrToInteger(literal);
    // The value is parsed first and then checked against the narrower type, with its sign
    // respected: 40000 fits std::uint16_t but not std::int16_t, and -1 the reverse.
    return value && std::in_range<Integer>(*value);
}

}  // namespace

void EncodeFieldDefinition(const TDOVUDUFieldDefinition& field, Byte* target, FieldForm form) {
    // Describe leaves gaps between its entries; clearing the whole target, which must have room
    // for kFieldDefinitionSize bytes, keeps stale memory out of them.
    std::fill_n(target, kFieldDefinitionSize, 0);
    Describe(LayoutWriter{target}, field, form);
}

TDOVUDUFieldDefinition DecodeFieldDefinition(const Byte* source, FieldForm form) {
    TDOVUDUFieldDefinition field;
    Describe(LayoutReader{source}, field, form);
    // Runs after Describe, which would otherwise overwrite the longer name. The 2 must match the
    // name's offset there.
    if (std::optional<std::string> name = ReadOverlongShortString(source + 2, kMaxNameLength)) {
        field.fieldName = std::move(*name);
        field.nameTooLong = true;
    }
    return field;
}

// The returned references stay valid for the life of the program. Callers must pass one of the two
// numbers, which the assert checks only where asserts are compiled in.
const TDOVUDUFieldDefinition& PseudoField(int fieldNum) {
    static const TDOVUDUFieldDefinition kRecordId{.fieldNum = kRecordIdField,
                                                  .fieldName = "RecordID",
                                                  .dataType = DataType::Integer,
                                                  .dataSize = sizeof(std::int32_t),
                                                  .offset = kRecordIdOffset};
    static const TDOVUDUFieldDefinition kRecordHash{.fieldNum = kRecordHashField,
                                                    .fieldName = "RecordHash",
                                                    .dataType = DataType::Bytes,
                                                    .subType = SubType::RecordHash,
                                                    .length = sizeof(MD5Digest),
                                                    .dataSize = sizeof(MD5Digest),
                                                    .offset = kRecordHashOffset};
    assert(fieldNum == kRecordIdField || fieldNum == kRecordHashField);
    return fieldNum == kRecordIdField ? kRecordId : kRecordHash;
}

void UpdateFieldSize(TDOVUDUFieldDefinition& field) {
    if (field.dataType == DataType::String) {
        // A length of 20 gives 21 bytes, or 41 for WideChar, whose length counts two-byte units.
        field.dataSize = (field.subType == SubType::WideChar ? 2 : 1) * field.length + 1;
    } else if (field.IsBlob()) {
        field.dataSize = kBlobReferenceSize;
    } else {
        // A zero from either source means that the type has no size of its own, and the field's
        // length is used instead.
        const int fixedSize = field.HasLength() ? 0 : DefaultDataSize(field.dataType);
        field.dataSize = fixedSize != 0 ? fixedSize : field.length;
    }
}

void UpdateFieldDecimals(TDOVUDUFieldDefinition& field) {
    field.dataDecimals = field.decimals;
}

bool VerifyBasicExpression(std::string_view literal, DataType type) {
    // Comes before the switch, so an empty literal passes for every type, even Blob, which refuses
    // all others.
    if (literal.empty()) {
        return true;
    }
    const auto isDate = [&] { return SameText(literal, "CURRENT_DATE") || TryStrToAnsiDate(literal); };
    const auto isTime = [&] { return SameText(literal, "CURRENT_TIME") || TryStrToAnsiTime(literal); };
    switch (type) {
        case DataType::Blob: return false;
        case DataType::Date: return isDate();
        case DataType::Time: return isTime();
        case DataType::TimeStamp:
            // A date or a time alone will also do, CURRENT_DATE and CURRENT_TIME included; the
            // reverse does not hold for Date and Time, which do not take CURRENT_TIMESTAMP.
            return SameText(literal, "CURRENT_TIMESTAMP") || TryStrToAnsiDateTime(literal) || isDate() || isTime();
        case DataType::Boolean: return TryStrToAnsiBoolean(literal).has_value();
        case DataType::SmallInt: return IsIntegerOf<std::int16_t>(literal);
        case DataType::Word: return IsIntegerOf<std::uint16_t>(literal);
        case DataType::Integer: return IsIntegerOf<std::int32_t>(literal);
        case DataType::LargeInt: return IsIntegerOf<std::int64_t>(literal);
        case DataType::Float: return TryStrToAnsiFloat(literal).has_value();
        case DataType::Bcd: return TryStrToAnsiCurr(literal).has_value();
        // Types not listed, such as String and Bytes, take any text; its length is not checked
        // here.
        default: return true;
    }
}

}  // namespace dovudu
