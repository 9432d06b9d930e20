#pragma once

// Rows of the live company written into its archive, a database with tables of the same names. The rows are read and
// written through the engine, so a company on a server is copied as well as a local one.
//
// Invariants:
//  1. A row is matched in the archive by the primary key of the archive's table: it is added when missing, else
//     overwritten field by field from the live row.
//  2. A missing archive table is created with the live table's fields, indexes and properties, password and
//     encryption included.
//  3. Verify() succeeds only when the archive holds every field of the row with the same value; only then may the live
//     row go.

#include <map>
#include <memory>

#include "kovra/procs/company.h"

namespace dovudu {
class TDOVUDUTable;
}

namespace kovra {

class ArchiveCopier {
public:
    ArchiveCopier(Database& live, Database& archive);
    ~ArchiveCopier();

    // The live company's tables, as the engine lists them.
    QStringList LiveTables() const;

    // Copies every row of one table. `step` is called before each row, and stops the copy when it gives false.
    // Gives false when it was stopped.
    bool CopyTable(const QString& table, const std::function<bool(int done, int total)>& step);

    // Writes the current row of a live table into the archive.
    void Store(const QString& table, const Dataset& row);
    // Throws unless the archive holds the row as it is.
    void Verify(const QString& table, const Dataset& row);

private:
    dovudu::TDOVUDUTable& ArchiveTable(const QString& table, dovudu::TDOVUDUTable* liveModel = nullptr);
    bool Locate(dovudu::TDOVUDUTable& archived, const Dataset& row);

    Database& live_;
    Database& archive_;
    std::map<QString, std::unique_ptr<dovudu::TDOVUDUTable>, std::less<>> tables_;
};

}  // namespace kovra
