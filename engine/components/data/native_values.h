#pragma once

#include <QByteArray>
#include <QStringList>
#include <string>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/values/native_value.h"
#include "platform/dataset/field_def.h"
#include "platform/dataset/value.h"

// Between the types and values of datasets and the engine's own.
namespace dovudu {

// Without size and decimals.
ValueType ToNativeType(platform::FieldType type);
platform::FieldType ToFieldType(ValueType type);

// The bytes are those of a record buffer; but a text is just its characters, and a BLOB its whole content.
platform::Value DecodeValue(const ValueType& type, ConstByteSpan bytes);
// `value` is not null, and of the type's kind. Throws UserError for a character that cannot be stored.
std::string EncodeValue(const ValueType& type, int decimals, const platform::Value& value);

inline ConstByteSpan BytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const Byte*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

inline QByteArray ToByteArray(ConstByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes)};
}

// Names of files and folders are UTF-8, unlike stored text.
std::vector<std::string> ToFileNames(const QStringList& names);
QStringList FromFileNames(const std::vector<std::string>& names);

// A message of the engine, which may hold text of either kind.
QString FromMessage(std::string_view text);

}  // namespace dovudu
