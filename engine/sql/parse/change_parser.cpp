/*
 * Turns the text of INSERT, UPDATE and DELETE into a ChangeStatement. Each parser moves the shared
 * reader forward clause by clause, so the order of calls is the order the grammar demands. The
 * table to change is put into the sources first, and columns and values are gathered in parallel
 * lists, matched by position. The WHERE, COMMIT and hint clauses are read by helpers that UPDATE
 * and DELETE share.
 */
#include "engine/sql/parse/change_parser.h"

#include <array>

#include "engine/sql/parse/select_parser.h"
#include "engine/sql/parse/source_parser.h"

namespace dovudu {
namespace {

constexpr TDOVUDUParseOptions kValueOptions = pmAllowExtPredicates | pmAllowParameters;

CommitClause ParseCommitInterval(SqlReader& sql) {
    if (!sql.SkipSymbol("COMMIT")) {
        return {};
    }
    // Braces evaluate from left to right, so INTERVAL is read before FLUSH. COMMIT FLUSH alone
    // gives no interval and flush true; COMMIT with neither is an error.
    const CommitClause clause{sql.ParseIntegerClause({"INTERVAL"}), sql.SkipSymbol("FLUSH")};
    if (!clause.interval && !clause.flush) {
        sql.ExpectedExpressionError("INTERVAL and/or FLUSH");
    }
    return clause;
}

void ParseConditionAndExtensions(SqlReader& sql, ChangeStatement& change) {
    ParseWhere(sql, change.sources);
    change.commit = ParseCommitInterval(sql);
    ParseJoinHints(sql, change.sources.hints);
}

void ParseInsertSelect(SqlReader& sql, ChangeStatement& insert, bool parenthesized) {
    SelectOpening opening = ParseSelectOpening(sql);
    // The caller has already consumed any opening parenthesis, so ParseSelect has to be told of
    // it.
    opening.parenthesized = parenthesized;
    insert.select = std::make_unique<SelectStatement>(ParseSelect(sql, opening, stInsertSelect));
}

void ParseInsertSource(SqlReader& sql, ChangeStatement& insert) {
    if (sql.CheckTokenSymbol("SELECT")) {
        ParseInsertSelect(sql, insert, false);
        return;
    }
    if (!sql.SkipSymbol("VALUES")) {
        sql.ExpectedExpressionError("VALUES or SELECT");
    }
    sql.ErrorIfNotSkipToken('(');
    do {
        insert.values.push_back(sql.ParseWrittenExpression(kValueOptions));
    } while (sql.SkipToken(','));
    sql.ErrorIfNotSkipToken(')');
}

}  // namespace

ChangeStatement ParseInsert(SqlReader& sql) {
    // These words begin the next clause and must not be taken as part of the table reference.
    static constexpr std::array<std::string_view, 2> kReserved{"VALUES", "SELECT"};
    ChangeStatement insert;
    sql.ErrorIfNotSkipSymbol("INTO");
    insert.sources.tables.push_back(ParseTableReference(sql, kReserved));
    insert.columnsPosition = sql.Position();
    // A parenthesis may open a column list or a SELECT, and only the next token tells: (a, b)
    // VALUES (1, 2) or (SELECT ...).
    if (!sql.SkipToken('(')) {
        ParseInsertSource(sql, insert);
    } else if (sql.CheckTokenSymbol("SELECT")) {
        ParseInsertSelect(sql, insert, true);
    } else {
        do {
            insert.columns.push_back(sql.ParseColumnName(pmAllowTableQualifier));
        } while (sql.SkipToken(','));
        sql.ErrorIfNotSkipToken(')');
        ParseInsertSource(sql, insert);
    }
    insert.commit = ParseCommitInterval(sql);
    return insert;
}

ChangeStatement ParseUpdate(SqlReader& sql) {
    static constexpr std::array<std::string_view, 1> kReserved{"SET"};
    ChangeStatement update;
    update.sources.tables.push_back(ParseTableReference(sql, kReserved));
    sql.ErrorIfNotSkipSymbol("SET");
    do {
        // Each turn adds one column and one value, which keeps the lists in step: SET a = 1, b = 2
        // gives columns a, b and values 1, 2.
        update.columns.push_back(sql.ParseColumnName(pmAllowTableQualifier));
        sql.ErrorIfNotSkipToken('=');
        // Unlike the values of an INSERT, these may name columns qualified by their table.
        update.values.push_back(sql.ParseWrittenExpression(kValueOptions | pmAllowTableQualifier));
    } while (sql.SkipToken(','));
    if (sql.SkipSymbol("FROM")) {
        // The updated table is already in this list, ahead of those that FROM names.
        ParseTableList(sql, update.sources.tables, {"COMMIT"});
    }
    ParseConditionAndExtensions(sql, update);
    return update;
}

ChangeStatement ParseDelete(SqlReader& sql) {
    ChangeStatement deletion;
    sql.ErrorIfNotSkipSymbol("FROM");
    ParseTableList(sql, deletion.sources.tables, {"COMMIT"});
    ParseConditionAndExtensions(sql, deletion);
    return deletion;
}

}  // namespace dovudu
