/*
 * Turns the engine's parse tree of a SELECT into the plain values of an outline. OutlineOfSelect
 * first asks IsReadingSelect whether the text is a single SELECT, then parses it and hands each
 * united query to ReadSelect, which passes columns, joins and conditions to the smaller readers. A
 * false from any reader travels straight up and the whole outline is given up, so a half-filled
 * value never reaches the caller. Exceptions from the parser end as an empty result as well.
 */
#include "engine/components/query/select_outline.h"

#include <exception>
#include <string>

#include "engine/components/query/script.h"
#include "engine/sql/parse/statement_parser.h"

namespace dovudu {
namespace {

// Each reader gives false where the statement says more than an outline holds.

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// The field is assigned as a whole on success and is left untouched on failure.
bool ReadField(const TDOVUDUExprToken& token, OutlineField& field) {
    if (token.tokenType != etFIELD || token.isSubSelect)
        return false;
    field = {FromStd(token.sourceAlias), FromStd(token.fieldName)};
    return true;
}

// The terms of an AND, left to right.
void Conjuncts(const TDOVUDUExprToken& token, std::vector<const TDOVUDUExprToken*>& terms) {
    // Descending the left side first keeps the written order: "a AND b AND c" gives a, b, c
    // however the tree nests them. An OR is not opened but stays one term, which the criterion and
    // join readers then refuse. The pointers lead into the parsed statement, which must outlive
    // the list.
    if (token.IsBinary(eoAND) && token.left && token.right) {
        Conjuncts(*token.left, terms);
        Conjuncts(*token.right, terms);
    } else {
        terms.push_back(&token);
    }
}

// Null means that a criterion has no word for the operator, and callers treat it as a refusal.
const char* RelationOf(TDOVUDUExprOperator op) {
    switch (op) {
        case eoEQ: return "=";
        case eoNE: return "<>";
        case eoLT: return "<";
        case eoLE: return "<=";
        case eoGT: return ">";
        case eoGE: return ">=";
        case eoLIKE: return "LIKE";
        default: return nullptr;
    }
}

// Null marks an operator that is not one of these five aggregates. ReadSelect uses that both as a
// test and to get the name.
const char* AggregateOf(TDOVUDUExprOperator op) {
    switch (op) {
        case eoSUM: return "SUM";
        case eoCOUNT: return "COUNT";
        case eoMIN: return "MIN";
        case eoMAX: return "MAX";
        case eoAVG: return "AVG";
        default: return nullptr;
    }
}

// A constant as it was written: one token of the statement, so it is a literal and nothing more.
bool ReadLiteral(const TDOVUDUExprToken& token, QString& literal) {
    // A parameter is turned away here although its token type may be that of a constant. Operands
    // or arguments would mean an expression, which one literal cannot show.
    if (token.tokenType != etCONST || token.IsParameter() || token.left || token.right || !token.arguments.empty())
        return false;
    literal = FromStd(token.literal).trimmed();
    return !literal.isEmpty();
}

// Declared ahead because the two call each other: ReadSelect reads its criteria with
// ReadCriterion, which reads the query of an IN with ReadSelect.
bool ReadSelect(const SelectStatement& statement, OutlineSelect& select);

bool ReadCriterion(const TDOVUDUExprToken& token, const std::vector<SubSelect>& subSelects,
                   OutlineCriterion& criterion) {
    if (token.tokenType == etEXTBINARY && token.op == eoSUBIN && token.arguments.size() == 2) {
        const TDOVUDUExprToken& query = token.Argument(1);
        for (const SubSelect& sub : subSelects) {
            // The second argument of the IN is tied to its sub-query by address: its source object
            // is the very object that holds the sub-query's values. When none of the list matches,
            // the criterion is refused.
            if (query.sourceObject != sub.values.get())
                continue;
            auto nested = std::make_shared<OutlineSelect>();
            // ReadSelect does not look at sorting or united queries, and a nested OutlineSelect
            // has no place for them, so they must be refused here or they would vanish silently.
            if (!ReadSelect(*sub.statement, *nested) || !sub.statement->orderBy.empty() ||
                !sub.statement->mergeQueries.empty())
                return false;
            criterion.relation = "IN";
            criterion.subquery = std::move(nested);
            return ReadField(token.Argument(0), criterion.field);
        }
        return false;
    }
    // LIKE can come as a token with an argument list, apart from the left and right form handled
    // below. With any count of arguments but two it falls through and is refused there by its
    // token type.
    if (token.tokenType == etEXTBINARY && token.op == eoLIKE && token.arguments.size() == 2) {
        criterion.relation = "LIKE";
        return ReadField(token.Argument(0), criterion.field) && ReadLiteral(token.Argument(1), criterion.literal);
    }
    const char* relation = RelationOf(token.op);
    // A partial length or a case-insensitive comparison changes what the condition matches, and a
    // criterion cannot say so.
    if ((token.tokenType != etBINARY && token.tokenType != etCOMPARE) || !relation || !token.left || !token.right ||
        token.partialLength != 0 || token.caseInsensitive)
        return false;
    criterion.relation = relation;
    // The field must stand on the left and the constant on the right. Age > 5 gives the field Age,
    // ">" and "5", while a token with the constant on the left is refused rather than turned
    // round.
    return ReadField(*token.left, criterion.field) && ReadLiteral(*token.right, criterion.literal);
}

// "a.Id = b.Id AND a.Kind = b.Kind" adds two pairs to the table. On failure the pairs already
// added remain, which does no harm only because the caller then drops the table.
bool ReadJoin(const TDOVUDUExprToken& condition, OutlineTable& table) {
    std::vector<const TDOVUDUExprToken*> terms;
    Conjuncts(condition, terms);
    for (const TDOVUDUExprToken* term : terms) {
        std::pair<OutlineField, OutlineField> pair;
        if (!term->IsBinary(eoEQ) || !term->left || !term->right || !ReadField(*term->left, pair.first) ||
            !ReadField(*term->right, pair.second))
            return false;
        table.on.push_back(std::move(pair));
    }
    return true;
}

// Fills an outline that must start out empty, since lists are appended to. Sorting and united
// queries are left to the caller: OutlineOfSelect reads them and ReadCriterion refuses them.
bool ReadSelect(const SelectStatement& statement, OutlineSelect& select) {
    if (!statement.intoTable.empty() || statement.having || statement.topRows || statement.localeId ||
        statement.password || statement.sources.hints.noJoinOptimizations ||
        statement.sources.hints.joinOptimizeCosts || statement.sources.hints.noWhereJoins ||
        statement.orderByCaseInsensitive)
        return false;
    select.distinct = statement.distinct;
    for (const TableReference& reference : statement.sources.tables) {
        OutlineTable table{.name = FromStd(reference.name), .alias = FromStd(reference.alias)};
        if (reference.exclusive)
            return false;
        switch (reference.joinType) {
            case jtNone: break;
            case jtInner: table.join = OutlineJoin::Inner; break;
            case jtLeftOuter: table.join = OutlineJoin::LeftOuter; break;
            case jtRightOuter: table.join = OutlineJoin::RightOuter; break;
            default: return false;
        }
        // A joined table must bring a condition of its own. One without a join keeps an empty
        // `on`, and its links, if any, are left to be read from WHERE.
        if (table.join != OutlineJoin::None && (!reference.joinTokens || !ReadJoin(*reference.joinTokens, table)))
            return false;
        select.tables.push_back(std::move(table));
    }
    for (const SelectColumn& written : statement.columns) {
        OutlineColumn column;
        const TDOVUDUExprToken& token = *written.tokens;
        // Any other function falls to the branch below and is refused there, because its token is
        // not a field.
        if (token.tokenType == etFUNC && AggregateOf(token.op)) {
            if (token.arguments.size() != 1 || !ReadField(token.Argument(0), column.field))
                return false;
            column.aggregate = AggregateOf(token.op);
        } else if (!ReadField(token, column.field)) {
            return false;
        }
        if (written.resultName) {
            // A result name is a plain name. One qualified by a table cannot be kept in `alias`.
            if (!written.resultName->sourceAlias.empty())
                return false;
            column.alias = FromStd(written.resultName->fieldName);
        }
        select.columns.push_back(std::move(column));
    }
    if (statement.sources.where) {
        std::vector<const TDOVUDUExprToken*> terms;
        Conjuncts(*statement.sources.where, terms);
        for (const TDOVUDUExprToken* term : terms) {
            OutlineCriterion criterion;
            // The sub-queries passed are those of this statement, so an IN nested in another query
            // is matched against its own list.
            if (!ReadCriterion(*term, statement.sources.subSelects, criterion))
                return false;
            select.criteria.push_back(std::move(criterion));
        }
    }
    for (const ColumnReference& item : statement.groupBy) {
        OutlineField field;
        if (!ReadField(*item.tokens, field))
            return false;
        select.groupBy.push_back(std::move(field));
    }
    // This tells how the query is attached to the union, so it stays false for the first query and
    // for a plain UNION.
    select.unionAll = statement.mergeType == mtUnionAll;
    return true;
}

}  // namespace

std::optional<SelectOutline> OutlineOfSelect(const QString& sql) {
    // This comes first so that a script of several statements, or one that writes a table, is
    // turned down before the outline is begun.
    if (!IsReadingSelect(sql))
        return std::nullopt;
    try {
        const std::string text = sql.toStdString();
        // The parse is of `sql` itself, not of the text in which ParseSQL has put "?" for
        // parameters. The statement has to live until the end of the block, as the readers work on
        // pointers into it.
        const Statement statement = ParseQuery(text, {}, "");
        const auto* select = std::get_if<SelectStatement>(&statement.body);
        if (statement.type != SELECT_STATEMENT || !select || select->mergeType != mtNone)
            return std::nullopt;
        SelectOutline outline;
        if (!ReadSelect(*select, outline.select))
            return std::nullopt;
        for (const SelectStatement& merged : select->mergeQueries) {
            // For "SELECT A FROM T UNION ALL SELECT A FROM U" the first query goes to `select` and
            // the second to `unions` with its unionAll set. Other ways of merging have no place in
            // the outline.
            if (merged.mergeType != mtUnion && merged.mergeType != mtUnionAll)
                return std::nullopt;
            if (!ReadSelect(merged, outline.unions.emplace_back()))
                return std::nullopt;
        }
        // The first query carries the sorting, which holds for the united result. An item that is
        // not a field ends the outline.
        for (const ColumnReference& item : select->orderBy) {
            OutlineSort sort{.descending = item.descending};
            if (!ReadField(*item.tokens, sort.field))
                return std::nullopt;
            outline.orderBy.push_back(std::move(sort));
        }
        return outline;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool IsReadingSelect(const QString& sql) {
    try {
        const std::vector<ScriptStatement> script = ParseSQL(sql);
        // "SELECT * FROM T; DELETE FROM T" counts two and is refused. A closing semicolon adds
        // nothing to the count, and a script of blanks and comments counts none.
        if (script.size() != 1)
            return false;
        const std::string text = script.front().text.toStdString();
        const Statement statement = ParseQuery(text, {}, "");
        const auto* select = std::get_if<SelectStatement>(&statement.body);
        return statement.type == SELECT_STATEMENT && select && select->intoTable.empty();
    } catch (const std::exception&) {
        // Text that the parser rejects by throwing is answered like any other statement that is
        // not a SELECT.
        return false;
    }
}

}  // namespace dovudu
