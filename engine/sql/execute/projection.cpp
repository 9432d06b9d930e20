#include "engine/sql/execute/projection.h"

#include "engine/base/expr/tree.h"
#include "engine/storage/format/record_layout.h"

namespace dovudu {

Projection::Projection(const PreparedSelect& select, const Execution& execution)
    : select_(select),
      execution_(execution),
      evaluator_(SourceEvaluator(select.sources.Locale())),
      keepsRecordIds_(select.KeepsRecordIds()) {}

Row Projection::EmptyRow(std::size_t count) const {
    Row row;
    row.values.reserve(count);
    for (std::size_t column = 0; column < count; ++column) {
        row.values.push_back(NullValue(select_.fields[column].type));
    }
    return row;
}

void Projection::Compute(const TDOVUDUResultField& column, NativeValue& value) const {
    if (column.field != nullptr) {
        column.table->ReadField(*column.field, value);
    } else {
        Assign(column, evaluator_.Evaluate(column.calculation == rcNone ? *column.tokens : column.tokens->Argument(0)),
               value);
    }
}

void Projection::PopulateResultRecord(Row& row) const {
    for (std::size_t column = 0; column < row.values.size(); ++column) {
        Compute(select_.fields[column], row.values[column]);
    }
    if (keepsRecordIds_) {
        row.recordId = GetRecordID(select_.sources.Master().Record().data());
    }
}

void Projection::Assign(const TDOVUDUResultField& column, const NativeValue& computed, NativeValue& value) const {
    if (!AssignAsField(computed, value)) {
        ExecuteError(execution_.database,
                     "Internal error: type mismatch in column expression " + BuildExpressionLiteral(*column.tokens));
    }
}

}  // namespace dovudu
