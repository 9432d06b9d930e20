// Deleting and renaming a table: renamings that a record writes down first, as a swap of its files does
// (table_swap.h), so that a kill or a loss of power leaves the table whole under one of its names, or gone.

#include <span>

#include "engine/base/paths.h"
#include "engine/base/text/strings.h"
#include "engine/storage/files/renaming.h"
#include "engine/storage/session/local_database_manager.h"
#include "engine/storage/session/table_swap.h"

namespace dovudu {
namespace {

// The records are held by the caller, the first of them the table's own. Each gets the plan, and all are synced
// before the first renaming (RunRenamings).
void Run(LocalDatabaseManager& database, const SwapPlan& plan, std::span<TDOVUDUEngineFile* const> records,
         bool& written) {
    const Bytes bytes = EncodeSwapRecord(plan);
    for (TDOVUDUEngineFile* const record : records) {
        record->WriteAt(0, bytes);
    }
    FlushTogether(records);
    // A renaming on the disk without its record would leave nobody to finish it after a loss of power.
    SyncFolder(database.Directory(), database.InMemory());
    written = true;
    bool halfway = false;
    RunRenamings(database, plan, records, {}, halfway);
}

// Closes the records, which removes those that were never written.
struct Holds {
    TDOVUDUEngineFile own, other;
    bool written = false;
    ~Holds() {
        for (TDOVUDUEngineFile* const record : {&own, &other}) {
            if (record->IsOpen() && !written) {
                record->MarkTemporary();
            }
            record->CloseFile();
        }
    }
};

}  // namespace

// Without its data file nobody can open the table, so that goes first: wherever the power goes, the table is whole
// or gone. Its files go under its swap's names before they are deleted, so that nothing of a table that is made
// under the name afterwards is touched.
void LocalDatabaseManager::DeleteTable(const std::string& tableName) {
    ReleaseTable(tableName);
    SettleJournalsOf(tableName);
    const std::string name = BareTableName(tableName);
    Holds holds;
    HoldName(*this, name, holds.own, DOVUDU_OSEACCES);
    const EngineSettings& settings = EngineManager().settings;
    const TableFiles files = FilesOf(name, settings.extensions);
    if (!FileExists(files.data)) {
        RaiseFileError(files.data, std::make_error_code(std::errc::no_such_file_or_directory));
    }
    // Renaming would pass over the data file's write protection, which deleting it does not.
    if (TDOVUDUEngineFile(files.data, FileAccess::Exclusive).ReadOnly()) {
        RaiseFileError(files.data, std::make_error_code(std::errc::permission_denied));
    }
    const TableFiles gone = FilesOf(FreeSwapName(*this, name), settings.backupExtensions);
    SwapPlan plan{.table = name};
    for (const auto kind : kFileKinds) {
        if (FileExists(files.*kind)) {
            plan.renamings.push_back({NameOf(files.*kind), NameOf(gone.*kind)});
            plan.discards.push_back(NameOf(gone.*kind));
        }
    }
    TDOVUDUEngineFile* const records[]{&holds.own};
    Run(*this, plan, records, holds.written);
}

// The data file goes first, under the swap's name, and takes the new name last: while the renaming is halfway
// neither name has a data file, and each has the record.
void LocalDatabaseManager::RenameTable(const std::string& tableName, const std::string& newTableName) {
    RefuseSwapName(*this, BareTableName(newTableName));
    ReleaseTable(tableName);
    SettleJournalsOf(tableName);
    // The table takes a name that another table had: nothing of a journal that it left goes into this one.
    TDOVUDUTableManager renamed(*this, BareTableName(newTableName), {});
    SettleJournalsOf(renamed);
    const std::string name = BareTableName(tableName);
    const std::string newName = BareTableName(newTableName);
    Holds holds;
    HoldName(*this, name, holds.own, DOVUDU_OSEACCES);
    const EngineSettings& settings = EngineManager().settings;
    const TableFiles from = FilesOf(name, settings.extensions);
    const TableFiles to = FilesOf(newName, settings.extensions);
    // A new case of the same name: the files' names are found whatever their case, so each is whole at any moment.
    if (SameText(name, newName)) {
        Renaming renaming;
        for (const auto kind : kFileKinds) {
            renaming.RenameIfExists(from.*kind, to.*kind);
        }
        SyncFolder(Directory(), InMemory());
        renaming.Keep();
        return;
    }
    // A name that another change holds is being taken, or is a table's until that change ends.
    HoldName(*this, newName, holds.other, DOVUDU_TABLEEXISTS);
    if (!FileExists(from.data)) {
        RaiseFileError(from.data, std::make_error_code(std::errc::no_such_file_or_directory));
    }
    if (FileExists(to.data)) {
        RaiseError(DOVUDU_TABLEEXISTS, {.databaseName = GetProperDatabaseName(), .tableName = newName});
    }
    // Without a data file, the new name's other files are of no table: a table made there was cut short by a loss of
    // power before its data file had its name.
    DeleteFileIfExists(to.index);
    DeleteFileIfExists(to.blob);
    const std::string passing = NameOf(FilesOf(FreeSwapName(*this, name), settings.backupExtensions).data);
    SwapPlan plan{.table = name, .renamings = {{NameOf(from.data), passing}}, .renamedTo = newName};
    for (const auto kind : {&TableFiles::index, &TableFiles::blob}) {
        if (FileExists(from.*kind)) {
            plan.renamings.push_back({NameOf(from.*kind), NameOf(to.*kind)});
        }
    }
    plan.renamings.push_back({passing, NameOf(to.data)});
    TDOVUDUEngineFile* const records[]{&holds.own, &holds.other};
    Run(*this, plan, records, holds.written);
}

}  // namespace dovudu
