#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/sql/prepare/sources.h"

namespace dovudu {

inline constexpr int kMaxFieldSize = 512;

// One column of a SELECT.
struct TDOVUDUResultField {
    // Of an aggregate, the call. In an expression over aggregates each call has become a field node whose number is
    // the place of a hidden column, from 1.
    ExprTree tokens;
    std::string resultName;
    ValueType type;
    ValueType mergedType;  // The same, or wider for the sake of the queries that are merged in.
    // The field that it shows or aggregates; null when that is computed.
    TDOVUDUSourceTable* table = nullptr;
    const TDOVUDUFieldDefinition* field = nullptr;
    TDOVUDUResultCalculation calculation = rcNone;
    ValueType argumentType;
    std::string listSeparator;
    bool isAggregateExpression = false;

    bool IsPlain() const { return field != nullptr && calculation == rcNone; }
    bool UsesAggregates() const { return calculation != rcNone || isAggregateExpression; }
    bool IsBlob() const { return type.dataType == DataType::Blob; }
};

// The columns that the caller sees, then the hidden aggregates that expressions among them need.
struct ResultFields : std::vector<TDOVUDUResultField> {
    std::size_t visibleCount = 0;

    std::span<const TDOVUDUResultField> Visible() const { return {data(), visibleCount}; }
    // The visible column that a name means: a field that it shows, or its result name. With `allowCalculations`, and
    // when there is no such column, one that aggregates that field.
    std::optional<std::size_t> FindResultField(const TDOVUDUExprToken& name, bool allowCalculations) const;
    // A node that stands for a column, at the place of `original`.
    ExprTree ReferenceTo(std::size_t column, const TDOVUDUExprToken& original) const;
};

// Expands "*", then binds, types and names the columns.
ResultFields VerifyResultFields(Binder& binder, const Sources& sources, std::vector<SelectColumn> columns);

// Raises when there are more than kMaxFields. `kind` is "", or a clause and a blank.
void CheckColumnCount(const Binder& binder, std::size_t count, const TDOVUDUExprToken& last, std::string_view kind);

}  // namespace dovudu
