#pragma once

// A SELECT as the query builder shows it: tables and the joins between their fields, the chosen columns, criteria,
// grouping, sorting, and the queries that are united with it. It writes itself as SQL, and is read back from SQL when
// the statement stays within what it can show.
//
// Invariants:
//   1. Every table, field and alias in it is a plain name (letters, digits and "_", not starting with a digit); a
//      criterion's value is a single SQL literal. So the SQL it writes has no text from outside in it but names and
//      literals, and FromSql(ToSql(m)) gives m back.
//   2. A join belongs to the table that it joins, which follows the table it joins to.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace kovra::query {

enum class JoinKind { None, Inner, Left, Right };

// "Alias.Field", or a bare field when the alias is empty.
struct FieldRef {
    QString table;  // the alias of its table
    QString field;
    bool operator==(const FieldRef&) const = default;
};

struct JoinPair {
    FieldRef from;  // of an earlier table
    FieldRef to;    // of the joined table
    bool operator==(const JoinPair&) const = default;
};

struct QueryTable {
    QString name;
    QString alias;  // empty for the table's own name
    JoinKind join = JoinKind::None;
    std::vector<JoinPair> on;  // all must hold; empty unless `join` is set

    QString Alias() const { return alias.isEmpty() ? name : alias; }
    bool operator==(const QueryTable&) const = default;
};

// One of SUM, COUNT, MIN, MAX, AVG, or none.
struct QueryColumn {
    FieldRef field;  // field "*" for all fields
    QString aggregate;
    QString alias;
    bool operator==(const QueryColumn&) const = default;
};

struct QuerySelect;

// `field relation literal`, or `field IN (subquery)`.
struct QueryCriterion {
    FieldRef field;
    QString relation;  // =, <>, <, <=, >, >=, LIKE, IN
    QString literal;   // the value as SQL writes it
    std::shared_ptr<QuerySelect> subquery;
    bool operator==(const QueryCriterion& other) const;
};

struct QuerySort {
    FieldRef field;
    bool descending = false;
    bool operator==(const QuerySort&) const = default;
};

struct QuerySelect {
    bool distinct = false;
    std::vector<QueryTable> tables;
    std::vector<QueryColumn> columns;  // none means all fields
    std::vector<QueryCriterion> criteria;
    std::vector<FieldRef> groupBy;
    bool unionAll = false;  // how it unites with the queries before it
    bool operator==(const QuerySelect&) const = default;
};

struct QueryModel {
    QuerySelect select;
    std::vector<QuerySelect> unions;
    std::vector<QuerySort> orderBy;  // of the whole
    bool operator==(const QueryModel&) const = default;

    bool IsEmpty() const { return select.tables.empty(); }
};

// Whether it may stand as a table, field or alias in the SQL the builder writes.
bool IsPlainName(const QString& name);

QString ToSql(const QueryModel& model);
QString ToSql(const QuerySelect& select);

// None when `sql` is not a SELECT or says more than the builder can show. Throws nothing.
std::optional<QueryModel> FromSql(const QString& sql);

// True when `sql` is one SELECT statement that reads rows and writes nothing (no INTO). Throws nothing.
bool IsSelectOnly(const QString& sql);

// The relations a criterion may take, in the order the builder offers them.
QStringList Relations();
QStringList Aggregates();

}  // namespace kovra::query
