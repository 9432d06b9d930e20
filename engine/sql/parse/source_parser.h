#pragma once

// The grammar of table lists, joins and join hints.

#include "engine/sql/parse/sql_reader.h"

namespace dovudu {

// A table name, its correlation name and EXCLUSIVE. None of `reserved` is taken for a bare correlation name.
TableReference ParseTableReference(SqlReader& sql, std::span<const std::string_view> reserved);

// Tables with their joins, separated by commas. `clauseWords` begin what may follow the list. When `tables` holds the
// target of an UPDATE already, the list must begin by naming it again.
void ParseTableList(SqlReader& sql, std::vector<TableReference>& tables, std::vector<std::string_view> clauseWords);

void ParseJoinHints(SqlReader& sql, JoinHints& hints);

}  // namespace dovudu
