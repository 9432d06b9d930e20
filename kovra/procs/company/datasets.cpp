#include "kovra/procs/company/datasets.h"

#include <cassert>

#include "engine/base/errors.h"
#include "kovra/procs/company/declared_indexes.h"
#include "kovra/schema/definitions.h"
#include "platform/core/errors.h"

namespace kovra {
namespace {

using namespace dovudu;

// What the engine says of a header that it cannot read.
bool DamagedHeader(const EDOVUDUEngineError& error) {
    switch (error.ErrorCode()) {
        case DOVUDU_HEADERCORRUPT:
        case DOVUDU_OLDVERSION:
        case DOVUDU_BADSIGNATURE: return true;
        default: return false;
    }
}

}  // namespace

CompanyTable::CompanyTable(kovra::Database& database, const TableIndex& index)
    : TDOVUDUTable(database.Component(), StoredNameOf(index.Table()), index.Name()),
      database_(database),
      schema_(index.Table()) {}

void CompanyTable::UseIndex(const TableIndex& index) {
    assert(&index.Table() == &schema_);
    SetIndexName(index.Name());
}

TDOVUDUCursor* CompanyTable::OpenHandle() {
    try {
        return TDOVUDUTable::CreateHandle();
    } catch (const EDOVUDUEngineError& error) {
        if (DamagedHeader(error)) {
            // The engine names the journal or the swap record, where the one that is damaged is of a change to the
            // table.
            const QString file = QString::fromStdString(error.Context().tableName);
            if (error.Context().file == EngineFile::Journal)
                throw UserError(DamagedJournalMessage(schema_, file));
            if (error.Context().file == EngineFile::SwapRecord)
                throw UserError(DamagedSwapRecordMessage(schema_, file));
            throw UserError(DamagedTableMessage(schema_));
        }
        // The engine makes a lost index file again only where nobody else has the table open.
        if (InUse(error) && IndexFileLost(database_.Component(), schema_))
            throw UserError(LackingIndexesMessage(schema_));
        throw;
    }
}

// The comparison costs nothing that the open does not read anyway. An exclusive open is the making again itself, or
// another change of the table's structure.
TDOVUDUCursor* CompanyTable::CreateHandle() {
    TDOVUDUCursor* cursor = nullptr;
    try {
        cursor = OpenHandle();
    } catch (const EDOVUDUEngineError& error) {
        // The engine selects the index by its name as it opens the table, and has read the stored definitions by then.
        // A declared index that a lost index file took with it is made again here like any other.
        if (Exclusive() || error.ErrorCode() != DOVUDU_INVALIDINDEXNAME ||
            LackingIndexes(schema_, FieldDefs(), IndexDefs()).empty())
            throw;
    }
    if (Exclusive())
        return cursor;
    if (!cursor || !LackingIndexes(schema_, FieldDefs(), IndexDefs()).empty()) {
        DestroyHandle();
        // The indexes are made by a change of structure, which would end the running transaction.
        if (database_.InTransaction()) {
            database_.OutsideTransaction([&database = database_, &schema = schema_] {
                database.CloseIdleTables();
                try {
                    MakeDeclaredIndexes(database.Component(), schema);
                } catch (const std::exception&) {
                    // The user has been told that the table lacks them; its next open says why they are still
                    // missing.
                }
            });
            throw UserError(LackingIndexesMessage(schema_, IndexesWanted::DuringChange));
        }
        MakeDeclaredIndexes(database_.Component(), schema_);
        cursor = OpenHandle();
    }
    return cursor;
}

CompanyQuery::CompanyQuery(const kovra::Database& database, const QString& sql, Parameters parameters)
    : TDOVUDUQuery(database.Component(), sql) {
    for (const auto& [name, value] : parameters)
        SetParam(name, value);
}

}  // namespace kovra
