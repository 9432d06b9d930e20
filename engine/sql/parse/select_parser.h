#pragma once

#include "engine/sql/parse/sql_reader.h"

namespace dovudu {

// What has been read of a SELECT before its first clause.
struct SelectOpening {
    std::size_t start = 0;       // The reader's mark at the word SELECT.
    bool parenthesized = false;  // A ")" must follow its clauses.
};

// Reads "SELECT" or "(SELECT".
SelectOpening ParseSelectOpening(SqlReader& sql);

// The rest of a SELECT, with the queries that are merged with it.
SelectStatement ParseSelect(SqlReader& sql, SelectOpening opening, TDOVUDUSubSelectType role);

// WHERE, if it comes, with its sub-selects.
void ParseWhere(SqlReader& sql, SourceClauses& sources);

// The SELECT after IN, for the expression parser.
ExprQuery* ParseSubSelect(SqlReader& sql);

}  // namespace dovudu
