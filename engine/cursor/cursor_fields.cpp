// The cursor's field list, and field values in its record buffers.

#include <algorithm>
#include <utility>

#include "engine/base/text/strings.h"
#include "engine/base/values/conversions.h"
#include "engine/cursor/cursor.h"
#include "engine/cursor/records/field_access.h"
#include "engine/cursor/records/record_rules.h"
#include "engine/cursor/structure/structure_rules.h"
#include "engine/storage/session/database_manager.h"

namespace dovudu {

void TDOVUDUCursor::TakeTableFields(int localeID, int physicalRecordSize) {
    isOpen_ = true;
    localeID_ = localeID;
    recordSize_ = physicalRecordSize_ = physicalRecordSize;
    fields_.assign(PhysicalFields().begin(), PhysicalFields().end());
    hasExpressionFields_ = false;
    hasDefaultValues_ = std::ranges::any_of(fields_, [](const auto& field) { return !field.defaultValue.empty(); });
    ForgetDefaultRecord();

    const std::string& origin = database_->Session().GetIsServer() ? database_->Name() : database_->Directory();
    for (TDOVUDUFieldDefinition& field : fields_) {
        field.originFieldNum = field.fieldNum;
        if (!mode_.resultSet) {
            field.fieldOrigin = (tableName_ + '.' + field.fieldName).substr(0, kMaxDescriptionLength);
            field.fieldDatabaseOrigin = origin.substr(0, kMaxDescriptionLength);
        }
    }
}

void TDOVUDUCursor::SetFieldMapping(std::vector<TDOVUDUFieldDefinition> fields) {
    VerifyFieldMapping(fields, Names());
    fields_ = std::move(fields);
    hasFieldMapping_ = true;
    recordSize_ = physicalRecordSize_;
    for (TDOVUDUFieldDefinition& field : fields_) {
        if (field.expressionField) {
            field.offset = std::exchange(recordSize_, recordSize_ + 1 + field.dataSize);
        }
        if (field.expressionField && field.expressionTokens) {
            expressionReader_.Adopt(*field.expressionTokens);
        }
    }
    hasExpressionFields_ = recordSize_ > physicalRecordSize_;
}

const TDOVUDUFieldDefinition& TDOVUDUCursor::LookUpFieldDefinition(int field, FieldScope scope) const {
    const std::span<const TDOVUDUFieldDefinition> fields = scope == FieldScope::Cursor ? Fields() : PhysicalFields();
    if (field >= 1 && field <= std::ssize(fields)) {
        return fields[field - 1];
    }
    if (field != kRecordIdField && field != kRecordHashField) {
        Raise(DOVUDU_OUTOFRANGE, {.fieldName = std::to_string(field)});
    }
    return PseudoField(field);
}

int TDOVUDUCursor::FindField(std::string_view name, FieldScope scope) const {
    const auto named = [name](const TDOVUDUFieldDefinition& field) { return SameText(field.fieldName, name); };
    const std::span<const TDOVUDUFieldDefinition> fields = scope == FieldScope::Cursor ? Fields() : PhysicalFields();
    if (const auto found = std::ranges::find_if(fields, named); found != fields.end()) {
        return static_cast<int>(found - fields.begin()) + 1;
    }
    for (const int pseudo : {kRecordIdField, kRecordHashField}) {
        if (scope == FieldScope::Physical && named(PseudoField(pseudo))) {
            return pseudo;
        }
    }
    return 0;
}

const TDOVUDUFieldDefinition& TDOVUDUCursor::GetFieldDefinitionByName(std::string_view name) const {
    const int field = FindField(name);
    if (field == 0) {
        Raise(DOVUDU_OUTOFRANGE, {.fieldName = std::string(name)});
    }
    return GetFieldDefinition(field);
}

const TDOVUDUFieldDefinition* TDOVUDUCursor::GetPhysicalFieldDefinitionForFieldName(std::string_view name) const {
    const TDOVUDUFieldDefinition& field = GetFieldDefinitionByName(name);
    const bool computed = field.expressionField || field.originFieldNum == 0;
    return computed ? nullptr : &GetFieldDefinition(field.originFieldNum, FieldScope::Physical);
}

void TDOVUDUCursor::UpdateFieldDefinitionByPos(int field, const TDOVUDUFieldDefinition& definition) {
    if (field < 1 || field > FieldCount()) {
        Raise(DOVUDU_OUTOFRANGE, {.fieldName = std::to_string(field)});
    }
    fields_[field - 1] = definition;
}

void TDOVUDUCursor::InitRecord(ByteSpan record) {
    if (!hasDefaultValues_) {
        std::ranges::fill(record.first(recordSize_), 0);
        return;
    }
    const std::span<const TDOVUDUFieldDefinition> fields = PhysicalFields();
    DefaultRecord& made = defaultRecord_;
    if (std::cmp_not_equal(made.bytes.size(), recordSize_) || made.fields != fields.data() ||
        made.fieldCount != fields.size()) {
        MakeDefaultRecord();
    }
    std::ranges::copy(made.bytes, record.begin());
    for (const std::size_t varying : made.varying) {
        PutDefaultValue(fields[varying], record.data());
    }
    CalculateExpressionFields(record);
}

// Every record added begins from it, so each default is read from its text once rather than for each record.
void TDOVUDUCursor::MakeDefaultRecord() {
    const std::span<const TDOVUDUFieldDefinition> fields = PhysicalFields();
    DefaultRecord made{
        .bytes = Bytes(static_cast<std::size_t>(recordSize_)), .fields = fields.data(), .fieldCount = fields.size()};
    for (std::size_t n = 0; n < fields.size(); ++n) {
        if (DefaultVaries(fields[n])) {
            made.varying.push_back(n);
        } else {
            PutDefaultValue(fields[n], made.bytes.data());
        }
    }
    defaultRecord_ = std::move(made);
}

std::optional<ConstByteSpan> TDOVUDUCursor::GetField(int field, ConstByteSpan record, FieldScope scope) const {
    return InternalGetField(GetFieldDefinition(field, scope), record.data());
}

void TDOVUDUCursor::PutField(int field, ByteSpan record, std::optional<ConstByteSpan> value, FieldScope scope) {
    const TDOVUDUFieldDefinition& definition = GetFieldDefinition(field, scope);
    if (!definition.expressionField) {
        InternalPutField(definition, record.data(), value, !mode_.suppressFieldTrimming);
        CalculateExpressionFields(record);
    }
}

NativeValue TDOVUDUCursor::EvaluateExpressionField(const TDOVUDUFieldDefinition& field, ConstByteSpan record) {
    NativeValue value = NullValue(TypeOf(field));
    if (field.expressionTokens) {
        if (field.IsBlob()) {
            value.dataSize = 0;  // Of any length.
        }
        ConvertExpression(expressionReader_.Evaluate(*field.expressionTokens, record), value);
    }
    return value;
}

void TDOVUDUCursor::CalculateExpressionFields(ByteSpan record) {
    if (!hasExpressionFields_) {
        return;
    }
    for (const TDOVUDUFieldDefinition& field : fields_) {
        if (!field.expressionField) {
            continue;
        }
        const NativeValue value = EvaluateExpressionField(field, record);
        if (field.IsBlob()) {
            // The value itself is computed again when it is opened, so that reading records holds no handles.
            record[field.offset] = value.bytes.empty() ? 0 : 1;
        } else if (value.isNull) {
            InternalPutField(field, record.data(), std::nullopt);
        } else if (field.HasLength()) {
            InternalPutField(field, record.data(), AsBytes(value.bytes), !mode_.suppressFieldTrimming);
        } else {
            record[field.offset] = 1;
            value.Store(&record[field.offset + 1]);
        }
    }
}

}  // namespace dovudu
