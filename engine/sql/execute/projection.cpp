/*
 * Computes result columns from the current records of the source tables, either as values in a Row
 * or straight into a record of the target's layout. Compute is the general way, through a field
 * read or an expression. FillRecord avoids it for plain columns whose type matches the target's
 * and copies their bytes instead. The choice for each column is made on the first call and kept
 * for the later ones.
 */
#include "engine/sql/execute/projection.h"

#include <cstring>

#include "engine/base/expr/tree.h"
#include "engine/storage/format/record_layout.h"

namespace dovudu {

Projection::Projection(const PreparedSelect& select, const Execution& execution)
    : select_(select),
      execution_(execution),
      evaluator_(SourceEvaluator(select.sources.Locale())),
      keepsRecordIds_(select.KeepsRecordIds()) {}

// Each NULL carries its column's type, since Assign converts to the type that the destination
// already has.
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
        // Of an aggregate only the argument is computed: for SUM(A * 2) this gives A * 2 of the
        // current row, and the adding up is left to the caller.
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

std::int32_t Projection::RecordId() const {
    return keepsRecordIds_ ? GetRecordID(select_.sources.Master().Record().data()) : 0;
}

// Reading such a field's value and storing it in a field of the same type gives the same bytes, NULL included.
Projection::Copy Projection::CopyOf(const TDOVUDUResultField& column, const TDOVUDUFieldDefinition& target) {
    // The types must agree on both sides, because a copy converts nothing.
    if (!column.IsPlain() || column.field->fieldNum <= 0 || column.type != TypeOf(*column.field) ||
        column.type != TypeOf(target)) {
        return Copy::None;
    }
    switch (column.type.dataType) {
        case DataType::SmallInt:
        case DataType::Word:
        case DataType::Integer:
        case DataType::Date:
        case DataType::Time:
        case DataType::LargeInt:
        case DataType::Bytes:
        case DataType::VarBytes: return Copy::Bytes;
        case DataType::Float: return Copy::Float;
        case DataType::String: return Copy::Text;
        // Every other type takes the general way through Compute.
        default: return Copy::None;
    }
}

void Projection::FillRecord(std::span<const TDOVUDUFieldDefinition> fields, Row& row, Byte* record) {
    // Decided once, so later calls must pass the same fields and a row with as many columns.
    if (copies_.empty()) {
        for (std::size_t column = 0; column < row.values.size(); ++column) {
            const TDOVUDUResultField& source = select_.fields[column];
            const Copy copy = CopyOf(source, fields[column]);
            copies_.push_back({.copy = copy,
                               .table = source.table,
                               .from = copy == Copy::None ? 0 : static_cast<std::size_t>(source.field->offset),
                               .to = static_cast<std::size_t>(fields[column].offset),
                               .size = copy == Copy::None ? 0 : static_cast<std::size_t>(source.field->dataSize)});
        }
    }
    for (std::size_t column = 0; column < row.values.size(); ++column) {
        const ColumnCopy& copy = copies_[column];
        if (copy.copy == Copy::None) {
            Compute(select_.fields[column], row.values[column]);
            StoreFieldValue(fields[column], row.values[column], record);
        } else {
            // The value in `row` is not touched here, so after the call it does not show what was
            // stored for a copied column.
            CopyField(copy, copy.table->Record().data(), record);
        }
    }
}

// The target is all zeros, which is also what a NULL leaves there. Numbers of the usual sizes are copied as such,
// where a copy of any size is a call.
void Projection::CopyField(const ColumnCopy& copy, const Byte* from, Byte* to) {
    from += copy.from;
    to += copy.to;
    // The first byte of a field tells whether it has a value, 0 meaning NULL; the value itself
    // starts at the second byte.
    if (from[0] == 0) {
        return;
    }
    to[0] = 1;
    const auto value = [&] {
        switch (copy.size) {
            case 2: std::memcpy(to + 1, from + 1, 2); break;
            case 4: std::memcpy(to + 1, from + 1, 4); break;
            case 8: std::memcpy(to + 1, from + 1, 8); break;
            default: std::memcpy(to + 1, from + 1, copy.size); break;
        }
    };
    switch (copy.copy) {
        case Copy::Bytes: value(); break;
        case Copy::Float:
            // Negative zero also equals 0 and is skipped, so the target keeps its zero bytes and
            // every zero is stored alike. The flag is set already, so it does not become NULL.
            if (ReadLE<double>(from + 1) != 0) {
                value();
            }
            break;
        case Copy::Text:
            // Copies only up to the terminating zero, so stale bytes behind a shorter text do not
            // reach the target. At most `size` - 1 bytes are taken: 10 of a field of 11, which
            // leaves the last byte zero.
            std::memcpy(to + 1, from + 1,
                        strnlen(reinterpret_cast<const char*>(from + 1), copy.size > 0 ? copy.size - 1 : 0));
            break;
        case Copy::None: break;
    }
}

// `value` must have the column's type on entry, as it decides what `computed` is converted to. The
// error quotes the whole expression, the aggregate included.
void Projection::Assign(const TDOVUDUResultField& column, const NativeValue& computed, NativeValue& value) const {
    if (!AssignAsField(computed, value)) {
        ExecuteError(execution_.database,
                     "Internal error: type mismatch in column expression " + BuildExpressionLiteral(*column.tokens));
    }
}

}  // namespace dovudu
