/*
 * Reads the tables of a statement with their aliases, joins and optimizer hints. ParseTableList
 * goes through the entries between commas, adds a table for each, and lets ParseJoins append the
 * joined tables to the same vector, where a table's own join type and condition tie it to those
 * before it. Deciding whether a bare word is an alias or the start of the next clause rests on the
 * reserved words that callers pass down, so a new clause word has to be added there too.
 */
#include "engine/sql/parse/source_parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/base/text/strings.h"
#include "engine/storage/session/database_manager.h"

namespace dovudu {
namespace {

// The reserved words guard the bare form alone; after AS, the next name is taken whatever it is.
std::optional<std::string> ParseCorrelationName(SqlReader& sql, std::span<const std::string_view> reserved) {
    const bool follows =
        sql.SkipSymbol("AS") || (sql.TokenIsSymbol() && !sql.CheckTokenSymbol("EXCLUSIVE") &&
                                 std::ranges::none_of(reserved, [&](auto word) { return sql.CheckTokenSymbol(word); }));
    return follows ? std::optional(sql.ParseName("table correlation name")) : std::nullopt;
}

// The target was read before this list, so the repeated name is compared and not added. A missing
// alias is accepted, but a different one is an error.
void ParseUpdateTarget(SqlReader& sql, TableReference& target, std::span<const std::string_view> reserved) {
    const TextPosition start = sql.Position();
    if (const std::string name = sql.ParseTableName(); !SameText(BareTableName(name), BareTableName(target.name))) {
        sql.errors.Expected("UPDATE table name", name, start);
    }
    const TextPosition aliasStart = sql.Position();
    if (const auto alias = ParseCorrelationName(sql, reserved); alias && !SameText(*alias, target.alias)) {
        sql.errors.Expected("UPDATE table correlation name", *alias, aliasStart);
    }
    // EXCLUSIVE may stand at either mention of the table, so a flag set earlier must survive.
    target.exclusive |= sql.SkipSymbol("EXCLUSIVE");
}

// Refuses a table that would exceed the limit or reuse an alias. The returned reference is good
// until the next table is added, since the vector may then move its elements.
TableReference& AddTable(SqlReader& sql, std::vector<TableReference>& tables,
                         std::span<const std::string_view> reserved) {
    TableReference table = ParseTableReference(sql, reserved);
    if (tables.size() == kMaxSourceTables) {
        sql.errors.Raise(fmt::format("Maximum number of tables ({}) exceeded", kMaxSourceTables), table.position);
    }
    for (const TableReference& other : tables) {
        if (SameText(other.alias, table.alias)) {
            sql.errors.Raise("Duplicate table or table correlation name " + table.alias, other.position);
        }
    }
    return tables.emplace_back(std::move(table));
}

TDOVUDUJoinType ParseJoinType(SqlReader& sql) {
    // FULL is among the reserved words, so it reaches this check instead of being read as a
    // table's alias.
    if (sql.CheckTokenSymbol("FULL")) {
        sql.InvalidExpressionError();
    }
    if (sql.SkipSymbol("JOIN") || sql.SkipPhrase({"INNER", "JOIN"})) {
        return jtInner;
    }
    const TDOVUDUJoinType type = sql.SkipSymbol("LEFT") ? jtLeftOuter : sql.SkipSymbol("RIGHT") ? jtRightOuter : jtNone;
    if (type != jtNone) {
        sql.SkipSymbol("OUTER");
        sql.ErrorIfNotSkipSymbol("JOIN");
    }
    return type;
}

// Parentheses can only enclose the joins from the first table on, so they change nothing.
void ParseJoins(SqlReader& sql, std::vector<TableReference>& tables, int openParentheses) {
    // A joined table must be followed by ON, so no other word needs guarding here.
    static constexpr std::array<std::string_view, 1> kReserved{"ON"};
    for (TDOVUDUJoinType type = ParseJoinType(sql); type != jtNone; type = ParseJoinType(sql)) {
        TableReference& target = AddTable(sql, tables, kReserved);
        target.joinType = type;
        sql.ErrorIfNotSkipSymbol("ON");
        target.joinTokens = sql.ParseExpression1(pmAllowExtPredicates | pmAllowParameters | pmAllowTableQualifier);
        // Closes no more parentheses than this entry opened, which leaves a further ")" to an
        // enclosing sub-select. In "((a JOIN b ON x = y) JOIN c ON y = z)" the count goes from 2
        // to 1 after the first condition and to 0 after the second.
        while (openParentheses > 0 && sql.SkipToken(')')) {
            --openParentheses;
        }
    }
    // Whatever is still open must close here, as in "(a)", where no join comes.
    for (; openParentheses > 0; --openParentheses) {
        sql.ErrorIfNotSkipToken(')');
    }
}

}  // namespace

TableReference ParseTableReference(SqlReader& sql, std::span<const std::string_view> reserved) {
    TableReference table{.position = sql.Position()};
    table.name = sql.ParseTableName();
    // Without an alias the bare table name stands in, so "FROM t, t" is caught as a duplicate
    // while "FROM t x, t y" passes.
    table.alias = ParseCorrelationName(sql, reserved).value_or(BareTableName(table.name));
    table.exclusive = sql.SkipSymbol("EXCLUSIVE");
    return table;
}

void ParseTableList(SqlReader& sql, std::vector<TableReference>& tables, std::vector<std::string_view> clauseWords) {
    // These can follow a table in any list, so callers pass just the words particular to their
    // statement.
    clauseWords.insert(clauseWords.end(), {"LEFT", "RIGHT", "INNER", "FULL", "JOIN", "WHERE", "NOJOINOPTIMIZE",
                                           "JOINOPTIMIZECOSTS", "NOWHEREJOINS"});
    bool repeatsTarget = !tables.empty();
    do {
        int openParentheses = 0;
        while (sql.SkipToken('(')) {
            ++openParentheses;
        }
        // The exchange clears the flag, so that the first entry is matched against the target and
        // later ones are added as new tables.
        if (std::exchange(repeatsTarget, false)) {
            ParseUpdateTarget(sql, tables.front(), clauseWords);
        } else {
            AddTable(sql, tables, clauseWords);
        }
        ParseJoins(sql, tables, openParentheses);
    } while (sql.SkipToken(','));
}

void ParseJoinHints(SqlReader& sql, JoinHints& hints) {
    // The hints are tried in this order, and |= keeps those found by an earlier call on the same
    // query.
    hints.noJoinOptimizations |= sql.SkipSymbol("NOJOINOPTIMIZE");
    hints.joinOptimizeCosts |= sql.SkipSymbol("JOINOPTIMIZECOSTS");
    hints.noWhereJoins |= sql.SkipSymbol("NOWHEREJOINS");
}

}  // namespace dovudu
