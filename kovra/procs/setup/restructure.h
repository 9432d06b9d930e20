#pragma once

// Bringing a stored table to its declaration in kovra/schema. It may be run again on a table that is up to date.

#include <functional>
#include <vector>

#include "kovra/procs/company/database.h"

namespace kovra {

struct RestructureProgress {
    std::function<void(const QString& dataFile)> nextTable = [](const QString&) {};
    std::function<void(int percent)> ofTable = [](int) {};
};

// Whether the files of the table before its restructuring stay beside it as backups.
enum class OldFiles { Keep, Delete };

// The company and security tables, in the order of their file names.
std::vector<const TableSchema*> RestructuredTables();

// Creates the table when it is missing, and alters it to its declaration, which needs it exclusively. Columns keep
// their values by name, and those that are no longer declared go; but a table that would lose a row, or a value of a
// declared column, is refused with a UserError and stays as it was.
void RestructureTable(Database& database, const TableSchema& schema, OldFiles oldFiles,
                      const RestructureProgress& progress = {});

}  // namespace kovra
