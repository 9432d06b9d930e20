#include "kovra/procs/company/declared_indexes.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/components/database.h"
#include "engine/components/table.h"
#include "kovra/schema/definitions.h"
#include "kovra/schema/tables.h"
#include "platform/core/errors.h"

namespace kovra {
namespace {

using namespace dovudu;

// Compression and statistics change neither what an index admits nor its order.
constexpr TIndexOptions kMeaningful = ixPrimary | ixUnique | ixDescending | ixCaseInsensitive;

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

// Declared fields are stored in their order, so that each is looked for by name only where the table has its own.
bool StoredAsDeclared(const TDOVUDUFieldDefs& stored, const TDOVUDUFieldDefs& declared) {
    for (std::size_t n = 0; n < declared.size(); ++n) {
        const TDOVUDUFieldDef& field = declared[n];
        const bool inPlace = n < stored.size() && stored[n].name.compare(field.name, Qt::CaseInsensitive) == 0;
        const int position = inPlace ? static_cast<int>(n) : stored.IndexOf(field.name);
        if (position < 0 || stored[position].dataType != field.dataType || stored[position].size != field.size)
            return false;
    }
    return true;
}

struct Declared {
    TDOVUDUFieldDefs fields;
    TDOVUDUIndexDefs indexes;
};

// Every open compares with them, so they are worked out once.
const Declared& DeclaredOf(const TableSchema& schema) {
    static std::mutex mutex;
    static std::unordered_map<const TableSchema*, std::unique_ptr<const Declared>> known;
    const std::scoped_lock lock(mutex);
    auto& declared = known[&schema];
    if (!declared)
        declared = std::make_unique<const Declared>(Declared{FieldDefsOf(schema), IndexDefsOf(schema)});
    return *declared;
}

// The engine's own primary index keys the records by their number, which it names as this pseudo field.
bool AutomaticPrimary(const TDOVUDUIndexDefs& stored) {
    return !stored.empty() && stored[0].fields.compare("RecordID", Qt::CaseInsensitive) == 0;
}

// A name that none of the table's indexes has.
QString UnusedName(const TDOVUDUIndexDefs& stored) {
    for (int n = 1;; ++n) {
        if (const QString name = QString("iKovraTrial%1").arg(n); stored.IndexOf(name) < 0)
            return name;
    }
}

// A table takes another primary index only once its own has given way to the engine's. A stored index gives way only
// once the rows are known to fit the one that replaces it: where that one admits each key once, it is first built under
// a name of its own, which the build stops at the first duplicate, and then deleted again. Answers false where the rows
// do not fit, with the table's indexes as they were; `stopped` tells that the last build stopped.
bool Replace(TDOVUDUTable& table, const TDOVUDUIndexDef& index, const bool& stopped) {
    const bool stored =
        index.Has(ixPrimary) ? !AutomaticPrimary(table.IndexDefs()) : table.IndexDefs().IndexOf(index.name) >= 0;
    if (stored && (index.Has(ixPrimary) || index.Has(ixUnique))) {
        TDOVUDUIndexDef trial = index;
        trial.name = UnusedName(table.IndexDefs());
        trial.options = (index.options & ~TIndexOptions{ixPrimary}) | ixUnique;
        table.AddIndex(trial);
        if (stopped)
            return false;
        table.DeleteIndex(trial.name);
    }
    if (stored)
        table.DeleteIndex(index.name);
    table.AddIndex(index);
    return !stopped;
}

}  // namespace

TDOVUDUIndexDefs LackingIndexes(const TableSchema& schema, const TDOVUDUFieldDefs& storedFields,
                                const TDOVUDUIndexDefs& storedIndexes) {
    const Declared& declaredTable = DeclaredOf(schema);
    if (!StoredAsDeclared(storedFields, declaredTable.fields))
        return {};
    TDOVUDUIndexDefs lacking;
    for (const TDOVUDUIndexDef& declared : declaredTable.indexes) {
        const bool stored = std::ranges::any_of(
            storedIndexes, [&](const TDOVUDUIndexDef& index) { return SameIndex(index, declared); });
        if (!stored)
            lacking.Add(declared);
    }
    return lacking;
}

bool InUse(const dovudu::EDOVUDUEngineError& error) {
    switch (error.ErrorCode()) {
        case DOVUDU_OSEACCES:
        case DOVUDU_LOCKED: return true;
        default: return false;
    }
}

bool IndexFileLost(TDOVUDUDatabase& company, const TableSchema& schema) {
    return !company.LookAtTableFiles({StoredNameOf(schema)}).indexLost.isEmpty();
}

void MakeDeclaredIndexes(const TDOVUDUDatabase& company, const TableSchema& schema) {
    TDOVUDUTable table(company, StoredNameOf(schema));
    table.SetExclusive(true);
    bool stopped = false;
    table.OnDataLost += [&stopped](DataLostCause, const QString&, bool& proceed, bool& stopAsking) {
        // Nothing of the table's is given up for an index: the build stops, and the index file is as it was.
        proceed = false;
        stopAsking = true;
        stopped = true;
    };
    QString refused;
    try {
        table.Open();
        for (const TDOVUDUIndexDef& index : LackingIndexes(schema, table.FieldDefs(), table.IndexDefs())) {
            if (!Replace(table, index, stopped)) {
                refused =
                    index.name.isEmpty() ? QString("the primary index") : QString("the index \"%1\"").arg(index.name);
                break;
            }
        }
    } catch (const EDOVUDUEngineError& error) {
        if (!InUse(error))
            throw;
        throw UserError(LackingIndexesMessage(schema));
    }
    if (!refused.isEmpty())
        throw UserError(QString("The table %1 lacks indexes that Kovra Zandor needs, and they cannot be made again, "
                                "because some of its rows have the same key in %2. None of its rows has been changed.")
                            .arg(schema.TableName(), refused));
}

CompanyFiles LookAtCompanyFiles(TDOVUDUDatabase& company) {
    // Each open of the company asks, so the stored names are worked out once.
    static const auto tables = [] {
        std::pair<std::vector<const TableSchema*>, QStringList> named;
        for (const auto group : {CompanyTables(), SecurityTables()}) {
            for (const TableSchema* schema : group) {
                named.first.push_back(schema);
                named.second << StoredNameOf(*schema);
            }
        }
        return named;
    }();
    const auto& [schemas, names] = tables;
    const TableFileFacts facts = company.LookAtTableFiles(names);
    const auto schemasOf = [&](const QStringList& found) {
        std::vector<const TableSchema*> of;
        for (const QString& name : found)
            of.push_back(schemas[names.indexOf(name)]);
        return of;
    };
    return {.withoutData = schemasOf(facts.withoutData), .indexLost = schemasOf(facts.indexLost)};
}

void MakeLostIndexesAgain(const TDOVUDUDatabase& company, std::span<const TableSchema* const> indexLost) {
    for (const TableSchema* schema : indexLost) {
        try {
            MakeDeclaredIndexes(company, *schema);
        } catch (const std::exception&) {
            // The table's next open, by whichever window, says why its indexes are still missing.
        }
    }
}

QString LackingIndexesMessage(const TableSchema& schema, IndexesWanted why) {
    if (why == IndexesWanted::DuringChange)
        return QString(
                   "The table %1 lacks indexes that Kovra Zandor needs, so nothing has been saved.\nThey are made "
                   "again as soon as no other computer has the table open: please try again then.")
            .arg(schema.TableName());
    return QString(
               "The table %1 lacks indexes that Kovra Zandor needs, and they cannot be made again while another "
               "computer has it open.\nPlease check Kovra Zandor is not open on any other computer, then open the "
               "company again.")
        .arg(schema.TableName());
}

QString IndexFileLostInUseMessage(const TableSchema& schema) {
    return QString(
               "The index file of the table %1 has been cut short or removed while it was in use, so nothing has "
               "been saved.\nPlease close the windows that show it: its indexes are made again as soon as no window "
               "or other computer has the table open, and at the latest when the company is next opened.")
        .arg(schema.TableName());
}

const TableSchema* TableNamedIn(const EDOVUDUEngineError& error) {
    const QString named = QString::fromStdString(error.Context().tableName);
    if (named.isEmpty())
        return nullptr;
    for (const auto tables : {CompanyTables(), SecurityTables()}) {
        for (const TableSchema* schema : tables) {
            if (StoredNameOf(*schema).compare(named, Qt::CaseInsensitive) == 0)
                return schema;
        }
    }
    return nullptr;
}

QString DamagedTableMessage(const TableSchema& schema) {
    return QString(
               "The table %1 cannot be opened, because the header of one of its files is damaged.\nPlease check "
               "Kovra Zandor is not open on any computer, then repair the table with the statement REPAIR TABLE "
               "%1 on the company's folder, and open the company again.")
        .arg(schema.TableName());
}

QString DamagedJournalMessage(const TableSchema& schema, const QString& journal) {
    return QString(
               "The table %1 cannot be opened, because the journal %2 of a change to it that did not finish is "
               "damaged.\nPlease check Kovra Zandor is not open on any computer, then move the journal out of the "
               "company's folder and keep it, since it may be all that tells what the table lost. Open the company "
               "again, and if the statement VERIFY TABLE %1 on the company's folder then finds the table unsound, "
               "repair it with the statement REPAIR TABLE %1.")
        .arg(schema.TableName(), journal);
}

QString DamagedSwapRecordMessage(const TableSchema& schema, const QString& record) {
    return QString(
               "The table %1 cannot be opened, because its data file is not under its name and the record %2 of a "
               "change to its files that did not finish is damaged.\nPlease check Kovra Zandor is not open on any "
               "computer, then move the record out of the company's folder and keep it, since it may be all that "
               "tells which files the change was renaming. Give the table's files their names again from the files "
               "of the company's folder whose names begin with %1, or restore the table from a backup, and open the "
               "company again.")
        .arg(schema.TableName(), record);
}

}  // namespace kovra
