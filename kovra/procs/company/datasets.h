#pragma once

// Datasets of one's own, for a window, a report or a long job. They start closed; the database must outlive them.
//
//     CompanyTable tDetail_{company, TranDetail};
//     CompanyTable tCodes_{company, Codes.iTypeDesc};
//     CompanyQuery owing(company, "SELECT SUM(TranTotal) FROM Tran WHERE DebCredId = :Id", {{"Id", debtorId}});

#include <initializer_list>
#include <utility>

#include "engine/components/database.h"
#include "engine/components/query.h"
#include "engine/components/table.h"
#include "kovra/procs/company/database.h"

namespace kovra {

// A shared one is not worked on without the indexes that its table declares. As it opens it compares them with those
// stored, and makes the lacking ones again (kovra/procs/company/declared_indexes.h), or throws a UserError that says
// why it cannot. While it is open, nobody can make the table's index file again.
class CompanyTable : public dovudu::TDOVUDUTable {
public:
    // A table passes for its primary index.
    CompanyTable(kovra::Database& database, const TableIndex& index);

    const TableSchema& Schema() const { return schema_; }
    void UseIndex(const TableIndex& index);

protected:
    dovudu::TDOVUDUCursor* CreateHandle() override;

private:
    dovudu::TDOVUDUCursor* OpenHandle();

    kovra::Database& database_;
    const TableSchema& schema_;
};

class CompanyQuery : public dovudu::TDOVUDUQuery {
public:
    using Parameters = std::initializer_list<std::pair<QString, Value>>;

    // Whatever comes from the user goes in as a parameter, never into the text.
    explicit CompanyQuery(const kovra::Database& database, const QString& sql = {}, Parameters parameters = {});
};

}  // namespace kovra
