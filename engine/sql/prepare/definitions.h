#pragma once

// Turns the columns, keys and options of a statement into the structure of a table. Faults raise through the verifier.

#include <optional>
#include <span>

#include "engine/base/expr/parse/verifier.h"
#include "engine/cursor/cursor_types.h"
#include "engine/sql/parse/syntax.h"
#include "engine/storage/format/table_structure.h"

namespace dovudu {

TableStructure DefineTable(const TDOVUDUExprVerifier& verifier, const TableStatement& create);

// None when the statement changes nothing.
std::optional<TableStructure> DefineAlteredTable(const TDOVUDUExprVerifier& verifier, const TableStatement& alter,
                                                 TableStructure current);

TDOVUDUIndexDefinition DefineIndex(const TDOVUDUExprVerifier& verifier, const TDOVUDUCreateIndex& index,
                                   std::span<const TDOVUDUFieldDefinition> fields);

TextIndexChanges DefineTextIndexChanges(const TableOptions& options);

// Appends a key field; the index must have room for it.
void AddKeyField(TDOVUDUIndexDefinition& index, int fieldNum, bool descending = false);

}  // namespace dovudu
