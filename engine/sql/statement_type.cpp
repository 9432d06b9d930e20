/*
 * Looks up the name of a statement type and the database right it needs, both in one table that is
 * indexed by the type's number.
 */
#include "engine/sql/statement_type.h"

#include <array>

namespace dovudu {
namespace {

struct StatementKind {
    std::string_view text;
    std::optional<DatabaseRight> right;
};

const StatementKind& KindOf(StatementType type) {
    using enum DatabaseRight;
    // The entries must stand in the order of the enumeration, as nothing but their position ties
    // them to it. An entry without a right gives nullopt.
    static constexpr std::array<StatementKind, RESTORE_STATEMENT + 1> kKinds{{
        {"UNKNOWN"},
        {"SELECT", Read},
        {"INSERT", Insert},
        {"UPDATE", Update},
        {"DELETE", Delete},
        {"CREATE TABLE", Create},
        {"ALTER TABLE", Alter},
        {"EMPTY TABLE", Delete},
        {"OPTIMIZE TABLE", Maintain},
        {"EXPORT TABLE", Read},
        {"IMPORT TABLE", Insert},
        {"VERIFY TABLE", Maintain},
        {"REPAIR TABLE", Maintain},
        {"UPGRADE TABLE", Maintain},
        {"DROP TABLE", Drop},
        {"RENAME TABLE", Rename},
        {"CREATE INDEX", Create},
        {"DROP INDEX", Drop},
        {"START TRANSACTION"},
        {"ROLLBACK"},
        {"COMMIT"},
        {"BACKUP", Backup},
        {"RESTORE", Restore},
    }};
    // A number past the table, such as 23, falls back to entry 0 and so gives "UNKNOWN" and no
    // right.
    return kKinds[type < kKinds.size() ? type : NO_STATEMENT];
}

}  // namespace

std::string_view InternalStatementTypeToString(StatementType type) {
    return KindOf(type).text;
}

std::optional<DatabaseRight> RequiredRight(StatementType type) {
    return KindOf(type).right;
}

}  // namespace dovudu
