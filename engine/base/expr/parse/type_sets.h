/*
 * Represents the value types that an expression may have as two bit masks, one of data types and
 * one of subtypes, and names the sets that the checks share. A type is in a set when its bit is
 * present in both masks. Sets are built from lists or joined with the | operator, and Describe
 * puts one into words for an error message.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/base/values/native_value.h"

namespace dovudu {

// The types that some place of an expression accepts: any listed data type with any listed subtype.
class TypeSet {
public:
    constexpr TypeSet() = default;
    // Without a second list only SubType::None is accepted; a default-constructed set accepts
    // nothing at all.
    constexpr TypeSet(std::initializer_list<DataType> dataTypes,
                      std::initializer_list<SubType> subTypes = {SubType::None}) {
        for (const DataType dataType : dataTypes) {
            dataTypes_ |= Bit(dataType);
        }
        for (const SubType subType : subTypes) {
            subTypes_ |= Bit(subType);
        }
    }

    // Joins each mask on its own, so the result can accept a pair that neither side did:
    // kNumericTypes takes in Integer with SubType::Money.
    constexpr TypeSet operator|(TypeSet other) const {
        other.dataTypes_ |= dataTypes_;
        other.subTypes_ |= subTypes_;
        return other;
    }
    // Ignores the subtype, unlike the overload below.
    constexpr bool Contains(DataType dataType) const { return (dataTypes_ & Bit(dataType)) != 0; }
    constexpr bool Contains(const ValueType& type) const {
        return Contains(type.dataType) && (subTypes_ & Bit(type.subType)) != 0;
    }

    // As error messages list it: "NULL, Date, Time, or Timestamp expression".
    std::string Describe() const;

private:
    // No two codes in use are equal modulo 64.
    static constexpr std::uint64_t Bit(auto code) { return std::uint64_t{1} << static_cast<unsigned>(code) % 64; }

    std::uint64_t dataTypes_ = 0;
    std::uint64_t subTypes_ = 0;
};

inline constexpr TypeSet kStringTypes{{DataType::String}, {SubType::None, SubType::FixedChar, SubType::Guid}};
inline constexpr TypeSet kMemoTypes{{DataType::Blob}, {SubType::Memo}};
inline constexpr TypeSet kBlobTypes{{DataType::Blob}, {SubType::None, SubType::Memo, SubType::Graphic}};
inline constexpr TypeSet kBytesTypes{{DataType::Bytes, DataType::VarBytes}};
inline constexpr TypeSet kBooleanType{{DataType::Boolean}};
inline constexpr TypeSet kIntegerTypes{{DataType::SmallInt, DataType::Word, DataType::Integer, DataType::LargeInt},
                                       {SubType::None, SubType::AutoInc}};
inline constexpr TypeSet kTruthTypes = kBooleanType | kIntegerTypes;
// SubType::None for plain Float and Bcd comes from kIntegerTypes; the right-hand set alone would
// accept only Money.
inline constexpr TypeSet kNumericTypes = kIntegerTypes | TypeSet{{DataType::Float, DataType::Bcd}, {SubType::Money}};
inline constexpr TypeSet kDateTimeTypes{{DataType::Date, DataType::Time, DataType::TimeStamp}};

}  // namespace dovudu
