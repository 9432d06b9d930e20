#include "engine/storage/session/table_swap.h"

#include "engine/storage/files/renaming.h"

namespace dovudu {
namespace {

constexpr std::array kFileKinds{&TableFiles::data, &TableFiles::index, &TableFiles::blob};

void Discard(const TableFiles& files) noexcept {
    for (const auto kind : kFileKinds) {
        DiscardFile(files.*kind);
    }
}

}  // namespace

TableSwap::TableSwap(LocalDatabaseManager& database, std::string tableName)
    : database_(database), tableName_(std::move(tableName)) {
    database_.CheckNotReadOnly(tableName_);
    newTableName_ = database_.GetTempTableName();
    newFiles_ = database_.FilesOf(newTableName_, EngineManager().settings.extensions);
    for (const auto kind : kFileKinds) {
        (newFiles_.*kind).tableName = tableName_;
    }
    // What an interrupted run left under this name must not pass for a part of the new table.
    DeleteFileIfExists(newFiles_.index);
    DeleteFileIfExists(newFiles_.blob);
}

TableSwap::~TableSwap() {
    if (!swapped_) {
        Discard(newFiles_);
    }
    database_.ForgetTempTableName(newTableName_);
}

void TableSwap::Sync() {
    for (const auto kind : kFileKinds) {
        if (!synced_ && FileExists(newFiles_.*kind)) {
            TDOVUDUEngineFile(newFiles_.*kind, FileAccess::Exclusive).Flush();
        }
    }
    synced_ = true;
}

void TableSwap::Swap(const FileExtensions* keepOldAs) {
    database_.ReleaseTable(tableName_);
    Sync();
    const TableFiles current = database_.FilesOf(tableName_, EngineManager().settings.extensions);
    // Before an earlier backup goes for nothing. Renaming would also pass over the file's write protection.
    if (FileExists(current.data) && TDOVUDUEngineFile(current.data, FileAccess::Exclusive).ReadOnly()) {
        RaiseFileError(current.data, std::make_error_code(std::errc::permission_denied));
    }
    const TableFiles old = keepOldAs ? database_.FilesOf(tableName_, *keepOldAs)
                                     : database_.FilesOf(newTableName_, EngineManager().settings.backupExtensions);
    // Without its data file nobody can open the table, so that goes first and comes last.
    Renaming renaming;
    for (const auto kind : kFileKinds) {
        DeleteFileIfExists(old.*kind);
        renaming.RenameIfExists(current.*kind, old.*kind);
    }
    renaming.RenameIfExists(newFiles_.blob, current.blob);
    renaming.Rename(newFiles_.index, current.index);
    renaming.Rename(newFiles_.data, current.data);
    renaming.Keep();
    swapped_ = true;
    if (!keepOldAs) {
        Discard(old);
    }
}

}  // namespace dovudu
