/*
 * Moves values between NativeValue and their little-endian form in a record buffer, and builds
 * values of common types. Load and Store mirror each other type by type and must change together.
 * Neither consults the null flag, so the caller has to keep track of NULL for the record. Decimals
 * are held as scaled integers, and dates, times and booleans share the integer member.
 */
#include "engine/base/values/native_value.h"

#include <algorithm>
#include <cstring>

namespace dovudu {
namespace {

// Zeroes the rest of the field, so that no old bytes remain and equal texts give equal records.
// The room must not exceed the data size.
void StoreBytes(std::string_view bytes, std::size_t room, Byte* data, std::size_t dataSize) {
    const std::size_t count = std::min(bytes.size(), room);
    std::memcpy(data, bytes.data(), count);
    std::memset(data + count, 0, dataSize - count);
}

}  // namespace

ValueType TypeOf(DataType dataType, SubType subType) {
    return {dataType, subType, DefaultDataSize(dataType, subType)};
}

long double NativeValue::AsReal() const {
    if (dataType == DataType::Float) {
        return real;
    }
    if (dataType == DataType::Bcd) {
        return static_cast<long double>(integer) / Currency::kScale;
    }
    // Booleans, dates and texts all give 0 here.
    return IsIntegerType(dataType) ? integer : 0;
}

void NativeValue::Load(const Byte* data) {
    using enum DataType;
    const auto* text = reinterpret_cast<const char*>(data);
    switch (dataType) {
        // The last byte belongs to the terminator and is not searched, so a field without one
        // still ends in time. The maximum guards against a size of 0.
        case String: return SetBytes({text, strnlen(text, std::max(dataSize - 1, 0))});
        case Bytes:
        case VarBytes: return SetBytes({text, static_cast<std::size_t>(dataSize)});
        case Boolean: return SetInteger(ReadLE<std::int16_t>(data) != 0);
        case SmallInt: return SetInteger(ReadLE<std::int16_t>(data));
        case Word: return SetInteger(ReadLE<std::uint16_t>(data));
        case Integer:
        case Date:
        case Time: return SetInteger(ReadLE<std::int32_t>(data));
        case LargeInt: return SetInteger(ReadLE<std::int64_t>(data));
        // Stored as a double but held as whole milliseconds; a number that does not fit becomes 0.
        case TimeStamp: return SetInteger(TryRoundToInteger(ReadLE<double>(data)).value_or(0));
        case Float: return SetReal(ReadLE<double>(data));
        case Bcd: return SetInteger(TBCDToCurr(data).scaled);
        default: return SetNull();
    }
}

void NativeValue::Store(Byte* data) const {
    using enum DataType;
    switch (dataType) {
        case String: return StoreBytes(bytes, std::max(dataSize - 1, 0), data, dataSize);
        case Bytes:
        case VarBytes: return StoreBytes(bytes, dataSize, data, dataSize);
        case Boolean: return WriteLE<std::int16_t>(data, IsTrue());
        case SmallInt:
        // Both kinds have the same 16 bits in the record; Load restores the sign for a SmallInt.
        case Word: return WriteLE<std::uint16_t>(data, static_cast<std::uint16_t>(integer));
        case Integer:
        case Date:
        case Time: return WriteLE<std::int32_t>(data, static_cast<std::int32_t>(integer));
        case LargeInt: return WriteLE<std::int64_t>(data, integer);
        case TimeStamp: return WriteLE<double>(data, static_cast<double>(integer));
        case Float: return WriteLE<double>(data, real == 0 ? 0.0 : real);  // A negative zero would make a second key.
        case Bcd: return CurrToTBCD({integer}, decimals, data);
        default: return;
    }
}

NativeValue NullValue(const ValueType& type) {
    return {type};
}

NativeValue BooleanValue(bool value) {
    return IntegerValue(value, DataType::Boolean);
}

NativeValue FloatValue(double value) {
    return {TypeOf(DataType::Float), false, 0, value};
}

// Rounds at once, so that the value never holds more decimals than its type declares.
NativeValue BcdValue(Currency value, int decimals) {
    return {{DataType::Bcd, SubType::None, kBcdSize, decimals}, false, RoundCurr(value, decimals).scaled};
}

// Does not wrap the value, so the caller must pass one that fits the type.
NativeValue IntegerValue(std::int64_t value, DataType dataType) {
    return {TypeOf(dataType), false, value};
}

// An empty text becomes NULL. The size includes the terminator, so "abc" gets 4.
NativeValue StringValue(std::string_view text) {
    return {
        {DataType::String, SubType::None, static_cast<int>(text.size()) + 1}, text.empty(), 0, 0, std::string(text)};
}

}  // namespace dovudu
