#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

namespace dovudu {

// The native type of a field, an expression or a parameter, and its form in a record buffer. The numbers are stored.
enum class DataType : std::uint8_t {
    Unknown = 0,
    String = 1,      // Windows-1252 characters and a terminating zero
    Date = 2,        // int32 day number; day 1 is 1 January of year 1
    Blob = 3,        // 8 bytes that refer to blocks of the BLOB file
    Boolean = 4,     // int16; zero is false
    SmallInt = 5,    // int16
    Integer = 6,     // int32
    Float = 7,       // double
    Bcd = 8,         // 34-byte packed decimal
    Bytes = 9,       // raw bytes
    Time = 10,       // int32 milliseconds since midnight
    TimeStamp = 11,  // double: day number * 86,400,000 + milliseconds
    Word = 12,       // uint16
    VarBytes = 15,   // raw bytes
    LargeInt = 18,   // int64
};

// Refines a DataType. The numbers are stored.
enum class SubType : std::uint8_t {
    None = 0,
    Money = 21,
    Memo = 22,
    Graphic = 26,
    AutoInc = 29,
    FixedChar = 31,
    WideChar = 32,
    Guid = 50,
    RecordHash = 100,
};

inline constexpr int kBcdSize = 34;
inline constexpr int kBlobReferenceSize = 8;
inline constexpr int kGuidDataSize = 39;
inline constexpr int kMaxKeyFields = 128;

constexpr bool IsIntegerType(DataType type) {
    return type == DataType::SmallInt || type == DataType::Word || type == DataType::Integer ||
           type == DataType::LargeInt;
}

constexpr bool IsNumericType(DataType type) {
    return IsIntegerType(type) || type == DataType::Float || type == DataType::Bcd;
}

constexpr bool IsTemporalType(DataType type) {
    return type == DataType::Date || type == DataType::Time || type == DataType::TimeStamp;
}

constexpr bool IsBytesType(DataType type) {
    return type == DataType::Bytes || type == DataType::VarBytes;
}

// The data size that the engine assumes when none is given; 0 for an unknown type.
int DefaultDataSize(DataType type, SubType subType = SubType::None);

// The type as SQL writes it, such as "VARCHAR(30)"; empty for an unknown type.
std::string NativeDataTypeToSQLString(DataType type, SubType subType, int dataSize, int decimals);

using TDOVUDUCharSet = std::bitset<256>;
using TDOVUDUConfigDays = std::array<bool, 7>;
using TDOVUDUConfigMonths = std::array<bool, 12>;

}  // namespace dovudu
