#pragma once

#include <QString>
#include <vector>

#include "platform/dataset/value.h"

namespace platform {

enum class FieldType {
    Unknown,
    String,
    FixedChar,
    Guid,
    Boolean,
    SmallInt,
    Word,
    Integer,
    AutoInc,
    LargeInt,
    Float,
    Currency,
    Bcd,
    Date,
    Time,
    DateTime,
    Bytes,
    VarBytes,
    Blob,
    Memo,
    Graphic,
};

constexpr bool IsText(FieldType type) {
    return (type >= FieldType::String && type <= FieldType::Guid) || type == FieldType::Memo;
}
constexpr bool IsWholeNumber(FieldType type) {
    return type >= FieldType::SmallInt && type <= FieldType::LargeInt;
}
constexpr bool IsNumber(FieldType type) {
    return type >= FieldType::SmallInt && type <= FieldType::Bcd;
}
constexpr bool IsDateOrTime(FieldType type) {
    return type >= FieldType::Date && type <= FieldType::DateTime;
}
constexpr bool IsBlob(FieldType type) {
    return type >= FieldType::Blob;
}

// `value` as the kind that a field of `type` holds. Empty text is null in any field, and so is the zero date, which is
// what a null date reads as. Throws DatasetError when the value has no such reading or is out of the type's range.
Value ConvertTo(FieldType type, const Value& value);

// One stored column, as an open dataset reports it.
struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;  // characters of a text (0: no limit), bytes of a byte field, decimals of a BCD number
    bool required = false;
    int number = 0;  // the dataset's own number for the column
};

using FieldDefs = std::vector<FieldDef>;

}  // namespace platform
