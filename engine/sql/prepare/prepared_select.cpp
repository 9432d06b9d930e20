/*
 * Turns a parsed SELECT into a PreparedSelect whose grouping, HAVING, merged queries and order
 * refer to columns by position. The constructor binds tables and columns and moves them out of the
 * statement; PrepareSelect then works through what is left. Grouping comes first, as it sets a
 * default order that ORDER BY may replace, and ChooseResultShape comes last, since it reads what
 * the earlier steps have set. Positions in vectors count from 0, while SQL column numbers and
 * field nodes count from 1.
 */
#include "engine/sql/prepare/prepared_select.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/expr/tree.h"
#include "engine/sql/prepare/merge_columns.h"
#include "engine/sql/prepare/result_shape.h"

namespace dovudu {
namespace {

std::size_t ResolveColumn(const Binder& binder, const ResultFields& fields, const TDOVUDUExprToken& item,
                          std::string_view clause) {
    const bool isNumber = item.tokenType == etCONST;
    const std::string_view expected = isNumber ? "column number" : "column name";
    // Column number 1 is position 0. A 0 becomes -1 and then, as unsigned, a huge value, so the
    // one test against visibleCount catches it along with numbers that are too high.
    const std::optional<std::size_t> column =
        isNumber ? static_cast<std::size_t>(item.value.integer - 1) : fields.FindResultField(item, false);
    if (!column || *column >= fields.visibleCount || (clause == "GROUP BY " && fields[*column].UsesAggregates())) {
        binder.Verifier().ExpectedExpressionError(item, expected);
    }
    if (fields[*column].IsBlob()) {
        binder.Verifier().GeneralError(item, fmt::format("Invalid {}BLOB {}", clause, expected));
    }
    return *column;
}

// A column that is named again adds nothing.
std::vector<SortColumn> ResolveColumns(const Binder& binder, const ResultFields& fields,
                                       const std::vector<ColumnReference>& items, std::string_view clause) {
    std::vector<SortColumn> columns;
    std::size_t count = 0;
    for (const ColumnReference& item : items) {
        CheckColumnCount(binder, ++count, *item.tokens, clause);
        const std::size_t column = ResolveColumn(binder, fields, *item.tokens, clause);
        // The first mention decides the direction: ORDER BY 2, 1 DESC, 2 DESC gives position 1
        // ascending, then position 0 descending. The limit above counts repeats too.
        if (std::ranges::count(columns, column, &SortColumn::column) == 0) {
            columns.push_back({column, item.descending});
        }
    }
    return columns;
}

void VerifyGrouping(const Binder& binder, PreparedSelect& select, const SelectStatement& statement) {
    const TDOVUDUExprVerifier& verifier = binder.Verifier();
    const ResultFields& fields = select.fields;
    if (!statement.groupBy.empty()) {
        select.shape = ResultShape::Grouped;
        // The groups give the order of the result until an ORDER BY replaces it. groupBy gets its
        // own copy of the positions, which that replacement leaves alone.
        select.order.columns = ResolveColumns(binder, fields, statement.groupBy, "GROUP BY ");
        for (const SortColumn& item : select.order.columns) {
            select.groupBy.push_back(item.column);
        }
        return;
    }
    // Hidden columns are searched as well, which is how SUM(a) + 1 is recognised: its own
    // calculation is rcNone, but its SUM sits in a hidden column.
    const auto aggregate = std::ranges::find_if(fields, [](const auto& field) { return field.calculation != rcNone; });
    if (aggregate != fields.end()) {
        // One row stands for all records, so a field outside an aggregate has no single value:
        // SELECT COUNT(*), Name fails, while SELECT COUNT(*), 1 passes.
        if (std::ranges::any_of(fields,
                                [](const auto& f) { return !f.UsesAggregates() && ContainsFields(*f.tokens); })) {
            verifier.GeneralError(*aggregate->tokens,
                                  "Invalid use of aggregate function(s), the necessary GROUP BY clause is missing");
        }
        select.shape = ResultShape::SingleRow;
    } else if (statement.distinct) {
        if (const auto blob = std::ranges::find_if(fields, &TDOVUDUResultField::IsBlob); blob != fields.end()) {
            verifier.GeneralError(*blob->tokens, "Invalid DISTINCT BLOB column");
        }
        select.shape = ResultShape::Distinct;
    }
    if (statement.having) {
        verifier.GeneralError(*statement.having, "A GROUP BY clause must exist in order to use the HAVING clause");
    }
}

// Replaces each aggregate call by the column that computes the same.
void ReduceHavingExpression(Binder& binder, const PreparedSelect& select, ExprTree& tree) {
    if (!IsAggregate(tree->op)) {
        tree->ForEachChild([&](ExprTree& child) { ReduceHavingExpression(binder, select, child); });
        return;
    }
    // The columns are bound already, so the call is bound to the same sources before the two are
    // compared. With SELECT City, SUM(Total), HAVING SUM(Total) > 10 matches position 1 and gets a
    // node with field number 2.
    binder.VerifyValue(*tree, select.sources.FieldBinder());
    const ResultFields& fields = select.fields;
    const auto same =
        std::ranges::find_if(fields, [&](const auto& f) { return CompareExpressionTokens(*f.tokens, *tree); });
    if (same == fields.end()) {
        binder.Verifier().GeneralError(*tree, "Expression in HAVING clause not found in source columns");
    }
    tree = fields.ReferenceTo(static_cast<std::size_t>(same - fields.begin()), *tree);
}

void VerifyHavingExpression(Binder& binder, PreparedSelect& select, ExprTree having) {
    ReduceHavingExpression(binder, select, having);
    binder.VerifyCondition(*having, [&fields = select.fields](TDOVUDUExprToken& name) {
        // Nodes put in by the reduction have numbers from 1, so a 0 marks a name that is still to
        // be looked up among the visible columns.
        if (name.fieldNumber == 0) {
            const auto column = fields.FindResultField(name, true);
            if (!column) {
                return false;
            }
            name.fieldNumber = static_cast<int>(*column) + 1;
            name.dataSource = fields[*column].table;
            name.value.SetType(fields[*column].type);
        }
        return true;
    });
    select.having = std::move(having);
}

void VerifySubSelectColumn(const Binder& binder, const PreparedSelect& select, SelectStatement& statement) {
    const ResultFields& fields = select.fields;
    if (fields.visibleCount > 1) {
        binder.Verifier().GeneralError(*fields[1].tokens,
                                       "The number of columns in an IN sub-query cannot be more than 1");
    }
    // Without an order of its own, the sub-query is sorted by its only column, as if ORDER BY 1
    // were written. PrepareSelect must therefore call this before it resolves ORDER BY. The
    // column's place is copied for error messages.
    if (statement.orderBy.empty()) {
        ExprTree first = MakeConstant(IntegerValue(1), "1");
        first->line = fields.front().tokens->line;
        first->column = fields.front().tokens->column;
        statement.orderBy.push_back({std::move(first)});
    }
}

}  // namespace

// Members are initialised in the order of their declaration, so the sources are bound before the
// columns that refer to them.
PreparedSelect::PreparedSelect(Binder& binder, SelectStatement& statement, bool writable)
    : text(std::move(statement.text)),
      subSelectType(statement.subSelectType),
      mergeType(statement.mergeType),
      sources(binder, std::move(statement.sources), writable, statement.localeId),
      fields(VerifyResultFields(binder, sources, std::move(statement.columns))),
      topRows(statement.topRows) {}

// ChooseResultShape fills an empty order with the primary key columns that the result shows, so
// after it the order is empty only if there is nothing to sort by and no such column.
bool PreparedSelect::KeepsRecordIds() const {
    return order.columns.empty() && !sources.Joined() && mergeQueries.empty() &&
           (shape == ResultShape::Plain || shape == ResultShape::Distinct);
}

// An ORDER BY that no index satisfies needs every row before the first few are known, so TOP
// cannot end the reading early.
bool PreparedSelect::StopsAtTop() const {
    return topRows && shape == ResultShape::Plain && mergeQueries.empty() && (!hasOrderBy || orderByIndexPos);
}

std::unique_ptr<PreparedSelect> PrepareSelect(Binder& binder, SelectStatement statement, bool wantLive,
                                              const TableLocation* insertTarget) {
    const bool isOutermost = statement.subSelectType == stNone && statement.mergeType == mtNone;
    auto select = std::make_unique<PreparedSelect>(binder, statement, wantLive && isOutermost);
    VerifyGrouping(binder, *select, statement);
    if (statement.having) {
        VerifyHavingExpression(binder, *select, std::move(statement.having));
    }
    if (statement.subSelectType == stSubSelect) {
        VerifySubSelectColumn(binder, *select, statement);
    }
    for (SelectStatement& member : statement.mergeQueries) {
        select->mergeQueries.push_back(PrepareSelect(binder, std::move(member), true));
        MatchMergeColumns(binder.Verifier(), select->fields, *select->mergeQueries.back());
    }
    if (!statement.orderBy.empty()) {
        select->hasOrderBy = true;
        select->order = {ResolveColumns(binder, select->fields, statement.orderBy, "ORDER BY "),
                         statement.orderByCaseInsensitive};
    }
    // A live result is the target's own rows, and the insert would be adding to them while they
    // are read.
    const bool readsItsTarget =
        insertTarget != nullptr && insertTarget->IsSameTable(select->sources.Master().Location());
    ChooseResultShape(*select, wantLive && !readsItsTarget);
    return select;
}

}  // namespace dovudu
