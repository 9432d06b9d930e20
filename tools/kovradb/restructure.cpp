#include "tools/kovradb/restructure.h"

#include "engine/base/errors.h"
#include "engine/components/session.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/procs/setup/create_company.h"
#include "kovra/schema/company_list_table.h"
#include "kovra/schema/rights.h"
#include "kovra/schema/tables.h"

namespace kovra {
namespace {

using namespace dovudu;

constexpr int kProgressSteps = 50;

}  // namespace

bool InUseElsewhere(Database& company) {
    CompanyTable settings(company, System);
    settings.SetExclusive(true);
    try {
        settings.Open();
        return false;
    } catch (const EDOVUDUEngineError&) {
        return true;
    }
}

void RunPreDataJobs(Database& company) {
    if (CompanyTable(company, Tran).Exists())
        CompanyQuery(company, R"(DROP INDEX IF EXISTS Tran."iSuspended")").ExecSQL();
}

void BuildCompanyTables(Database& company, const QString& administratorPassword, const RestructureProgress& progress) {
    company.Session().ProgressSteps = kProgressSteps;
    // Created empty, they would let nobody log on.
    CreateSecurityTables(company, administratorPassword);
    company.CloseIdleTables();
    for (const TableSchema* table : RestructuredTables())
        RestructureTable(company, *table, OldFiles::Keep, progress);
}

void BuildCompanyPathTable(Database& home, const RestructureProgress& progress) {
    RestructureTable(home, CompanyPath, OldFiles::Delete, progress);
}

void AddAccessRights(Database& company) {
    if (!CompanyTable(company, Access).Exists())
        return;
    Transaction transaction(company);
    for (const Right& right : LaterRights()) {
        if (!company.Exists(Access, {right.id}))
            company.Insert(Access, {{Access.Access_ID, right.id}, {Access.Access_Name, right.name}});
    }
    transaction.Commit();
}

}  // namespace kovra
