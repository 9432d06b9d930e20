#pragma once

// A company's tables with the indexes that kovra/schema declares for them. An index file that was missing, empty or
// cut short is made again by the first open of its table, on any workstation, with only the engine's own primary
// index in it: from then on no key of the declaration would be enforced, and a check of the table finds nothing wrong.
//
// So every CompanyTable compares, as it opens, what its table stores with the declaration, and a table that lacks a
// declared index is not worked on until it has it again. Only the indexes are made again: every stored field and
// every further index stays. A table whose declared fields are not stored as declared is of another layout, which
// KovraDB brings to its declaration after its advice to back up; it is left alone here.

#include <QString>
#include <span>
#include <vector>

#include "engine/base/errors.h"
#include "engine/components/database.h"
#include "engine/components/table/definitions.h"
#include "kovra/schema/table_schema.h"

namespace kovra {

// The declared indexes that the table lacks: those it does not store, or stores otherwise under their name. None
// where a declared field is missing or stored otherwise.
dovudu::TDOVUDUIndexDefs LackingIndexes(const TableSchema& schema, const dovudu::TDOVUDUFieldDefs& storedFields,
                                        const dovudu::TDOVUDUIndexDefs& storedIndexes);

// Adds the lacking indexes to the company's table, replacing a stored one of the same name once the rows are known to
// fit the declared one, and nothing else; the table must be closed in this session. Throws a UserError that names the
// table when another workstation has it open, so that it cannot be had alone, or when its rows do not fit a declared
// key; its rows, fields and stored indexes stay as they were.
void MakeDeclaredIndexes(const dovudu::TDOVUDUDatabase& company, const TableSchema& schema);

// The company and security tables of which the company's folder holds no data file, and those whose index file the
// engine makes again as the table opens (TDOVUDUDatabase::LookAtTableFiles), by one look at the folder. None of a
// company on a server.
struct CompanyFiles {
    std::vector<const TableSchema*> withoutData;
    std::vector<const TableSchema*> indexLost;
};
CompanyFiles LookAtCompanyFiles(dovudu::TDOVUDUDatabase& company);

// As the company opens, before any window, find or query has opened a table: makes again the declared indexes of
// each table whose index file is lost, of those that LookAtCompanyFiles gave. Where that cannot be, the table's next
// open says why.
void MakeLostIndexesAgain(const dovudu::TDOVUDUDatabase& company, std::span<const TableSchema* const> indexLost);

// Another session holds the table, or the folder's lock on it.
bool InUse(const dovudu::EDOVUDUEngineError& error);

// Whether the table's index file is one that the engine makes again as the table opens: missing, or too short to hold
// its definitions, beside a data file. Only of a company in a folder of this workstation.
bool IndexFileLost(dovudu::TDOVUDUDatabase& company, const TableSchema& schema);

enum class IndexesWanted {
    Elsewhere,     // another workstation has the table open, so that it cannot be had alone
    DuringChange,  // a transaction needs the table, and is given up
};
// What is said where a table is refused for the lack of its declared indexes.
QString LackingIndexesMessage(const TableSchema& schema, IndexesWanted why = IndexesWanted::Elsewhere);
// Of a table whose index file was cut or removed while this workstation had the table open, so that the engine cannot
// go on with it until the file is made again.
QString IndexFileLostInUseMessage(const TableSchema& schema);
// The company or security table that an engine error names by its stored name; null for any other.
const TableSchema* TableNamedIn(const dovudu::EDOVUDUEngineError& error);
// Of a table whose files cannot be read: this names it and says how it is mended.
QString DamagedTableMessage(const TableSchema& schema);
// Of a table that does not open while a journal of a change to it, which did not finish, is damaged: this names the
// journal's file and says what to do with it. The engine leaves such a journal for a person to look into and remove.
QString DamagedJournalMessage(const TableSchema& schema, const QString& journal);
// Of a table that does not open, its data file missing, while the record of a change to its files' names, which did not
// finish, is damaged: this names the record's file and says what to do. The engine leaves such a record for a person.
QString DamagedSwapRecordMessage(const TableSchema& schema, const QString& record);

}  // namespace kovra
