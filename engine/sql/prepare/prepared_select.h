#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sql/prepare/result_fields.h"
#include "engine/sql/prepare/sources.h"
#include "engine/sql/rows/row.h"

namespace dovudu {

enum class ResultShape { Plain, Distinct, Grouped, SingleRow };

// A SELECT that is bound to its tables, with the shape of its result decided.
struct PreparedSelect {
    PreparedSelect(Binder& binder, SelectStatement& statement, bool writable);

    std::string text;
    TDOVUDUSubSelectType subSelectType;
    TDOVUDUMergeType mergeType;
    Sources sources;
    ResultFields fields;
    std::optional<int> topRows;
    std::vector<std::unique_ptr<PreparedSelect>> mergeQueries;

    ResultShape shape = ResultShape::Plain;
    std::vector<std::size_t> groupBy;
    ExprTree having;  // Its field nodes are numbered as the columns, from 1.

    bool hasOrderBy = false;
    // The order of the result: by ORDER BY, else by the groups, else by the master table's primary key as far as the
    // result shows it.
    SortKey order;
    // An index of the master table that gives the rows in that order and is to be used.
    std::optional<int> orderByIndexPos;
    // ORDER BY asks for the order of the master table's primary key, which its file mostly has: driven by that table,
    // a join gives its rows in order, or nearly.
    bool masterKeyGivesOrder = false;

    // The rows are the master table's own, seen through filters.
    bool live = false;
    // COUNT(*), MIN or MAX that the master table's filters and indexes answer without a scan.
    bool simpleFunction = false;
    int simpleFunctionIndexPos = 0;

    // The rows have the IDs of their source records, and so their order.
    bool KeepsRecordIds() const;
    // TOP is met as soon as so many rows are read.
    bool StopsAtTop() const;
};

// `insertTarget` is the table that the query feeds, if any: that one cannot be read live.
std::unique_ptr<PreparedSelect> PrepareSelect(Binder& binder, SelectStatement statement, bool wantLive,
                                              const TableLocation* insertTarget = nullptr);

}  // namespace dovudu
