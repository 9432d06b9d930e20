#pragma once

// The grammar of the maintenance and transaction statements. Each begins after its leading words.

#include "engine/sql/parse/sql_reader.h"

namespace dovudu {

// EMPTY, OPTIMIZE, EXPORT, IMPORT, VERIFY, REPAIR, UPGRADE, DROP and RENAME TABLE, and DROP INDEX.
TableStatement ParseMaintenance(SqlReader& sql, StatementType type);

TransactionStatement ParseTransaction(SqlReader& sql, StatementType type);

}  // namespace dovudu
