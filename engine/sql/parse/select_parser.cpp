/*
 * Reads a SELECT, from its column list to its trailing options, and the queries merged with it.
 * ParseSelect drives the work: ParseClauses fills one query, and ParseMergeQueries then calls it
 * again for the queries after UNION, INTERSECT or EXCEPT, which are kept as a flat list in the
 * first one. Sub-selects come in through the expression parser, which calls ParseSubSelect while
 * ParseWhere is reading a condition. They gather in the reader's subSelects, which ParseWhere
 * swaps out and back so that nested conditions don't mix.
 */
#include "engine/sql/parse/select_parser.h"

#include <array>
#include <utility>

#include "engine/base/text/strings.h"
#include "engine/sql/parse/source_parser.h"

namespace dovudu {
namespace {

constexpr TDOVUDUParseOptions kResultOptions = pmAllowAggregates | pmAllowExtPredicates | pmAllowTableQualifier;

SelectColumn ParseSelectColumnExpression(SqlReader& sql) {
    const std::size_t start = sql.Mark();
    SelectColumn column;
    column.tokens = sql.ParseExpression1(kResultOptions | pmAllowAllFields);
    // A bare word after the expression is taken as its result name. INTO and FROM are excepted, or
    // "SELECT a FROM t" would name the column FROM and lose the table list.
    if (sql.SkipSymbol("AS") || (sql.TokenIsSymbol() && !sql.CheckAnySymbol({"INTO", "FROM"}))) {
        column.resultName = sql.ParseColumnName(pmAllowTableQualifier);
    }
    column.literal = StripCRLFs(sql.TextSince(start));
    return column;
}

std::vector<ColumnReference> ParseColumnReferences(SqlReader& sql, bool withDirections) {
    const TDOVUDUExprVerifier verifier = sql.Verifier();
    std::vector<ColumnReference> items;
    do {
        ExprTree item = sql.ParseExpression8(pmAllowTableQualifier);
        verifier.CheckTokenTypes(*item, {etFIELD, etCONST});
        // A constant stands for a position rather than a value, so it must be an integer: ORDER BY
        // 2 passes, ORDER BY 'x' does not.
        if (item->tokenType == etCONST) {
            verifier.CheckTypes(*item, kIntegerTypes, false);
        }
        // Without directions, as for GROUP BY, the && leaves a DESC unread instead of dropping it
        // silently.
        items.push_back({std::move(item), withDirections && sql.ParseDirection()});
    } while (sql.SkipToken(','));
    return items;
}

void ParseOrderBy(SqlReader& sql, SelectStatement& select) {
    if (sql.SkipPhrase({"ORDER", "BY"})) {
        select.orderBy = ParseColumnReferences(sql, true);
        select.orderByCaseInsensitive = sql.SkipSymbol("NOCASE");
    }
}

// They are read a second time at the end of a chain of merged queries.
void ParseExtensions(SqlReader& sql, SelectStatement& select) {
    // A value is assigned just when its clause comes, so a second call on the same statement keeps
    // what the first one found.
    if (const auto topRows = sql.ParseIntegerClause({"TOP"})) {
        select.topRows = topRows;
    }
    if (const auto localeId = sql.ParseLocale()) {
        select.localeId = localeId;
    }
    if (const auto password = sql.ParseEncryptedWith()) {
        select.password = password;
    }
    ParseJoinHints(sql, select.sources.hints);
}

// The caller must have set subSelectType and mergeType in `select`, because both decide which
// clauses are accepted here.
void ParseClauses(SqlReader& sql, SelectOpening opening, SelectStatement& select) {
    sql.SkipSymbol("ALL");
    select.distinct = sql.SkipSymbol("DISTINCT");
    do {
        select.columns.push_back(ParseSelectColumnExpression(sql));
    } while (sql.SkipToken(','));

    // Rows can go into a table from the outermost query alone, and in a merged chain INTO belongs
    // to the first query.
    if (sql.CheckTokenSymbol("INTO") && (select.subSelectType != stNone || select.mergeType != mtNone)) {
        sql.InvalidExpressionError();
    }
    if (sql.SkipSymbol("INTO")) {
        select.intoTable = sql.ParseTableName();
    }
    sql.ErrorIfNotSkipSymbol("FROM");
    ParseTableList(
        sql, select.sources.tables,
        {"ORDER", "GROUP", "HAVING", "TOP", "RANGE", "ENCRYPTED", "LOCALE", "UNION", "INTERSECT", "EXCEPT", "COMMIT"});
    ParseWhere(sql, select.sources);
    if (sql.SkipPhrase({"GROUP", "BY"})) {
        select.groupBy = ParseColumnReferences(sql, false);
    }
    if (sql.SkipSymbol("HAVING")) {
        select.having = sql.ParseExpression1(kResultOptions);
    }
    // A merged query leaves ORDER BY unread, since it sorts the result of the whole chain and is
    // picked up by ParseMergeQueries.
    if (select.mergeType == mtNone) {
        ParseOrderBy(sql, select);
    }
    ParseExtensions(sql, select);
    // Taken before the closing parenthesis is read, so that the text begins at SELECT and leaves
    // the ")" out.
    select.text = sql.TextSince(opening.start);
    if (opening.parenthesized) {
        sql.ErrorIfNotSkipToken(')');
    }
}

TDOVUDUMergeType ParseMergeType(SqlReader& sql) {
    struct Operation {
        std::string_view word;
        TDOVUDUMergeType distinct;
        TDOVUDUMergeType all;
    };
    static constexpr std::array<Operation, 3> kOperations{{{"UNION", mtUnion, mtUnionAll},
                                                           {"INTERSECT", mtIntersect, mtIntersectAll},
                                                           {"EXCEPT", mtExcept, mtExceptAll}}};
    for (const Operation& operation : kOperations) {
        if (sql.SkipSymbol(operation.word)) {
            // DISTINCT is the default and may be written out. UNION and UNION DISTINCT both give
            // mtUnion, and UNION ALL gives mtUnionAll.
            return !sql.SkipSymbol("DISTINCT") && sql.SkipSymbol("ALL") ? operation.all : operation.distinct;
        }
    }
    return mtNone;
}

void ParseMergeQueries(SqlReader& sql, SelectOpening opening, SelectStatement& select) {
    for (TDOVUDUMergeType type = ParseMergeType(sql); type != mtNone; type = ParseMergeType(sql)) {
        // The reference holds until the next emplace_back, which may move the list; it isn't used
        // beyond this round.
        SelectStatement& member = select.mergeQueries.emplace_back();
        member.mergeType = type;
        ParseClauses(sql, ParseSelectOpening(sql), member);
    }
    if (!select.mergeQueries.empty()) {
        // In "SELECT a FROM t UNION SELECT a FROM u ORDER BY 1 TOP 5", the second query stops at
        // ORDER, so both the order and TOP 5 land in the first statement. Its text is then taken
        // again to span the chain.
        ParseOrderBy(sql, select);
        ParseExtensions(sql, select);
        select.text = sql.TextSince(opening.start);
    }
}

}  // namespace

SelectOpening ParseSelectOpening(SqlReader& sql) {
    const bool parenthesized = sql.SkipToken('(');
    const std::size_t start = sql.Mark();
    sql.ErrorIfNotSkipSymbol("SELECT");
    return {start, parenthesized};
}

SelectStatement ParseSelect(SqlReader& sql, SelectOpening opening, TDOVUDUSubSelectType role) {
    // The context names the statement in error messages. The old one is put back at the end,
    // because a sub-select returns into the middle of another statement.
    std::string outerContext = std::exchange(sql.errors.context, "SELECT SQL statement");
    SelectStatement select{.subSelectType = role};
    ParseClauses(sql, opening, select);
    // An ORDER BY already read ends the statement, so a UNION after it is not taken.
    if (select.orderBy.empty()) {
        ParseMergeQueries(sql, opening, select);
    }
    sql.errors.context = std::move(outerContext);
    return select;
}

void ParseWhere(SqlReader& sql, SourceClauses& sources) {
    if (!sql.SkipSymbol("WHERE")) {
        return;
    }
    // The sub-selects of an enclosing condition wait meanwhile.
    std::vector<SubSelect> outer = std::exchange(sql.subSelects, {});
    sources.where =
        sql.ParseExpression1(pmAllowExtPredicates | pmAllowParameters | pmAllowSubSelects | pmAllowTableQualifier);
    // Hands the collected sub-selects to this query and restores the outer list in one step. In "a
    // IN (SELECT b FROM t WHERE b IN (SELECT c FROM u))", the query on u goes to the query on t,
    // which is then added to the outer list.
    sources.subSelects = std::exchange(sql.subSelects, std::move(outer));
}

ExprQuery* ParseSubSelect(SqlReader& sql) {
    auto statement = std::make_unique<SelectStatement>(ParseSelect(sql, ParseSelectOpening(sql), stSubSelect));
    sql.subSelects.push_back({std::move(statement), std::make_unique<SubSelectValues>()});
    // The expression keeps this bare pointer while the list owns the object. The object has its
    // own allocation, so the pointer stays good when the list grows or is moved, but not once the
    // list is destroyed.
    return sql.subSelects.back().values.get();
}

}  // namespace dovudu
