#pragma once

// The grammar of the statements that define tables and indexes.

#include "engine/sql/parse/sql_reader.h"

namespace dovudu {

// These begin after the word TABLE.
TableStatement ParseCreateTable(SqlReader& sql);
TableStatement ParseAlterTable(SqlReader& sql);

// Begins after the word that follows CREATE, which is INDEX, UNIQUE or NOCASE.
TableStatement ParseCreateIndex(SqlReader& sql, std::string_view secondWord);

}  // namespace dovudu
