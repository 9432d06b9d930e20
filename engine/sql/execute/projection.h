#pragma once

#include "engine/sql/execute/execution.h"
#include "engine/sql/prepare/prepared_select.h"

namespace dovudu {

// Computes the columns of a SELECT from the current records of its tables.
class Projection {
public:
    Projection(const PreparedSelect& select, const Execution& execution);

    // NULLs of the types of the first `count` columns.
    Row EmptyRow(std::size_t count) const;
    // The value of a column, or the argument of an aggregate, in the type that `value` has.
    void Compute(const TDOVUDUResultField& column, NativeValue& value) const;
    // Every visible column; for a query without aggregates.
    void PopulateResultRecord(Row& row) const;
    // Converts a computed value to the type that `value` has.
    void Assign(const TDOVUDUResultField& column, const NativeValue& computed, NativeValue& value) const;

private:
    const PreparedSelect& select_;
    const Execution& execution_;
    Evaluator evaluator_;
    bool keepsRecordIds_;
};

}  // namespace dovudu
