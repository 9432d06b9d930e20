#pragma once

// Running a prepared SELECT for its rows.

#include <functional>

#include "engine/sql/execute/execution.h"
#include "engine/sql/execute/result_table.h"
#include "engine/sql/prepare/prepared_select.h"

namespace dovudu {

// Takes one row of the visible columns, in their merged types. The row is only lent.
using RowSink = std::function<void(const Row&)>;

// Gives the rows of the outermost query in no particular order; only as many as must be are held in memory.
void ProduceRows(const PreparedSelect& select, Execution& execution, const RowSink& sink);
// Appends them to a result table. The columns of a plain query that show fields go there as their records hold them.
void ProduceRows(const PreparedSelect& select, Execution& execution, ResultTable& result);

// Runs a query that is part of another statement, under its own heading in the plan. The source of an INSERT gives its
// rows in order.
void ProduceNestedRows(const PreparedSelect& select, Execution& execution, const RowSink& sink);

// Fills the values of the IN sub-selects.
void RunSubSelects(const Sources& sources, Execution& execution);

}  // namespace dovudu
