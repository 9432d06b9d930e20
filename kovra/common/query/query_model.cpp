// The query builder's model written as SQL, and read back from SQL through the engine's parser when the statement
// stays within what the model shows. Names must be plain and values single literals, so the SQL that it writes holds
// no outside text but names and literals. Used by the builder's window to keep its two pages in step.

#include "kovra/common/query/query_model.h"

#include <QRegularExpression>

#include "engine/components/query/script.h"
#include "engine/sql/parse/statement_parser.h"

namespace kovra::query {
namespace {

using dovudu::ExprTree;
using dovudu::TDOVUDUExprToken;

QString Ref(const FieldRef& field) {
    return field.table.isEmpty() ? field.field : field.table + '.' + field.field;
}

QString JoinWords(JoinKind kind) {
    switch (kind) {
        case JoinKind::Left: return "LEFT OUTER JOIN";
        case JoinKind::Right: return "RIGHT OUTER JOIN";
        default: return "INNER JOIN";
    }
}

QString ColumnSql(const QueryColumn& column) {
    QString text = Ref(column.field);
    if (!column.aggregate.isEmpty())
        text = column.aggregate + '(' + text + ')';
    if (!column.alias.isEmpty())
        text += " AS " + column.alias;
    return text;
}

QString CriterionSql(const QueryCriterion& criterion) {
    if (criterion.subquery)
        return Ref(criterion.field) + " IN (" + ToSql(*criterion.subquery) + ')';
    return Ref(criterion.field) + ' ' + criterion.relation + ' ' + criterion.literal;
}

// Reading back. Each of these gives false when the statement says more than the model holds.

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

bool ReadField(const TDOVUDUExprToken& token, FieldRef& field) {
    if (token.tokenType != dovudu::etFIELD || token.isSubSelect)
        return false;
    field = {FromStd(token.sourceAlias), FromStd(token.fieldName)};
    return IsPlainName(field.field) && (field.table.isEmpty() || IsPlainName(field.table));
}

// The terms of an AND, left to right.
void Conjuncts(const TDOVUDUExprToken& token, std::vector<const TDOVUDUExprToken*>& terms) {
    if (token.IsBinary(dovudu::eoAND) && token.left && token.right) {
        Conjuncts(*token.left, terms);
        Conjuncts(*token.right, terms);
    } else {
        terms.push_back(&token);
    }
}

const char* RelationOf(dovudu::TDOVUDUExprOperator op) {
    switch (op) {
        case dovudu::eoEQ: return "=";
        case dovudu::eoNE: return "<>";
        case dovudu::eoLT: return "<";
        case dovudu::eoLE: return "<=";
        case dovudu::eoGT: return ">";
        case dovudu::eoGE: return ">=";
        case dovudu::eoLIKE: return "LIKE";
        default: return nullptr;
    }
}

const char* AggregateOf(dovudu::TDOVUDUExprOperator op) {
    switch (op) {
        case dovudu::eoSUM: return "SUM";
        case dovudu::eoCOUNT: return "COUNT";
        case dovudu::eoMIN: return "MIN";
        case dovudu::eoMAX: return "MAX";
        case dovudu::eoAVG: return "AVG";
        default: return nullptr;
    }
}

// A constant as it was written: one token of the statement, so it is a literal and nothing more.
bool ReadLiteral(const TDOVUDUExprToken& token, QString& literal) {
    if (token.tokenType != dovudu::etCONST || token.IsParameter() || token.left || token.right ||
        !token.arguments.empty())
        return false;
    literal = FromStd(token.literal).trimmed();
    return !literal.isEmpty();
}

bool ReadSelect(const dovudu::SelectStatement& statement, QuerySelect& select);

bool ReadCriterion(const TDOVUDUExprToken& token, const std::vector<dovudu::SubSelect>& subSelects,
                   QueryCriterion& criterion) {
    if (token.tokenType == dovudu::etEXTBINARY && token.op == dovudu::eoSUBIN && token.arguments.size() == 2) {
        const TDOVUDUExprToken& query = token.Argument(1);
        for (const dovudu::SubSelect& sub : subSelects) {
            if (query.sourceObject != sub.values.get())
                continue;
            auto nested = std::make_shared<QuerySelect>();
            if (!ReadSelect(*sub.statement, *nested) || !sub.statement->orderBy.empty() ||
                !sub.statement->mergeQueries.empty())
                return false;
            criterion.relation = "IN";
            criterion.subquery = std::move(nested);
            return ReadField(token.Argument(0), criterion.field);
        }
        return false;
    }
    if (token.tokenType == dovudu::etEXTBINARY && token.op == dovudu::eoLIKE && token.arguments.size() == 2) {
        criterion.relation = "LIKE";
        return ReadField(token.Argument(0), criterion.field) && ReadLiteral(token.Argument(1), criterion.literal);
    }
    const char* relation = RelationOf(token.op);
    if ((token.tokenType != dovudu::etBINARY && token.tokenType != dovudu::etCOMPARE) || !relation || !token.left ||
        !token.right || token.partialLength != 0 || token.caseInsensitive)
        return false;
    criterion.relation = relation;
    return ReadField(*token.left, criterion.field) && ReadLiteral(*token.right, criterion.literal);
}

bool ReadJoin(const TDOVUDUExprToken& condition, QueryTable& table) {
    std::vector<const TDOVUDUExprToken*> terms;
    Conjuncts(condition, terms);
    for (const TDOVUDUExprToken* term : terms) {
        JoinPair pair;
        if (!term->IsBinary(dovudu::eoEQ) || !term->left || !term->right || !ReadField(*term->left, pair.from) ||
            !ReadField(*term->right, pair.to))
            return false;
        table.on.push_back(pair);
    }
    return true;
}

bool ReadSelect(const dovudu::SelectStatement& statement, QuerySelect& select) {
    if (!statement.intoTable.empty() || statement.having || statement.topRows || statement.localeId ||
        statement.password || statement.sources.hints.noJoinOptimizations ||
        statement.sources.hints.joinOptimizeCosts || statement.sources.hints.noWhereJoins ||
        statement.orderByCaseInsensitive)
        return false;
    select.distinct = statement.distinct;
    for (const dovudu::TableReference& reference : statement.sources.tables) {
        QueryTable table{.name = FromStd(reference.name)};
        const QString alias = FromStd(reference.alias);
        if (alias.compare(table.name, Qt::CaseInsensitive) != 0)
            table.alias = alias;
        if (reference.exclusive || !IsPlainName(table.name) || (!table.alias.isEmpty() && !IsPlainName(table.alias)))
            return false;
        switch (reference.joinType) {
            case dovudu::jtNone: break;
            case dovudu::jtInner: table.join = JoinKind::Inner; break;
            case dovudu::jtLeftOuter: table.join = JoinKind::Left; break;
            case dovudu::jtRightOuter: table.join = JoinKind::Right; break;
            default: return false;
        }
        if (table.join != JoinKind::None && (!reference.joinTokens || !ReadJoin(*reference.joinTokens, table)))
            return false;
        select.tables.push_back(std::move(table));
    }
    for (const dovudu::SelectColumn& written : statement.columns) {
        QueryColumn column;
        const TDOVUDUExprToken& token = *written.tokens;
        if (token.tokenType == dovudu::etFUNC && AggregateOf(token.op)) {
            if (token.arguments.size() != 1 || !ReadField(token.Argument(0), column.field))
                return false;
            column.aggregate = AggregateOf(token.op);
        } else if (token.IsAllFields()) {
            column.field = {FromStd(token.sourceAlias), "*"};
        } else if (!ReadField(token, column.field)) {
            return false;
        }
        if (written.resultName) {
            column.alias = FromStd(written.resultName->fieldName);
            if (!IsPlainName(column.alias) || written.resultName->sourceAlias.size())
                return false;
        }
        select.columns.push_back(std::move(column));
    }
    if (select.columns.size() == 1 && select.columns.front().field == FieldRef{"", "*"} &&
        select.columns.front().alias.isEmpty())
        select.columns.clear();
    if (statement.sources.where) {
        std::vector<const TDOVUDUExprToken*> terms;
        Conjuncts(*statement.sources.where, terms);
        for (const TDOVUDUExprToken* term : terms) {
            QueryCriterion criterion;
            if (!ReadCriterion(*term, statement.sources.subSelects, criterion))
                return false;
            select.criteria.push_back(std::move(criterion));
        }
    }
    for (const dovudu::ColumnReference& item : statement.groupBy) {
        FieldRef field;
        if (!ReadField(*item.tokens, field))
            return false;
        select.groupBy.push_back(field);
    }
    select.unionAll = statement.mergeType == dovudu::mtUnionAll;
    return true;
}

}  // namespace

bool QueryCriterion::operator==(const QueryCriterion& other) const {
    const bool sameSubquery = subquery ? other.subquery && *subquery == *other.subquery : other.subquery == nullptr;
    return field == other.field && relation == other.relation && literal == other.literal && sameSubquery;
}

bool IsPlainName(const QString& name) {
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
    if (model.IsEmpty())
        return {};
    QString sql = ToSql(model.select);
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
    if (sql.trimmed().isEmpty())
        return QueryModel{};
    if (!IsSelectOnly(sql))
        return std::nullopt;
    try {
        const std::string text = sql.toStdString();
        const dovudu::Statement statement = dovudu::ParseQuery(text, {}, "");
        const auto* select = std::get_if<dovudu::SelectStatement>(&statement.body);
        if (statement.type != dovudu::SELECT_STATEMENT || !select)
            return std::nullopt;
        QueryModel model;
        if (!ReadSelect(*select, model.select) || select->mergeType != dovudu::mtNone)
            return std::nullopt;
        for (const dovudu::SelectStatement& merged : select->mergeQueries) {
            if (merged.mergeType != dovudu::mtUnion && merged.mergeType != dovudu::mtUnionAll)
                return std::nullopt;
            if (!ReadSelect(merged, model.unions.emplace_back()))
                return std::nullopt;
        }
        for (const dovudu::ColumnReference& item : select->orderBy) {
            QuerySort sort{.descending = item.descending};
            if (!ReadField(*item.tokens, sort.field))
                return std::nullopt;
            model.orderBy.push_back(sort);
        }
        return model;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool IsSelectOnly(const QString& sql) {
    try {
        // The query component runs each statement of a script, so there must be exactly one.
        const std::vector<dovudu::ScriptStatement> script = dovudu::ParseSQL(sql);
        if (script.size() != 1)
            return false;
        const std::string text = script.front().text.toStdString();
        const dovudu::Statement statement = dovudu::ParseQuery(text, {}, "");
        const auto* select = std::get_if<dovudu::SelectStatement>(&statement.body);
        return statement.type == dovudu::SELECT_STATEMENT && select && select->intoTable.empty();
    } catch (const std::exception&) {
        return false;
    }
}

QStringList Relations() {
    return {"=", "<>", "<", "<=", ">", ">=", "LIKE"};
}

QStringList Aggregates() {
    return {"", "SUM", "COUNT", "MIN", "MAX", "AVG"};
}

}  // namespace kovra::query
