/*
 * Alters a stored table to match its schema without losing rows or declared values. The stored
 * definitions are loaded, replaced by the declared ones with fields matched by name, and handed to
 * the engine's AlterTable. A handler watches for data that would be lost and lets only dropped
 * columns go; what it notes is thrown as an error after the alteration has ended.
 */
#include "kovra/procs/setup/restructure.h"

#include <algorithm>

#include "kovra/procs/company/datasets.h"
#include "kovra/procs/setup/create_company.h"
#include "kovra/schema/definitions.h"
#include "kovra/schema/tables.h"
#include "platform/core/errors.h"

namespace kovra {
namespace {

using namespace dovudu;

QString DescribeLoss(DataLostCause cause, const QString& place) {
    switch (cause) {
        case dlKeyViolation: return QString("Some of its rows have the same key in the index \"%1\".").arg(place);
        case dlValidityCheckFail:
        case dlFieldConversion:
            return QString("Some of its rows hold a value that the field \"%1\" cannot keep.").arg(place);
        default: return "Some of its rows cannot be kept.";
    }
}

// Gives each declared field the number of the stored field with the same name, which ties old
// values to new columns. If Name is stored as field 5 and declared second, it carries number 5. A
// field not found in the table keeps the number from its declaration.
TDOVUDUFieldDefs MatchedByName(TDOVUDUFieldDefs declared, const TDOVUDUFieldDefs& stored) {
    for (TDOVUDUFieldDef& field : declared) {
        if (const int position = stored.IndexOf(field.name); position >= 0)
            field.fieldNo = stored[position].fieldNo;
    }
    return declared;
}

}  // namespace

void RestructureTable(Database& database, const TableSchema& schema, OldFiles oldFiles,
                      const RestructureProgress& progress) {
    progress.nextTable(StoredNameOf(schema) + ".dat");
    CreateMissingTable(database, schema);

    CompanyTable table(database, schema);
    table.SetExclusive(true);
    // Must come before the assignments below, because MatchedByName needs the stored fields that
    // they overwrite.
    table.UpdateDefs();
    table.FieldDefs() = MatchedByName(FieldDefsOf(schema), table.FieldDefs());
    table.IndexDefs() = IndexDefsOf(schema);

    QString loss;
    table.OnAlterProgress += progress.ofTable;
    table.OnDataLost += [&loss](DataLostCause cause, const QString& place, bool& proceed, bool&) {
        // Only the deletion of a field may go on, as undeclared columns are meant to disappear.
        // Any other cause stops the work and leaves its description in `loss` for the check after
        // AlterTable.
        proceed = cause == dlFieldDeletion;
        if (!proceed)
            loss = DescribeLoss(cause, place);
    };
    TableOptions options = OptionsOf(schema, database.TablePassword());
    options.lastAutoIncValue = -1;
    table.AlterTable(options, oldFiles == OldFiles::Delete);
    if (!loss.isEmpty())
        throw UserError(QString("The table %1 has been left as it was. %2").arg(schema.TableName(), loss));
}

std::vector<const TableSchema*> RestructuredTables() {
    std::vector<const TableSchema*> tables(CompanyTables().begin(), CompanyTables().end());
    tables.insert(tables.end(), SecurityTables().begin(), SecurityTables().end());
    std::ranges::sort(tables, {}, [](const TableSchema* table) { return StoredNameOf(*table); });
    return tables;
}

}  // namespace kovra
