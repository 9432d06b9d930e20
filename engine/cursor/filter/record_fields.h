#pragma once

#include "engine/base/bytes.h"
#include "engine/base/expr/eval/evaluator.h"
#include "engine/storage/format/field_definition.h"

namespace dovudu {

class TDOVUDUCursor;

inline ValueType TypeOf(const TDOVUDUFieldDefinition& field) {
    return {field.dataType, field.subType, field.dataSize, field.dataDecimals};
}

// Gives expressions the stored fields of one record buffer of an open cursor. Field nodes carry physical numbers.
class RecordFields final : public FieldReader, public ExprDataSource {
public:
    explicit RecordFields(TDOVUDUCursor& cursor) : cursor_(cursor) {}

    // Gives a tree's field nodes their types and, where they have none, this object as their data source.
    // Raises DOVUDU_OUTOFRANGE for a field that the table lacks.
    void Adopt(TDOVUDUExprToken& tree);
    // By the table's locale.
    const NativeValue& Evaluate(TDOVUDUExprToken& tree, ConstByteSpan record);

    // The buffer must last until the evaluation ends.
    void Bind(ConstByteSpan record) { record_ = record; }

    void ReadField(TDOVUDUExprToken& field) override;

    std::string SourceTableName() const override;
    bool TextSearch(const std::string& fieldName, std::string_view words, std::string_view value) override;
    int TextOccurs(const std::string& fieldName, std::string_view words, std::string_view value) override;
    int LastAutoIncValue() override;

private:
    TDOVUDUCursor& cursor_;
    ConstByteSpan record_;
};

}  // namespace dovudu
