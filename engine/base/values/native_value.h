#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/bytes.h"
#include "engine/base/types.h"
#include "engine/base/values/numbers.h"

namespace dovudu {

// The full type of a field, an expression or a parameter.
struct ValueType {
    DataType dataType = DataType::Unknown;  // Unknown: a bare NULL, or a parameter that has no type yet.
    SubType subType = SubType::None;
    int dataSize = 0;  // Bytes in a record buffer; a string counts its terminator.
    int decimals = 0;

    bool IsText() const { return dataType == DataType::String || dataType == DataType::Blob; }
    bool IsMemo() const { return dataType == DataType::Blob && subType == SubType::Memo; }
    bool operator==(const ValueType&) const = default;
};

// A type with its default size.
ValueType TypeOf(DataType dataType, SubType subType = SubType::None);

// One value of any native type, unpacked. Which member holds it depends on the type; a NULL holds zero and no bytes.
struct NativeValue : ValueType {
    bool isNull = true;
    // The integer kinds; a boolean as 0 or 1; a day number; the milliseconds of a time or a time stamp; a BCD value
    // times 10,000.
    std::int64_t integer = 0;
    double real = 0;    // A float.
    std::string bytes;  // A string without its terminator, raw bytes, or the content of a BLOB.

    const ValueType& Type() const { return *this; }
    void SetType(const ValueType& type) { static_cast<ValueType&>(*this) = type; }

    // These keep the type.
    void SetNull() {
        isNull = true;
        integer = 0;
        real = 0;
        bytes.clear();
    }
    void SetInteger(std::int64_t value) {
        isNull = false;
        integer = value;
    }
    void SetReal(double value) {
        isNull = false;
        real = value;
    }
    void SetBytes(std::string_view value) {
        isNull = false;
        bytes.assign(value);
    }

    bool IsTrue() const { return integer != 0; }
    // The value of any number, exactly; 0 for other types.
    long double AsReal() const;

    // From and to the `dataSize` bytes of the record form. Store cuts and zero-fills. A BLOB has no such form here.
    void Load(const Byte* data);
    void Store(Byte* data) const;

    bool operator==(const NativeValue&) const = default;
};

NativeValue NullValue(const ValueType& type = {});
NativeValue BooleanValue(bool value);
NativeValue FloatValue(double value);
NativeValue BcdValue(Currency value, int decimals = Currency::kDecimals);
// An integer kind, a date, a time or a time stamp.
NativeValue IntegerValue(std::int64_t value, DataType dataType = DataType::Integer);
// A string that is just long enough. The empty text is NULL.
NativeValue StringValue(std::string_view text);

}  // namespace dovudu
