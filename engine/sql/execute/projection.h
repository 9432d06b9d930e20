#pragma once

#include <cstdint>
#include <span>
#include <vector>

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

    // The same straight into a record of `fields`, which have the columns' types, one after the other; `row` is for
    // the columns that are computed. The record holds zeros at first.
    void FillRecord(std::span<const TDOVUDUFieldDefinition> fields, Row& row, Byte* record);
    // What the record ID of the result's row is to be.
    std::int32_t RecordId() const;
    // Converts a computed value to the type that `value` has.
    void Assign(const TDOVUDUResultField& column, const NativeValue& computed, NativeValue& value) const;

private:
    // How a column that shows a field goes into a record as its bytes lie: a number of fixed size as it is, a float
    // but for a negative zero, a string up to its end. Columns of other types, and computed ones, are stored from
    // their values.
    enum class Copy { None, Bytes, Float, Text };
    // Where a column's bytes come from and go to, worked out once.
    struct ColumnCopy {
        Copy copy;
        TDOVUDUSourceTable* table;
        std::size_t from;
        std::size_t to;
        std::size_t size;
    };
    static Copy CopyOf(const TDOVUDUResultField& column, const TDOVUDUFieldDefinition& target);
    static void CopyField(const ColumnCopy& copy, const Byte* from, Byte* to);

    const PreparedSelect& select_;
    const Execution& execution_;
    Evaluator evaluator_;
    bool keepsRecordIds_;
    std::vector<ColumnCopy> copies_;  // Of the visible columns, from the first FillRecord on.
};

}  // namespace dovudu
