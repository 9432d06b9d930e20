/*
 * Compares the indexes stored in a table with those its schema declares, and rebuilds the table
 * when they differ. The check only reads, and the repair is left to RestructureTable, which keeps
 * the old files as backups here. Engine errors that mean the table is in use become a message
 * telling the user what to do; other errors pass on unchanged.
 */
#include "kovra/procs/setup/declared_indexes.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/procs/setup/restructure.h"
#include "kovra/schema/definitions.h"
#include "platform/core/errors.h"

namespace kovra {
namespace {

using namespace dovudu;

// Compression and statistics change neither what an index admits nor its order.
constexpr TIndexOptions kMeaningful = ixPrimary | ixUnique | ixDescending | ixCaseInsensitive;

// A descending index that lists no descending fields is taken to descend on all its fields. One on
// field A with an empty list therefore equals one that lists A, and the two do not cause a
// rebuild.
QString DescendingFields(const TDOVUDUIndexDef& index) {
    if (!index.Has(ixDescending))
        return {};
    return index.descFields.isEmpty() ? index.fields : index.descFields;
}

bool SameIndex(const TDOVUDUIndexDef& stored, const TDOVUDUIndexDef& declared) {
    return stored.name.compare(declared.name, Qt::CaseInsensitive) == 0 &&
           stored.fields.compare(declared.fields, Qt::CaseInsensitive) == 0 &&
           (stored.options & kMeaningful) == (declared.options & kMeaningful) &&
           DescendingFields(stored).compare(DescendingFields(declared), Qt::CaseInsensitive) == 0;
}

// Another session holds the table, or the folder's lock on it.
bool InUse(const EDOVUDUEngineError& error) {
    switch (error.ErrorCode()) {
        case DOVUDU_OSEACCES:
        case DOVUDU_LOCKED: return true;
        default: return false;
    }
}

void Restore(Database& company, const TableSchema& schema) {
    try {
        RestructureTable(company, schema, OldFiles::Keep);
    } catch (const EDOVUDUEngineError& error) {
        // Only a table in use can be helped by closing the program elsewhere, so other engine
        // errors keep their own text.
        if (!InUse(error))
            throw;
        throw UserError(QString("The table %1 lacks indexes that Kovra Zandor needs, and they cannot be rebuilt while "
                                "another computer has it open.\nPlease check Kovra Zandor is not open on any "
                                "computer, then run KovraDB and click \"Update Database Structure\".")
                            .arg(schema.TableName()));
    }
}

}  // namespace

bool HasDeclaredIndexes(const Database& database, const TableSchema& schema) {
    CompanyTable table(database, schema);
    // Without this, RestoreDeclaredIndexes would pass a table that does not exist to
    // RestructureTable, which would create it.
    if (!table.Exists())
        return true;
    // Loads the stored definitions, which the comparison below reads from IndexDefs().
    table.UpdateDefs();
    const TDOVUDUIndexDefs declared = IndexDefsOf(schema);
    // Compares pair by pair, so a missing index, an extra one or a different order all count as a
    // difference.
    return std::ranges::equal(table.IndexDefs(), declared, SameIndex);
}

void RestoreDeclaredIndexes(Database& company) {
    for (const TableSchema* schema : RestructuredTables()) {
        if (!HasDeclaredIndexes(company, *schema))
            Restore(company, *schema);
    }
}

}  // namespace kovra
