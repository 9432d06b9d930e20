#include "platform/dataset/field_def.h"

#include <cmath>

#include "platform/dataset/dataset_error.h"

namespace platform {
namespace {

template <typename Stored>
Value WholeNumber(const Value& value) {
    const qint64 number = value.AsLargeInt();
    if (!std::in_range<Stored>(number)) {
        throw DatasetError(QString("%1 is not a valid value. The allowed range is %2 to %3")
                               .arg(number)
                               .arg(std::numeric_limits<Stored>::min())
                               .arg(std::numeric_limits<Stored>::max()));
    }
    return number;
}

Value FiniteNumber(const Value& value) {
    const double number = value.AsFloat();
    if (!std::isfinite(number))
        throw DatasetError("Invalid floating point operation");
    return number;
}

}  // namespace

Value ConvertTo(FieldType type, const Value& value) {
    if (value.IsNull())
        return {};
    if (const QString* text = std::get_if<QString>(&value.Raw())) {
        if (IsText(type) ? text->isEmpty() : QStringView(*text).trimmed().isEmpty())
            return {};
    }
    switch (type) {
        case FieldType::Unknown: return value;
        case FieldType::String:
        case FieldType::FixedChar:
        case FieldType::Guid:
        case FieldType::Memo: return value.AsString();
        case FieldType::Boolean: return value.AsBoolean();
        case FieldType::SmallInt: return WholeNumber<qint16>(value);
        case FieldType::Word: return WholeNumber<quint16>(value);
        case FieldType::Integer:
        case FieldType::AutoInc: return WholeNumber<qint32>(value);
        case FieldType::LargeInt: return value.AsLargeInt();
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Bcd: return FiniteNumber(value);
        case FieldType::Date: return value.AsDate().IsZero() ? Value() : value.AsDate();
        case FieldType::Time: return value.AsTime();
        case FieldType::DateTime: return value.AsDateTime().IsZero() ? Value() : value.AsDateTime();
        case FieldType::Bytes:
        case FieldType::VarBytes:
        case FieldType::Blob:
        case FieldType::Graphic: return value.AsBytes().isEmpty() ? Value() : value.AsBytes();
    }
    return value;
}

}  // namespace platform
