/*
 * Maps field types and values between datasets and the engine through one table, kTypes, which is
 * read in both directions. DecodeValue turns stored bytes into a Value and EncodeValue does the
 * reverse, so a case changed in one must be changed in the other, with the same width and epoch.
 * The helpers at the end convert names and messages, where UTF-8 has to be kept apart from the
 * ANSI of stored text.
 */
#include "engine/components/data/native_values.h"

#include <QStringDecoder>
#include <cmath>

#include "engine/base/values/date_time.h"
#include "engine/base/values/numbers.h"
#include "platform/core/ansi.h"
#include "platform/dataset/dataset_error.h"

namespace dovudu {
namespace {

using platform::FieldType;
using platform::Value;

// The distance in milliseconds between the zero of a stored time stamp and that of
// platform::DateTime: subtracted on reading, added on writing.
constexpr std::int64_t kEpochStamp = MakeTimeStamp(kDateTimeEpochDay, 0);

// The order matters: ToFieldType keeps the last match, so the plain row of a data type must stand
// above its rows with a subtype.
constexpr std::pair<FieldType, ValueType> kTypes[] = {
    {FieldType::String, {DataType::String}},
    {FieldType::FixedChar, {DataType::String, SubType::FixedChar}},
    {FieldType::Guid, {DataType::String, SubType::Guid}},
    {FieldType::Boolean, {DataType::Boolean}},
    {FieldType::SmallInt, {DataType::SmallInt}},
    {FieldType::Word, {DataType::Word}},
    {FieldType::Integer, {DataType::Integer}},
    {FieldType::AutoInc, {DataType::Integer, SubType::AutoInc}},
    {FieldType::LargeInt, {DataType::LargeInt}},
    {FieldType::Float, {DataType::Float}},
    {FieldType::Currency, {DataType::Float, SubType::Money}},
    {FieldType::Bcd, {DataType::Bcd}},
    {FieldType::Date, {DataType::Date}},
    {FieldType::Time, {DataType::Time}},
    {FieldType::DateTime, {DataType::TimeStamp}},
    {FieldType::Bytes, {DataType::Bytes}},
    {FieldType::VarBytes, {DataType::VarBytes}},
    {FieldType::Blob, {DataType::Blob}},
    {FieldType::Memo, {DataType::Blob, SubType::Memo}},
    {FieldType::Graphic, {DataType::Blob, SubType::Graphic}},
};

// Old tables have further kinds of memo.
bool IsMemo(SubType subType) {
    return subType == SubType::Memo || subType == SubType{24} || subType == SubType{33};
}

// Gives exactly sizeof(Stored) bytes, the lowest first: Encoded<std::int16_t>(258) gives the bytes
// 2 and 1.
template <typename Stored, typename Number>
std::string Encoded(Number number) {
    std::string bytes(sizeof(Stored), '\0');
    WriteLE<Stored>(bytes.data(), static_cast<Stored>(number));
    return bytes;
}

// Goes through Currency, so digits past Currency::kDecimals are rounded away even where the field
// has more decimals. A number that Currency cannot hold throws.
std::string EncodedBcd(double number, int decimals) {
    const auto exact = TryFloatToCurr(RoundFloat(number, std::min(decimals, Currency::kDecimals)));
    if (!exact)
        throw platform::DatasetError(QString("%1 is too large for a decimal field").arg(number));
    std::string bytes(kBcdSize, '\0');
    CurrToTBCD(*exact, decimals, reinterpret_cast<Byte*>(bytes.data()));
    return bytes;
}

}  // namespace

ValueType ToNativeType(FieldType type) {
    const auto entry = std::ranges::find(kTypes, type, &std::pair<FieldType, ValueType>::first);
    return entry == std::end(kTypes) ? ValueType() : entry->second;
}

// Reads the whole table, so that a row with the exact subtype overrides the plain one: Integer
// with AutoInc matches Integer first, then AutoInc, and gives AutoInc. A subtype without a row of
// its own falls back to the plain type. Unknown is left only where no row has the data type.
FieldType ToFieldType(ValueType type) {
    const SubType wanted = IsMemo(type.subType) ? SubType::Memo : type.subType;
    FieldType found = FieldType::Unknown;
    for (const auto& [fieldType, native] : kTypes) {
        if (native.dataType == type.dataType && (native.subType == SubType::None || native.subType == wanted))
            found = fieldType;
    }
    return found;
}

// ReadLE gets a pointer without a length, so for the types of fixed size `bytes` must hold the
// field's full width.
Value DecodeValue(const ValueType& type, ConstByteSpan bytes) {
    const Byte* data = bytes.data();
    switch (type.dataType) {
        case DataType::String: return platform::FromAnsi(AsText(bytes));
        case DataType::Boolean: return ReadLE<std::int16_t>(data) != 0;
        case DataType::SmallInt: return ReadLE<std::int16_t>(data);
        case DataType::Word: return ReadLE<std::uint16_t>(data);
        case DataType::Integer: return ReadLE<std::int32_t>(data);
        case DataType::LargeInt: return ReadLE<std::int64_t>(data);
        case DataType::Float: return ReadLE<double>(data);
        case DataType::Bcd: return TBCDToCurr(data).ToDouble();
        case DataType::Date: return platform::Date::FromDays(ReadLE<std::int32_t>(data) - kDateTimeEpochDay);
        case DataType::Time: return platform::Time::FromMilliseconds(ReadLE<std::int32_t>(data));
        case DataType::TimeStamp:
            return platform::DateTime::FromMilliseconds(std::llround(ReadLE<double>(data)) - kEpochStamp);
        case DataType::Blob:
            // An empty BLOB gives an empty Value, whether it is a memo or not, while an empty
            // String still gives a text.
            if (bytes.empty())
                return {};
            return IsMemo(type.subType) ? Value(platform::FromAnsi(AsText(bytes))) : Value(ToByteArray(bytes));
        case DataType::Bytes:
        case DataType::VarBytes: return ToByteArray(bytes);
        default: return {};
    }
}

std::string EncodeValue(const ValueType& type, int decimals, const Value& value) {
    switch (type.dataType) {
        case DataType::Boolean: return Encoded<std::int16_t>(value.AsBoolean());
        case DataType::SmallInt: return Encoded<std::int16_t>(value.AsInteger());
        case DataType::Word: return Encoded<std::uint16_t>(value.AsInteger());
        case DataType::Integer: return Encoded<std::int32_t>(value.AsInteger());
        case DataType::LargeInt: return Encoded<std::int64_t>(value.AsLargeInt());
        case DataType::Float: return Encoded<double>(value.AsFloat());
        case DataType::Bcd: return EncodedBcd(value.AsFloat(), decimals);
        case DataType::Date: return Encoded<std::int32_t>(value.AsDate().Days() + kDateTimeEpochDay);
        case DataType::Time: return Encoded<std::int32_t>(value.AsTime().Milliseconds());
        case DataType::TimeStamp: return Encoded<double>(value.AsDateTime().Milliseconds() + kEpochStamp);
        default: return value.Is<QByteArray>() ? value.AsBytes().toStdString() : platform::ToAnsi(value.AsString());
    }
}

std::vector<std::string> ToFileNames(const QStringList& names) {
    std::vector<std::string> result;
    for (const QString& name : names)
        result.push_back(name.toStdString());
    return result;
}

QStringList FromFileNames(const std::vector<std::string>& names) {
    QStringList result;
    for (const std::string& name : names)
        result += QString::fromStdString(name);
    return result;
}

// UTF-8 is tried first, as ANSI text with accents is seldom valid UTF-8: a lone byte 233, é in
// Windows-1252, fails and is read as ANSI. Stateless makes a sequence cut off at the end an error
// too.
QString FromMessage(std::string_view text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs only when the result becomes a QString, so this must come before
    // hasError().
    const QString decoded = decoder(QByteArrayView(text.data(), std::ssize(text)));
    return decoder.hasError() ? platform::FromAnsi(text) : decoded;
}

}  // namespace dovudu
