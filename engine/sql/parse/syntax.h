#pragma once

// Statements as they are written. Nothing here is checked against a table yet.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/enums.h"
#include "engine/base/expr/parse/error_scope.h"
#include "engine/base/expr/token.h"
#include "engine/cursor/cursor_types.h"
#include "engine/sql/rows/row_set.h"
#include "engine/sql/statement_type.h"
#include "engine/storage/format/field_definition.h"
#include "engine/storage/format/index_definition.h"

namespace dovudu {

inline constexpr std::size_t kMaxSourceTables = 256;

struct SelectStatement;

struct TableReference {
    std::string name;   // Perhaps with a folder or a database before it.
    std::string alias;  // The bare name when none is written.
    bool exclusive = false;
    TextPosition position;
    TDOVUDUJoinType joinType = jtNone;  // jtNone for the first table and after a comma.
    ExprTree joinTokens;
};

struct JoinHints {
    bool noJoinOptimizations = false;
    bool joinOptimizeCosts = false;
    bool noWhereJoins = false;
};

// A SELECT after IN. The node that stands for it in the condition points to `values`.
struct SubSelect {
    std::unique_ptr<SelectStatement> statement;
    std::unique_ptr<SubSelectValues> values;
};

// The rows that a statement works on.
struct SourceClauses {
    std::vector<TableReference> tables;
    ExprTree where;
    std::vector<SubSelect> subSelects;
    JoinHints hints;
};

// An expression and its text.
struct WrittenExpression {
    ExprTree tokens;
    std::string literal;
};

struct SelectColumn : WrittenExpression {
    ExprTree resultName;
};

// An item of ORDER BY or GROUP BY, or a key column: a name or, in the first two, a number.
struct ColumnReference {
    ExprTree tokens;
    bool descending = false;
};

struct SelectStatement {
    std::string text;
    TDOVUDUSubSelectType subSelectType = stNone;
    TDOVUDUMergeType mergeType = mtNone;  // How it merges with the queries before it.
    bool distinct = false;
    std::vector<SelectColumn> columns;
    std::string intoTable;
    SourceClauses sources;
    std::vector<ColumnReference> groupBy;
    ExprTree having;
    std::vector<ColumnReference> orderBy;
    bool orderByCaseInsensitive = false;
    std::optional<int> topRows;
    std::optional<int> localeId;
    std::optional<std::string> password;
    std::vector<SelectStatement> mergeQueries;
};

// SELECT @@IDENTITY
struct IdentityStatement {};

struct CommitClause {
    std::optional<int> interval;
    bool flush = false;
};

// INSERT, UPDATE or DELETE. The first table is the target.
struct ChangeStatement {
    SourceClauses sources;
    std::vector<ExprTree> columns;  // None in an INSERT means all.
    TextPosition columnsPosition;
    std::vector<WrittenExpression> values;
    std::unique_ptr<SelectStatement> select;  // In place of the values.
    CommitClause commit;
};

enum class Alteration { Add, Redefine, Drop };

// A column of CREATE TABLE, or a change to one. What is not written stays as it is.
struct TDOVUDUCreateField {
    Alteration alteration = Alteration::Add;
    bool conditional = false;  // IF EXISTS or IF NOT EXISTS
    ExprTree name;
    std::optional<std::string> newName;
    std::optional<ValueType> type;
    int atPos = 0;
    std::optional<std::string> description;
    std::optional<bool> required;
    std::optional<std::string> defaultValue;
    std::optional<std::string> minimumValue;
    std::optional<std::string> maximumValue;
    std::optional<CharCase> charCase;
    std::optional<int> compression;
};

struct TDOVUDUCreateIndex {
    Alteration alteration = Alteration::Add;
    TextPosition position;
    std::string name;  // Empty for the primary key.
    std::vector<ColumnReference> columns;
    bool unique = false;
    bool caseInsensitive = false;
    KeyCompression compression = KeyCompression::None;
    bool noKeyStats = false;
};

struct TableOptions {
    std::optional<std::vector<ColumnReference>> textIndexColumns;
    std::optional<std::string> stopWords;
    std::optional<std::string> spaceChars;
    std::optional<std::string> includeChars;
    std::optional<std::string> description;
    std::optional<int> indexPageSize;
    std::optional<int> blobBlockSize;
    std::optional<int> localeId;
    std::optional<std::string> password;
    std::optional<int> userMajorVersion;
    std::optional<int> userMinorVersion;
    std::optional<int> lastAutoInc;
};

// A statement that defines or maintains one table. Each kind uses the members that its grammar has.
struct TableStatement {
    std::string tableName;
    bool conditional = false;  // IF EXISTS or IF NOT EXISTS
    std::vector<TDOVUDUCreateField> fields;
    std::vector<TDOVUDUCreateIndex> indexes;
    TableOptions options;
    std::string newTableName;
    std::string indexName;
    bool noBackups = false;
    bool forceIndexRebuild = false;
    bool exclusive = false;
    TextFileOptions file;
    std::vector<std::string> fileColumns;
};

struct TransactionStatement {
    std::vector<std::string> tables;
    bool flush = false;
};

struct Statement {
    StatementType type = NO_STATEMENT;
    std::variant<SelectStatement, IdentityStatement, ChangeStatement, TableStatement, TransactionStatement> body;
    int parameterCount = 0;
    ErrorScope errors;  // For faults that are found later.
};

}  // namespace dovudu
