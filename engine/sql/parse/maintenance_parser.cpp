/*
 * Reads the rest of a maintenance or transaction statement into a plain record, once the caller
 * has consumed the leading words and chosen the type. ParseMaintenance reads what the table
 * statements share, then lets the type decide the tail, with export and import going through
 * ParseTransfer. Optional clauses are tried once in a fixed order, so one that comes too early or
 * too late stays unread until ParseQuery checks for the end of the statement.
 */
#include "engine/sql/parse/maintenance_parser.h"

namespace dovudu {
namespace {

// The operand is parsed first and checked afterwards, so a column or a number is refused by its
// type. An empty string must be refused before front(), which needs at least one byte.
char ParseCharacter(SqlReader& sql) {
    const ExprTree constant = sql.ParseExpression8(0);
    const TDOVUDUExprVerifier verifier = sql.Verifier();
    verifier.CheckTypes(*constant, kStringTypes, false);
    verifier.CheckTokenTypes(*constant, {etCONST});
    if (constant->value.bytes.empty()) {
        verifier.ExpectedExpressionError(*constant, "character constant");
    }
    return constant->value.bytes.front();
}

void ParseTransfer(SqlReader& sql, std::string_view preposition, TableStatement& statement) {
    TextFileOptions& file = statement.file;
    statement.exclusive = sql.SkipSymbol("EXCLUSIVE");
    sql.ErrorIfNotSkipSymbol(preposition);
    file.fileName = sql.ParseName("file name");
    if (sql.SkipSymbol("DELIMITER")) {
        file.delimiter = ParseCharacter(sql);
    }
    // WITH commits the reader: once it comes, HEADERS must follow.
    file.headers = sql.SkipPhrase({"WITH", "HEADERS"});
    if (sql.SkipSymbol("COLUMNS")) {
        sql.ErrorIfNotSkipToken('(');
        do {
            statement.fileColumns.push_back(sql.ParseName("column name"));
        } while (sql.SkipToken(','));
        sql.ErrorIfNotSkipToken(')');
    }
    if (sql.SkipSymbol("DATE")) {
        file.dateFormat = sql.ParseString("date format string");
    }
    if (sql.SkipSymbol("TIME")) {
        file.timeFormat = sql.ParseString("time format string");
    }
    if (sql.SkipSymbol("DECIMAL")) {
        file.decimalSeparator = ParseCharacter(sql);
    }
}

}  // namespace

TableStatement ParseMaintenance(SqlReader& sql, StatementType type) {
    TableStatement statement;
    statement.conditional = sql.SkipPhrase({"IF", "EXISTS"});
    statement.tableName = sql.ParseTableName();
    switch (type) {
        case OPTIMIZE_TABLE_STATEMENT:
            statement.indexName = sql.SkipSymbol("ON") ? sql.ParseName("index name") : "";
            statement.noBackups = sql.SkipSymbol("NOBACKUP");
            break;
        case EXPORT_TABLE_STATEMENT: ParseTransfer(sql, "TO", statement); break;
        case IMPORT_TABLE_STATEMENT: ParseTransfer(sql, "FROM", statement); break;
        case REPAIR_TABLE_STATEMENT: statement.forceIndexRebuild = sql.SkipSymbol("FORCEINDEXREBUILD"); break;
        case RENAME_TABLE_STATEMENT:
            sql.ErrorIfNotSkipSymbol("TO");
            statement.newTableName = sql.ParseTableName();
            break;
        case DROP_INDEX_STATEMENT: statement.indexName = sql.SkipToken('.') ? sql.ParseName("index name") : ""; break;
        default: break;
    }
    return statement;
}

TransactionStatement ParseTransaction(SqlReader& sql, StatementType type) {
    TransactionStatement statement;
    if (type != START_TRANSACTION_STATEMENT) {
        sql.SkipSymbol("WORK");
        // The && keeps FLUSH from being tried on a rollback, so in ROLLBACK WORK FLUSH the last
        // word stays unread.
        statement.flush = type == COMMIT_TRANSACTION_STATEMENT && sql.SkipSymbol("FLUSH");
    } else if (sql.SkipSymbol("WITH")) {
        do {
            statement.tables.push_back(sql.ParseTableName());
        } while (sql.SkipToken(','));
    }
    return statement;
}

}  // namespace dovudu
