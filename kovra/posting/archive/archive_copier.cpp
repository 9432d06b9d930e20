/*
 * Writes live rows into archive tables, which ArchiveTable opens on first use, creates if missing
 * and keeps open in tables_ for the copier's lifetime. CopyTable walks a whole live table and
 * passes its rows to Store, which finds the matching row through Locate and edits it or appends a
 * new one. Verify uses the same lookup to compare a single row afterwards. Nothing here deletes
 * rows, so archive rows that are gone from the live table stay.
 */
#include "kovra/posting/archive/archive_copier.h"

#include "engine/base/scope_exit.h"
#include "engine/components/database.h"
#include "engine/components/session.h"
#include "engine/components/table.h"

namespace kovra {
namespace {

bool IsStored(const Field& field) {
    return field.Kind() == FieldKind::Data;
}

// Opens the table in its primary order.
void OpenInKeyOrder(dovudu::TDOVUDUTable& table) {
    table.SetIndexName({});
    table.Open();
}

}  // namespace

ArchiveCopier::ArchiveCopier(Database& live, Database& archive) : live_(live), archive_(archive) {}

ArchiveCopier::~ArchiveCopier() = default;

QStringList ArchiveCopier::LiveTables() const {
    return live_.Session().GetTableNames(live_.Component().DatabaseName());
}

dovudu::TDOVUDUTable& ArchiveCopier::ArchiveTable(const QString& table, dovudu::TDOVUDUTable* liveModel) {
    // Lower case, so that spellings of a name that differ only in case share one open table.
    const QString key = table.toLower();
    if (const auto found = tables_.find(key); found != tables_.end())
        return *found->second;

    auto archived = std::make_unique<dovudu::TDOVUDUTable>(archive_.Component(), table);
    if (!archived->Exists()) {
        std::unique_ptr<dovudu::TDOVUDUTable> opened;
        // CopyTable passes the source it has already opened; otherwise the live table is opened
        // here just to take its structure, and stays open until the archive table is created.
        if (!liveModel) {
            opened = std::make_unique<dovudu::TDOVUDUTable>(live_.Component(), table);
            OpenInKeyOrder(*opened);
            liveModel = opened.get();
        }
        dovudu::TableOptions options = liveModel->Options();
        options.textIndexFields.clear();
        archived->FieldDefs() = liveModel->FieldDefs();
        archived->IndexDefs() = liveModel->IndexDefs();
        archived->CreateTable(options);
    }
    OpenInKeyOrder(*archived);
    return *tables_.emplace(key, std::move(archived)).first->second;
}

// The key is taken from the archive table's active index, so this depends on the table having been
// opened by OpenInKeyOrder. On success the table stands on the found row, which Store and Verify
// then use.
bool ArchiveCopier::Locate(dovudu::TDOVUDUTable& archived, const Dataset& row) {
    Values key;
    for (int i = 0; i < archived.IndexFieldCount(); ++i)
        key.push_back(row.FieldByName(archived.IndexField(i).Name()).AsValue());
    return archived.FindKey(key);
}

void ArchiveCopier::Store(const QString& table, const Dataset& row) {
    dovudu::TDOVUDUTable& archived = ArchiveTable(table);
    if (Locate(archived, row))
        archived.Edit();
    else
        archived.Append();
    try {
        for (const Field* field : row.Fields()) {
            if (IsStored(*field))
                archived.FieldByName(field->Name()).SetValue(field->AsValue());
        }
        archived.Post();
    } catch (...) {
        // The table is kept for later calls, so a failed write must not leave it in the middle of
        // an edit.
        archived.Cancel();
        throw;
    }
}

void ArchiveCopier::Verify(const QString& table, const Dataset& row) {
    dovudu::TDOVUDUTable& archived = ArchiveTable(table);
    archived.Refresh();
    const auto differs = [&](const Field* field) {
        return IsStored(*field) && !(archived.FieldByName(field->Name()).AsValue() == field->AsValue());
    };
    // Locate has to run first: differs reads whichever archive row is current, and is skipped when
    // no row was found.
    if (!Locate(archived, row) || std::ranges::any_of(row.Fields(), differs))
        throw UserError("A row of " + table + " did not reach the archive as it is in the company, and was kept.");
}

bool ArchiveCopier::CopyTable(const QString& table, const std::function<bool(int done, int total)>& step) {
    dovudu::TDOVUDUTable source(live_.Component(), table);
    OpenInKeyOrder(source);
    dovudu::TDOVUDUTable& archived = ArchiveTable(table, &source);
    archived.LockTable();
    // Declared before the transaction, so on leaving, the transaction ends first and the table is
    // unlocked after it, also when a row throws.
    const dovudu::ScopeExit unlock([&] { archived.UnlockTable(); });

    Transaction transaction(archive_);
    const int total = source.RecordCount();
    int done = 0;
    bool whole = true;
    for (source.First(); !source.Eof(); source.Next()) {
        // The count passed is of rows already copied: three rows give 0, 1 and 2.
        if (step && !step(done++, total)) {
            whole = false;
            break;
        }
        Store(table, source);
    }
    // A stopped copy is committed as well: if step refuses at 2, the first two rows stay in the
    // archive and the result is false. An exception skips the commit.
    transaction.Commit();
    return whole;
}

}  // namespace kovra
