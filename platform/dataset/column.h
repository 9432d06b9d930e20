#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

#include "platform/dataset/field_def.h"

namespace platform {

// The case-blind key under which a dataset files a field; for a column it is computed by the compiler.
template <typename Text>
constexpr std::uint64_t FieldKey(const Text& name) {
    std::uint64_t hash = 14695981039346656037u;
    for (const auto character : name) {
        const auto code = static_cast<std::uint64_t>(character);
        hash = (hash ^ (code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code)) * 1099511628211u;
    }
    return hash;
}

// A column whose type does not matter to the taker: one of a key, of a list to show, of a set to copy.
class AnyColumn {
public:
    constexpr AnyColumn(std::string_view name, FieldType type) : name_(name), key_(FieldKey(name)), type_(type) {}

    QString Name() const { return QString::fromLatin1(name_.data(), static_cast<qsizetype>(name_.size())); }
    constexpr std::string_view Latin1Name() const { return name_; }
    constexpr std::uint64_t Key() const { return key_; }
    // The type that a calculated or in-memory field of this column gets.
    constexpr FieldType Type() const { return type_; }

private:
    std::string_view name_;
    std::uint64_t key_;
    FieldType type_;
};

template <typename T>
inline constexpr FieldType kFieldTypeOf = FieldType::Unknown;
// clang-format off
template <> inline constexpr FieldType kFieldTypeOf<bool> = FieldType::Boolean;
template <> inline constexpr FieldType kFieldTypeOf<int> = FieldType::Integer;
template <> inline constexpr FieldType kFieldTypeOf<qint64> = FieldType::LargeInt;
template <> inline constexpr FieldType kFieldTypeOf<double> = FieldType::Float;
template <> inline constexpr FieldType kFieldTypeOf<QString> = FieldType::String;
template <> inline constexpr FieldType kFieldTypeOf<Date> = FieldType::Date;
template <> inline constexpr FieldType kFieldTypeOf<Time> = FieldType::Time;
template <> inline constexpr FieldType kFieldTypeOf<DateTime> = FieldType::DateTime;
template <> inline constexpr FieldType kFieldTypeOf<QByteArray> = FieldType::Blob;
// clang-format on

// The name of a column with the C++ type it is read and written as.
//
//     inline constexpr Column<double> OnHold{"OnHold"};
//     shades.Set(OnHold, shades.Get(OnHold) + qty);
template <typename T>
class Column : public AnyColumn {
    static_assert(kFieldTypeOf<T> != FieldType::Unknown, "no field holds this type");

public:
    using ValueType = T;

    constexpr explicit Column(std::string_view name, FieldType type = kFieldTypeOf<T>) : AnyColumn(name, type) {}
};

// What may be stored in a Column<T>: no fraction in a whole number, no number or pointer in a Boolean.
template <typename From, typename T>
concept StorableAs = std::convertible_to<From, T> &&
    (std::same_as<std::remove_cvref_t<From>, bool> ==
     std::same_as<T, bool>)&&!(std::integral<T> && std::floating_point<std::remove_cvref_t<From>>);

}  // namespace platform
