#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/expr/eval/evaluator.h"
#include "engine/cursor/filter/record_fields.h"
#include "engine/sql/parse/syntax.h"
#include "engine/sql/prepare/table_location.h"

namespace dovudu {

TDOVUDUFieldDefinition DefineField(std::string name, const ValueType& type);
void SetFieldType(TDOVUDUFieldDefinition& field, const ValueType& type);

// Puts a value of the field's own type into a record, as it is. Not for a BLOB.
void StoreFieldValue(const TDOVUDUFieldDefinition& field, const NativeValue& value, Byte* record);

// One table of a statement: a cursor of its own, and the record that its field nodes read.
class TDOVUDUSourceTable final : public ExprDataSource {
public:
    // Opens the table. `number` is its place in the statement's text, from 0.
    TDOVUDUSourceTable(TDOVUDUDatabaseManager& home, const TableReference& reference, std::size_t number,
                       bool writable);

    const TableLocation& Location() const { return location_; }
    const std::string& Name() const { return location_.tableName; }
    const std::string& Alias() const { return alias_; }
    std::size_t Number() const { return number_; }
    TDOVUDUCursor& Cursor() const { return *cursor_; }

    std::span<const TDOVUDUFieldDefinition> Fields() const { return fields_; }
    // These know the pseudo-fields too. Null when there is no field of that name.
    const TDOVUDUFieldDefinition* FindField(std::string_view name) const;
    const TDOVUDUFieldDefinition& Field(int number) const {
        return number > 0 ? fields_[number - 1] : PseudoField(number);
    }
    // Makes a node stand for the field.
    void Bind(TDOVUDUExprToken& token, const TDOVUDUFieldDefinition& field);

    // Forgets the last execution, goes back to physical order and takes in what others have written.
    void Reset();
    void DropFilters();
    // A condition on this table alone that no filter applies.
    void SetRowCheck(std::shared_ptr<TDOVUDUExprToken> condition) { rowCheck_ = std::move(condition); }
    bool PassesRowCheck(const Evaluator& evaluator) const { return !rowCheck_ || evaluator.Holds(*rowCheck_); }
    bool HasRowCheck() const { return rowCheck_ != nullptr; }

    ByteSpan Record() { return record_; }
    bool NextRecord() { return cursor_->GetNextRecord(record_) == ReadResult::Ok; }
    bool PriorRecord() { return cursor_->GetPriorRecord(record_) == ReadResult::Ok; }
    // Makes every field NULL.
    void ClearRecord();
    // `value` has the field's type.
    void ReadField(const TDOVUDUFieldDefinition& field, NativeValue& value) const;

    // The packed form of a record has only its prefix and the fields that nodes are bound to.
    std::size_t PackedSize() const;
    void PackRecord(Bytes& target) const;
    // Gives the byte after the packed record.
    const Byte* UnpackRecord(const Byte* packed);

    std::string SourceTableName() const override { return Name(); }
    bool TextSearch(const std::string& fieldName, std::string_view words, std::string_view value) override;
    int TextOccurs(const std::string& fieldName, std::string_view words, std::string_view value) override;
    int LastAutoIncValue() override;

private:
    struct Extent {
        int begin;
        int end;
    };

    void IncludeInPacking(Extent extent);

    TableLocation location_;
    std::string alias_;
    std::size_t number_;
    std::unique_ptr<TDOVUDUCursor> cursor_;
    std::vector<TDOVUDUFieldDefinition> fields_;
    Bytes record_;
    std::vector<Extent> packedExtents_;  // In order; no two touch.
    std::shared_ptr<TDOVUDUExprToken> rowCheck_;
};

// Computes trees whose fields are bound to source tables.
Evaluator SourceEvaluator(const TDOVUDULocale& locale);

}  // namespace dovudu
