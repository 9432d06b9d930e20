// What a folder's files say of its tables, for programs that keep declarations of their own.

#include <filesystem>

#include "engine/components/data/native_values.h"
#include "engine/components/database.h"
#include "engine/storage/engine_manager.h"
#include "engine/storage/session/local_database_manager.h"
#include "engine/storage/table/index_file_base.h"

namespace dovudu {
namespace {

// As the table's open judges it (TDOVUDUTableManager::OpenIndexFile). A file that another has alone is not lost.
bool IndexFileLost(const FileName& index) {
    // Most are whole: their length, under the exact name, tells so without an open.
    std::error_code error;
    if (!index.inMemory && std::filesystem::file_size(index.path, error) >= kIndexFileHeaderSize && !error)
        return false;
    if (!FileExists(index))
        return true;
    TDOVUDUEngineFile file;
    if (file.TryOpenFile(index, FileAccess::Shared))
        return false;
    return file.GetSize() < kIndexFileHeaderSize;
}

}  // namespace

TableFileFacts TDOVUDUDatabase::LookAtTableFiles(const QStringList& tables) {
    Open();
    TableFileFacts facts;
    auto* folder = dynamic_cast<LocalDatabaseManager*>(handle_.get());
    if (!folder || folder->InMemory())
        return facts;
    const FileExtensions& extensions = EngineManager().settings.extensions;
    for (const QString& table : tables) {
        const TableFiles files = folder->FilesOf(ToFileNames({table}).front(), extensions);
        if (!FileExists(files.data))
            facts.withoutData << table;
        else if (!folder->ReadOnly() && IndexFileLost(files.index))
            facts.indexLost << table;
    }
    return facts;
}

}  // namespace dovudu
