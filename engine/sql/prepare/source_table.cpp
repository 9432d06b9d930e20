#include "engine/sql/prepare/source_table.h"

#include <algorithm>
#include <cstring>

#include "engine/base/text/strings.h"
#include "engine/cursor/records/field_access.h"
#include "engine/storage/format/record_layout.h"

namespace dovudu {
namespace {

class SourceFieldReader final : public FieldReader {
public:
    void ReadField(TDOVUDUExprToken& field) override {
        const auto& table = static_cast<const TDOVUDUSourceTable&>(*field.dataSource);
        table.ReadField(table.Field(field.fieldNumber), field.value);
    }
};

}  // namespace

TDOVUDUFieldDefinition DefineField(std::string name, const ValueType& type) {
    TDOVUDUFieldDefinition field{.fieldName = std::move(name)};
    SetFieldType(field, type);
    return field;
}

void SetFieldType(TDOVUDUFieldDefinition& field, const ValueType& type) {
    field.dataType = type.dataType;
    field.subType = type.subType;
    field.length = !field.HasLength() ? 0 : type.dataType == DataType::String ? type.dataSize - 1 : type.dataSize;
    field.decimals = type.dataType == DataType::Bcd ? type.decimals : 0;
    UpdateFieldSize(field);
    UpdateFieldDecimals(field);
}

void StoreFieldValue(const TDOVUDUFieldDefinition& field, const NativeValue& value, Byte* record) {
    Byte* flag = record + field.offset;
    *flag = value.isNull ? 0 : 1;
    if (value.isNull) {
        std::fill_n(flag + 1, field.dataSize, 0);
    } else {
        value.Store(flag + 1);
    }
}

TDOVUDUSourceTable::TDOVUDUSourceTable(TDOVUDUDatabaseManager& home, const TableReference& reference,
                                       std::size_t number, bool writable)
    : location_(LocateTable(home, reference.name)), alias_(reference.alias), number_(number) {
    location_.CheckRight(DatabaseRight::Read);
    cursor_ = location_.CreateCursor({.exclusive = reference.exclusive, .readOnly = !writable, .sourceTable = true});
    cursor_->OpenCursor();
    fields_.assign(cursor_->PhysicalFields().begin(), cursor_->PhysicalFields().end());
    record_.resize(static_cast<std::size_t>(cursor_->RecordSize()));
    IncludeInPacking({0, kRecordPrefixSize});
}

const TDOVUDUFieldDefinition* TDOVUDUSourceTable::FindField(std::string_view name) const {
    for (int number = static_cast<int>(fields_.size()); number >= kRecordHashField; --number) {
        if (number != 0 && SameText(Field(number).fieldName, name)) {
            return &Field(number);
        }
    }
    return nullptr;
}

void TDOVUDUSourceTable::Bind(TDOVUDUExprToken& token, const TDOVUDUFieldDefinition& field) {
    token.dataSource = this;
    token.sourceAlias = alias_;
    token.fieldNumber = field.fieldNum;
    token.value.SetType(TypeOf(field));
    if (field.fieldNum > 0) {
        IncludeInPacking({field.offset, field.offset + 1 + field.dataSize});
    } else {
        token.value.subType = SubType::None;  // The record hash compares as any bytes do.
    }
}

void TDOVUDUSourceTable::IncludeInPacking(Extent extent) {
    const auto first = std::ranges::lower_bound(packedExtents_, extent.begin, {}, &Extent::end);
    auto last = first;
    for (; last != packedExtents_.end() && last->begin <= extent.end; ++last) {
        extent = {std::min(extent.begin, last->begin), std::max(extent.end, last->end)};
    }
    packedExtents_.insert(packedExtents_.erase(first, last), extent);
}

void TDOVUDUSourceTable::Reset() {
    DropFilters();
    cursor_->Refresh();
}

void TDOVUDUSourceTable::DropFilters() {
    rowCheck_.reset();
    cursor_->DropFilter(kAllFilters);
    cursor_->SetIndexPos(kPhysicalIndexPos);
}

void TDOVUDUSourceTable::ClearRecord() {
    std::ranges::fill(record_, 0);
}

void TDOVUDUSourceTable::ReadField(const TDOVUDUFieldDefinition& field, NativeValue& value) const {
    if (IsPseudoField(field) && GetRecordID(record_.data()) == 0) {
        value.SetNull();  // The record is cleared.
    } else {
        LoadFieldValue(*cursor_, field, record_, value);
    }
}

std::size_t TDOVUDUSourceTable::PackedSize() const {
    std::size_t size = 0;
    for (const auto [begin, end] : packedExtents_) {
        size += static_cast<std::size_t>(end - begin);
    }
    return size;
}

void TDOVUDUSourceTable::PackRecord(Bytes& target) const {
    for (const auto [begin, end] : packedExtents_) {
        target.insert(target.end(), record_.begin() + begin, record_.begin() + end);
    }
}

const Byte* TDOVUDUSourceTable::UnpackRecord(const Byte* packed) {
    for (const auto [begin, end] : packedExtents_) {
        std::copy_n(packed, end - begin, record_.begin() + begin);
        packed += end - begin;
    }
    return packed;
}

bool TDOVUDUSourceTable::TextSearch(const std::string& fieldName, std::string_view words, std::string_view value) {
    return RecordFields(*cursor_).TextSearch(fieldName, words, value);
}

int TDOVUDUSourceTable::TextOccurs(const std::string& fieldName, std::string_view words, std::string_view value) {
    return RecordFields(*cursor_).TextOccurs(fieldName, words, value);
}

int TDOVUDUSourceTable::LastAutoIncValue() {
    return RecordFields(*cursor_).LastAutoIncValue();
}

Evaluator SourceEvaluator(const TDOVUDULocale& locale) {
    static SourceFieldReader reader;
    return Evaluator(locale, &reader);
}

}  // namespace dovudu
