#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/storage/session/database_manager.h"

namespace dovudu {

// The numbers reach the SQL trigger and travel in remote replies. BACKUP and RESTORE have no SQL form.
enum StatementType : std::uint8_t {
    NO_STATEMENT,
    SELECT_STATEMENT,
    INSERT_STATEMENT,
    UPDATE_STATEMENT,
    DELETE_STATEMENT,
    CREATE_TABLE_STATEMENT,
    ALTER_TABLE_STATEMENT,
    EMPTY_TABLE_STATEMENT,
    OPTIMIZE_TABLE_STATEMENT,
    EXPORT_TABLE_STATEMENT,
    IMPORT_TABLE_STATEMENT,
    VERIFY_TABLE_STATEMENT,
    REPAIR_TABLE_STATEMENT,
    UPGRADE_TABLE_STATEMENT,
    DROP_TABLE_STATEMENT,
    RENAME_TABLE_STATEMENT,
    CREATE_INDEX_STATEMENT,
    DROP_INDEX_STATEMENT,
    START_TRANSACTION_STATEMENT,
    ROLLBACK_TRANSACTION_STATEMENT,
    COMMIT_TRANSACTION_STATEMENT,
    BACKUP_STATEMENT,
    RESTORE_STATEMENT,
};

// The leading words of a statement, such as "CREATE TABLE"; "UNKNOWN" for any other value.
std::string_view InternalStatementTypeToString(StatementType type);

// None for the statements that start and end transactions.
std::optional<DatabaseRight> RequiredRight(StatementType type);

}  // namespace dovudu
