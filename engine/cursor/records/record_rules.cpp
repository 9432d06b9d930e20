#include "engine/cursor/records/record_rules.h"

#include <algorithm>
#include <limits>

#include "engine/base/os.h"
#include "engine/base/text/strings.h"
#include "engine/base/values/conversions.h"
#include "engine/base/values/date_time.h"
#include "engine/base/values/literals.h"
#include "engine/cursor/cursor.h"
#include "engine/cursor/records/field_access.h"

namespace dovudu {
namespace {

std::int64_t ReadTimeStampLiteral(std::string_view literal) {
    const std::int64_t now = CurrentTimeStamp();
    if (SameText(literal, "CURRENT_TIMESTAMP")) {
        return now;
    }
    if (SameText(literal, "CURRENT_DATE")) {
        return MakeTimeStamp(DayOf(now), 0);
    }
    if (SameText(literal, "CURRENT_TIME")) {
        return MakeTimeStamp(kDateTimeEpochDay, TimeOf(now));
    }
    const std::optional<std::int32_t> time = TryStrToAnsiTime(literal);
    return time ? MakeTimeStamp(kDateTimeEpochDay, *time) : StrToAnsiDateTime(literal);
}

std::int64_t ReadWholeLiteral(DataType type, std::string_view literal) {
    switch (type) {
        case DataType::Date:
            return SameText(literal, "CURRENT_DATE") ? DayOf(CurrentTimeStamp()) : StrToAnsiDate(literal);
        case DataType::Time:
            return SameText(literal, "CURRENT_TIME") ? TimeOf(CurrentTimeStamp()) : StrToAnsiTime(literal);
        case DataType::TimeStamp: return ReadTimeStampLiteral(literal);
        case DataType::Boolean: return StrToAnsiBoolean(literal) ? 1 : 0;
        case DataType::Bcd: return StrToAnsiCurr(literal).scaled;
        default: return TryStrToInteger(literal).value_or(0);
    }
}

// A default, minimum or maximum as a value of its field's type.
NativeValue ReadLiteral(const TDOVUDUFieldDefinition& field, std::string_view literal) {
    NativeValue value = NullValue(TypeOf(field));
    if (field.HasLength()) {
        value.SetBytes(literal);
    } else if (field.dataType == DataType::Float) {
        value.SetReal(StrToAnsiFloat(literal));
    } else {
        value.SetInteger(ReadWholeLiteral(field.dataType, literal));
    }
    return value;
}

// A NULL string is checked as the empty one; other NULLs, BLOBs and bytes pass.
void CheckBounds(const TDOVUDUCursor& cursor, const TDOVUDUFieldDefinition& field, const Byte* record) {
    const bool hasValue = HasValue(field, record);
    if (field.IsBlob() || IsBytesType(field.dataType) || (!hasValue && field.dataType != DataType::String)) {
        return;
    }
    NativeValue value = NullValue(TypeOf(field));
    if (hasValue) {
        value.Load(FieldData(field, record));
    }
    const TDOVUDULocale& locale = GetLocale(cursor.LocaleID());
    if (!field.minimum.empty() && CompareValues(value, ReadLiteral(field, field.minimum), locale) < 0) {
        cursor.Raise(DOVUDU_MINVALERR, {.fieldName = field.fieldName});
    }
    if (!field.maximum.empty() && CompareValues(value, ReadLiteral(field, field.maximum), locale) > 0) {
        cursor.Raise(DOVUDU_MAXVALERR, {.fieldName = field.fieldName});
    }
}

}  // namespace

void PutDefaultValue(const TDOVUDUFieldDefinition& field, Byte* record) {
    if (field.defaultValue.empty() || field.IsBlob()) {
        return;
    }
    if (field.dataType == DataType::String && SameText(field.defaultValue, "CURRENT_GUID")) {
        InternalPutField(field, record, AsBytes(OSCreateGUIDString()));
    } else if (field.HasLength()) {
        InternalPutField(field, record, AsBytes(field.defaultValue));
    } else {
        record[field.offset] = 1;
        ReadLiteral(field, field.defaultValue).Store(record + field.offset + 1);
    }
}

bool DefaultVaries(const TDOVUDUFieldDefinition& field) {
    switch (field.dataType) {
        case DataType::Date:
        case DataType::Time:
        case DataType::TimeStamp: return true;
        case DataType::String: return SameText(field.defaultValue, "CURRENT_GUID");
        default: return false;
    }
}

void CheckRecordValidity(const TDOVUDUCursor& cursor, std::span<const TDOVUDUFieldDefinition> fields,
                         const Byte* record) {
    for (const TDOVUDUFieldDefinition& field : fields) {
        if (field.required && !HasValue(field, record)) {
            cursor.Raise(DOVUDU_REQDERR, {.fieldName = field.fieldName});
        }
        if (!field.minimum.empty() || !field.maximum.empty()) {
            CheckBounds(cursor, field, record);
        }
    }
}

void SetAutoIncFields(std::span<const TDOVUDUFieldDefinition> fields, Byte* record, std::int32_t lastAutoIncId) {
    for (const TDOVUDUFieldDefinition& field : fields) {
        if (IsAutoInc(field) && !HasValue(field, record)) {
            record[field.offset] = 1;
            WriteLE<std::int32_t>(record + field.offset + 1, WrapIncInteger(lastAutoIncId));
        }
    }
}

std::int32_t LastAutoIncAfter(std::span<const TDOVUDUFieldDefinition> fields, const Byte* record,
                              std::int32_t lastAutoIncId) {
    for (const TDOVUDUFieldDefinition& field : fields) {
        if (IsAutoInc(field) && HasValue(field, record)) {
            const auto value = ReadLE<std::int32_t>(FieldData(field, record));
            const bool wraps = lastAutoIncId == std::numeric_limits<std::int32_t>::max();
            lastAutoIncId = wraps ? value : std::max(lastAutoIncId, value);
        }
    }
    return lastAutoIncId;
}

}  // namespace dovudu
