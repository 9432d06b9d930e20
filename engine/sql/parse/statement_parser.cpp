/*
 * Turns the text of one SQL statement into a Statement. ParseQuery sets up a reader, finds the
 * statement's type from its leading words in a table, and has ParseBody pass the reader to the
 * parser for that type. All of them share this one reader, so each parser starts where the last
 * one stopped, and the end of the statement is checked after the body. The error context is set
 * once the type is known, so that messages from the body name the statement.
 */
#include "engine/sql/parse/statement_parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/sql/parse/change_parser.h"
#include "engine/sql/parse/definition_parser.h"
#include "engine/sql/parse/maintenance_parser.h"
#include "engine/sql/parse/select_parser.h"
#include "engine/storage/engine_manager.h"

namespace dovudu {
namespace {

// An empty `second` means that the first word alone decides the type.
struct LeadingWords {
    std::string_view first;
    std::string_view second;
    StatementType type;
};

// Rows with the same first word must stay next to each other, because the search for the second
// word stops at the first row that differs. The size must match the number of rows, or empty ones
// would be added at the end.
constexpr std::array<LeadingWords, 22> kLeadingWords{{
    {"SELECT", "", SELECT_STATEMENT},
    {"INSERT", "", INSERT_STATEMENT},
    {"UPDATE", "", UPDATE_STATEMENT},
    {"DELETE", "", DELETE_STATEMENT},
    {"CREATE", "TABLE", CREATE_TABLE_STATEMENT},
    {"CREATE", "INDEX", CREATE_INDEX_STATEMENT},
    {"CREATE", "UNIQUE", CREATE_INDEX_STATEMENT},
    {"CREATE", "NOCASE", CREATE_INDEX_STATEMENT},
    {"ALTER", "TABLE", ALTER_TABLE_STATEMENT},
    {"DROP", "TABLE", DROP_TABLE_STATEMENT},
    {"DROP", "INDEX", DROP_INDEX_STATEMENT},
    {"RENAME", "TABLE", RENAME_TABLE_STATEMENT},
    {"EMPTY", "TABLE", EMPTY_TABLE_STATEMENT},
    {"OPTIMIZE", "TABLE", OPTIMIZE_TABLE_STATEMENT},
    {"EXPORT", "TABLE", EXPORT_TABLE_STATEMENT},
    {"IMPORT", "TABLE", IMPORT_TABLE_STATEMENT},
    {"VERIFY", "TABLE", VERIFY_TABLE_STATEMENT},
    {"REPAIR", "TABLE", REPAIR_TABLE_STATEMENT},
    {"UPGRADE", "TABLE", UPGRADE_TABLE_STATEMENT},
    {"START", "TRANSACTION", START_TRANSACTION_STATEMENT},
    {"ROLLBACK", "", ROLLBACK_TRANSACTION_STATEMENT},
    {"COMMIT", "", COMMIT_TRANSACTION_STATEMENT},
}};

const LeadingWords& ParseLeadingWords(SqlReader& sql) {
    const auto first =
        std::ranges::find_if(kLeadingWords, [&](const auto& words) { return sql.SkipSymbol(words.first); });
    if (first == kLeadingWords.end()) {
        sql.ExpectedExpressionError(
            "SELECT, INSERT, UPDATE, DELETE, CREATE, ALTER, DROP, RENAME, EMPTY, OPTIMIZE, "
            "EXPORT, IMPORT, VERIFY, REPAIR, UPGRADE, START, ROLLBACK, or COMMIT");
    }
    // For DROP INDEX the search starts at the DROP TABLE row, fails on TABLE and matches INDEX in
    // the next row. The result refers to the constant table, so it stays valid after the call.
    for (auto words = first; words != kLeadingWords.end() && words->first == first->first; ++words) {
        if (words->second.empty() || sql.SkipSymbol(words->second)) {
            return *words;
        }
    }
    // A first word with a single row can name its second word from the table. CREATE and DROP have
    // several, so their choices are spelled out and must be kept in step with the rows.
    sql.ExpectedExpressionError(first->first == "CREATE" ? "TABLE, INDEX, UNIQUE, or NOCASE"
                                : first->first == "DROP" ? "TABLE or INDEX"
                                                         : first->second);
}

// A first "@" is enough to commit: a second one and the word IDENTITY must then follow.
bool ParseIdentity(SqlReader& sql) {
    if (!sql.SkipToken('@')) {
        return false;
    }
    sql.ErrorIfNotSkipToken('@');
    sql.ErrorIfNotSkipSymbol("IDENTITY");
    return true;
}

decltype(Statement::body) ParseBody(SqlReader& sql, const LeadingWords& words, SelectOpening opening) {
    switch (words.type) {
        case SELECT_STATEMENT:
            // The parenthesized form always goes to ParseSelect, which reads the closing ")"; the
            // identity branch doesn't look for one.
            if (!opening.parenthesized && ParseIdentity(sql)) {
                return IdentityStatement{};
            }
            return ParseSelect(sql, opening, stNone);
        case INSERT_STATEMENT: return ParseInsert(sql);
        case UPDATE_STATEMENT: return ParseUpdate(sql);
        case DELETE_STATEMENT: return ParseDelete(sql);
        case CREATE_TABLE_STATEMENT: return ParseCreateTable(sql);
        case ALTER_TABLE_STATEMENT: return ParseAlterTable(sql);
        // The second word is passed on because three different ones lead to this type.
        case CREATE_INDEX_STATEMENT: return ParseCreateIndex(sql, words.second);
        case START_TRANSACTION_STATEMENT:
        case ROLLBACK_TRANSACTION_STATEMENT:
        case COMMIT_TRANSACTION_STATEMENT: return ParseTransaction(sql, words.type);
        default: return ParseMaintenance(sql, words.type);
    }
}

}  // namespace

Statement ParseQuery(std::string_view text, TextPosition start, const std::string& databaseName) {
    SqlReader sql;
    sql.errors = {.databaseName = databaseName, .context = "SQL statement"};
    sql.dataExtension = EngineManager().settings.extensions.data;
    // The expression parser calls back through this when it meets a sub-select. The reader is
    // captured by reference, so the callback must not outlive this function.
    sql.onSubSelect = [&sql] { return ParseSubSelect(sql); };
    sql.SetExpression(text, start.line, start.column);
    sql.NextToken();

    const bool parenthesized = sql.SkipToken('(');
    if (parenthesized) {
        // SELECT is checked but not consumed, since ParseLeadingWords has to read it. No other
        // statement may begin with a parenthesis.
        sql.ErrorIfNotSymbol("SELECT");
    }
    // Marked before the leading words are read, so that the text of a SELECT includes the word
    // itself.
    const SelectOpening opening{sql.Mark(), parenthesized};
    const LeadingWords& words = ParseLeadingWords(sql);
    sql.errors.context =
        fmt::format("{}{}{} SQL statement", words.first, words.second.empty() ? "" : " ", words.second);

    Statement statement{.type = words.type, .body = ParseBody(sql, words, opening), .errors = sql.errors};
    // The count is complete only after the body has been read.
    statement.parameterCount = sql.parameterCount;
    sql.ParseTerm();
    return statement;
}

}  // namespace dovudu
