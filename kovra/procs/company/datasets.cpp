#include "kovra/procs/company/datasets.h"

#include <cassert>

#include "kovra/schema/definitions.h"

namespace kovra {

CompanyTable::CompanyTable(const kovra::Database& database, const TableIndex& index)
    : TDOVUDUTable(database.Component(), StoredNameOf(index.Table()), index.Name()), schema_(index.Table()) {}

void CompanyTable::UseIndex(const TableIndex& index) {
    assert(&index.Table() == &schema_);
    SetIndexName(index.Name());
}

CompanyQuery::CompanyQuery(const kovra::Database& database, const QString& sql, Parameters parameters)
    : TDOVUDUQuery(database.Component(), sql) {
    for (const auto& [name, value] : parameters)
        SetParam(name, value);
}

}  // namespace kovra
