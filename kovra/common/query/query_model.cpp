// The query builder's model written as SQL, and read back from the engine's outline of a SELECT when the statement
// stays within what the model shows. Names must be plain and values single literals, so the SQL that it writes holds
// no outside text but names and literals. Used by the builder's window to keep its two pages in step.

#include "kovra/common/query/query_model.h"

#include <QRegularExpression>

#include "engine/components/query/select_outline.h"

namespace kovra::query {
namespace {

// Writes a QueryModel as SQL and fills one from the engine's outline of a SELECT. Writing goes
// from the whole query to its selects and on to small helpers for references, columns and
// criteria; a subquery calls the select writer again. Reading takes the same path backwards:
// FromSql gets the outline, ReadSelect copies one select and calls itself for subqueries, and the
// first false ends the reading without a model. The writers put names down as they stand, unquoted
// and unchecked, so a name has to pass IsPlainName before it enters the model.
QString Ref(const FieldRef& field) {
    return field.table.isEmpty() ? field.field : field.table + '.' + field.field;
}

// JoinKind::None has no words and would come out as INNER JOIN here, so ToSql deals with tables
// without a join before it calls this.
QString JoinWords(JoinKind kind) {
    switch (kind) {
        case JoinKind::Left: return "LEFT OUTER JOIN";
        case JoinKind::Right: return "RIGHT OUTER JOIN";
        default: return "INNER JOIN";
    }
}

// The aggregate goes round the reference before the alias is added: field O.Total with SUM and
// alias T gives SUM(O.Total) AS T.
QString ColumnSql(const QueryColumn& column) {
    QString text = Ref(column.field);
    if (!column.aggregate.isEmpty())
        text = column.aggregate + '(' + text + ')';
    if (!column.alias.isEmpty())
        text += " AS " + column.alias;
    return text;
}

QString CriterionSql(const QueryCriterion& criterion) {
    // A subquery wins over relation and literal, which are then not written.
    if (criterion.subquery)
        return Ref(criterion.field) + " IN (" + ToSql(*criterion.subquery) + ')';
    return Ref(criterion.field) + ' ' + criterion.relation + ' ' + criterion.literal;
}

// Reading back. Each of these gives false when the statement says more than the model holds.

bool ReadField(const dovudu::OutlineField& written, FieldRef& field) {
    // The field is filled before it is checked, so it is changed even when the result is false. An
    // empty table passes, an empty field does not.
    field = {written.table, written.name};
    return IsPlainName(field.field) && (field.table.isEmpty() || IsPlainName(field.table));
}

// Appends to the lists of `select`, so it must come in empty. On false it is left half filled, and
// the caller has to drop it.
bool ReadSelect(const dovudu::OutlineSelect& written, QuerySelect& select) {
    select.distinct = written.distinct;
    for (const dovudu::OutlineTable& reference : written.tables) {
        QueryTable table{.name = reference.name};
        // An alias that only repeats the table's name, in whatever case, is stored as empty:
        // ORDERS with the alias Orders becomes ORDERS without one.
        if (reference.alias.compare(table.name, Qt::CaseInsensitive) != 0)
            table.alias = reference.alias;
        if (!IsPlainName(table.name) || (!table.alias.isEmpty() && !IsPlainName(table.alias)))
            return false;
        switch (reference.join) {
            case dovudu::OutlineJoin::None: break;
            case dovudu::OutlineJoin::Inner: table.join = JoinKind::Inner; break;
            case dovudu::OutlineJoin::LeftOuter: table.join = JoinKind::Left; break;
            case dovudu::OutlineJoin::RightOuter: table.join = JoinKind::Right; break;
        }
        for (const auto& [from, to] : reference.on) {
            JoinPair pair;
            if (!ReadField(from, pair.from) || !ReadField(to, pair.to))
                return false;
            table.on.push_back(pair);
        }
        select.tables.push_back(std::move(table));
    }
    for (const dovudu::OutlineColumn& written : written.columns) {
        QueryColumn column{.aggregate = written.aggregate, .alias = written.alias};
        // "*" is no plain name, so it is taken here before ReadField would refuse it. Under an
        // aggregate it does go to ReadField, and the statement is then not shown.
        if (written.aggregate.isEmpty() && written.field.name == "*")
            column.field = {written.field.table, "*"};
        else if (!ReadField(written.field, column.field))
            return false;
        if (!column.alias.isEmpty() && !IsPlainName(column.alias))
            return false;
        select.columns.push_back(std::move(column));
    }
    // A lone "*" means the same as no columns, and ToSql writes "*" for an empty list. Dropping it
    // leaves one form for both; O.* or a star beside other columns stays.
    if (select.columns.size() == 1 && select.columns.front().field == FieldRef{"", "*"} &&
        select.columns.front().alias.isEmpty())
        select.columns.clear();
    for (const dovudu::OutlineCriterion& written : written.criteria) {
        QueryCriterion criterion{.relation = written.relation, .literal = written.literal};
        if (!ReadField(written.field, criterion.field))
            return false;
        if (written.subquery) {
            // The select must exist before the recursion can fill it. A subquery that cannot be
            // shown makes the outer select fail too.
            criterion.subquery = std::make_shared<QuerySelect>();
            if (!ReadSelect(*written.subquery, *criterion.subquery))
                return false;
        }
        select.criteria.push_back(std::move(criterion));
    }
    for (const dovudu::OutlineField& written : written.groupBy) {
        FieldRef field;
        if (!ReadField(written, field))
            return false;
        select.groupBy.push_back(field);
    }
    select.unionAll = written.unionAll;
    return true;
}

}  // namespace

bool QueryCriterion::operator==(const QueryCriterion& other) const {
    // Comparing the pointers would only compare addresses, and equal queries read at different
    // times would differ. The selects behind them are compared instead, and a missing subquery
    // equals only a missing one.
    const bool sameSubquery = subquery ? other.subquery && *subquery == *other.subquery : other.subquery == nullptr;
    return field == other.field && relation == other.relation && literal == other.literal && sameSubquery;
}

bool IsPlainName(const QString& name) {
    // Static, so the pattern is built once. It needs at least one character, so callers that allow
    // an empty alias test for that first.
    static const QRegularExpression kName("^[A-Za-z_][A-Za-z0-9_]*$");
    return kName.match(name).hasMatch();
}

QString ToSql(const QuerySelect& select) {
    QStringList columns;
    for (const QueryColumn& column : select.columns)
        columns << ColumnSql(column);
    QString sql = QString("SELECT ") + (select.distinct ? "DISTINCT " : "") +
                  (columns.isEmpty() ? QString("*") : columns.join(", "));
    QString from;
    for (const QueryTable& table : select.tables) {
        QString reference = table.name + (table.alias.isEmpty() ? QString() : ' ' + table.alias);
        // Tables are written in their stored order, a plain one after a comma and a joined one
        // straight after what precedes it. Orders O followed by Lines L with a left join gives
        // "Orders O LEFT OUTER JOIN Lines L ON O.Id = L.OrderId".
        if (table.join == JoinKind::None) {
            from += (from.isEmpty() ? "" : ", ") + reference;
            continue;
        }
        QStringList on;
        for (const JoinPair& pair : table.on)
            on << Ref(pair.from) + " = " + Ref(pair.to);
        from += ' ' + JoinWords(table.join) + ' ' + reference + " ON " + on.join(" AND ");
    }
    sql += "\nFROM " + from;
    QStringList criteria;
    for (const QueryCriterion& criterion : select.criteria)
        criteria << CriterionSql(criterion);
    if (!criteria.isEmpty())
        sql += "\nWHERE " + criteria.join("\n  AND ");
    QStringList groups;
    for (const FieldRef& field : select.groupBy)
        groups << Ref(field);
    if (!groups.isEmpty())
        sql += "\nGROUP BY " + groups.join(", ");
    return sql;
}

QString ToSql(const QueryModel& model) {
    // No tables gives empty text, which FromSql turns back into an empty model.
    if (model.IsEmpty())
        return {};
    QString sql = ToSql(model.select);
    // The word ALL comes from the united select's own flag, so UNION and UNION ALL may be mixed.
    // ORDER BY follows the last select because it sorts the united rows.
    for (const QuerySelect& united : model.unions)
        sql += QString("\nUNION ") + (united.unionAll ? "ALL " : "") + "\n" + ToSql(united);
    QStringList sorts;
    for (const QuerySort& sort : model.orderBy)
        sorts << Ref(sort.field) + (sort.descending ? " DESC" : "");
    if (!sorts.isEmpty())
        sql += "\nORDER BY " + sorts.join(", ");
    return sql;
}

std::optional<QueryModel> FromSql(const QString& sql) {
    // Blank text counts as an empty query; nullopt is kept for text that cannot be shown.
    if (sql.trimmed().isEmpty())
        return QueryModel{};
    const std::optional<dovudu::SelectOutline> outline = dovudu::OutlineOfSelect(sql);
    if (!outline)
        return std::nullopt;
    QueryModel model;
    if (!ReadSelect(outline->select, model.select))
        return std::nullopt;
    for (const dovudu::OutlineSelect& united : outline->unions) {
        if (!ReadSelect(united, model.unions.emplace_back()))
            return std::nullopt;
    }
    for (const dovudu::OutlineSort& written : outline->orderBy) {
        QuerySort sort{.descending = written.descending};
        if (!ReadField(written.field, sort.field))
            return std::nullopt;
        model.orderBy.push_back(sort);
    }
    return model;
}

bool IsSelectOnly(const QString& sql) {
    // Does not go through FromSql, so a SELECT is not turned down merely because the builder
    // cannot show it.
    return dovudu::IsReadingSelect(sql);
}

QStringList Relations() {
    // IN is not offered here: CriterionSql writes that word itself when a criterion has a
    // subquery.
    return {"=", "<>", "<", "<=", ">", ">=", "LIKE"};
}

QStringList Aggregates() {
    // The empty first entry stands for no aggregate, which ColumnSql tests with isEmpty.
    return {"", "SUM", "COUNT", "MIN", "MAX", "AVG"};
}

}  // namespace kovra::query
