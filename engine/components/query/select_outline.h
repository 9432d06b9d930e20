#pragma once

// A SELECT as plain values: its tables and the equalities that join them, its columns, the criteria that must all
// hold, its grouping and sorting, and the queries united with it. It is for a program that shows a statement in
// pieces and writes it again, so it holds only what such a program can show: a statement that says more has no
// outline. Names are given as the statement writes them, and a literal as its text.

#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dovudu {

// "table.name", or a bare name when `table` is empty; `table` is the alias that the statement gives it.
struct OutlineField {
    QString table;
    QString name;  // "*" only for a column of all fields
};

enum class OutlineJoin { None, Inner, LeftOuter, RightOuter };

struct OutlineTable {
    QString name;
    QString alias;  // the table's own name where the statement gives none
    OutlineJoin join = OutlineJoin::None;
    std::vector<std::pair<OutlineField, OutlineField>> on;  // field = field, all of them; empty unless joined
};

struct OutlineColumn {
    OutlineField field;
    QString aggregate;  // SUM, COUNT, MIN, MAX or AVG of the field, or empty
    QString alias;      // empty where the statement names no result
};

struct OutlineSelect;

// `field relation literal`, the relation one of =, <>, <, <=, >, >= and LIKE; or `field IN (subquery)`, with the
// relation "IN" and no literal. A sub-query has no sorting and no united queries.
struct OutlineCriterion {
    OutlineField field;
    QString relation;
    QString literal;  // as the statement writes it: a single constant, never a parameter
    std::shared_ptr<OutlineSelect> subquery;
};

struct OutlineSelect {
    bool distinct = false;
    std::vector<OutlineTable> tables;
    std::vector<OutlineColumn> columns;
    std::vector<OutlineCriterion> criteria;  // joined by AND
    std::vector<OutlineField> groupBy;
    bool unionAll = false;  // a united query joins with UNION ALL rather than UNION
};

struct OutlineSort {
    OutlineField field;
    bool descending = false;
};

struct SelectOutline {
    OutlineSelect select;
    std::vector<OutlineSelect> unions;  // in the order written
    std::vector<OutlineSort> orderBy;   // of the whole
};

// The outline of `sql`. None where it is not one SELECT (IsReadingSelect), does not parse, or says more than an
// outline holds: an expression that is not a field, an OR, a parameter, HAVING, TOP, INTO, a locale or a password,
// join hints, a sub-query other than that of an IN. Throws nothing.
std::optional<SelectOutline> OutlineOfSelect(const QString& sql);

// Whether `sql` is exactly one statement, a SELECT that writes no table (no INTO). A query runs each statement of a
// script, so this is what may run where only rows are to be read. Throws nothing.
bool IsReadingSelect(const QString& sql);

}  // namespace dovudu
