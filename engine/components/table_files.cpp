// What a folder's files say of its tables, for programs that keep declarations of their own.

#include <filesystem>
#include <vector>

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
    const std::vector<std::string> names = ToFileNames(tables);
    for (qsizetype n = 0; n < tables.size(); ++n) {
        // The paths that FilesOf gives, without the names that only an error would need: each open of a company asks
        // this of every table.
        const std::string stem = folder->Directory() + BareTableName(names[n]);
        if (!FileExists({.path = stem + extensions.data}))
            facts.withoutData << tables[n];
        else if (!folder->ReadOnly() && IndexFileLost({.path = stem + extensions.index}))
            facts.indexLost << tables[n];
    }
    return facts;
}

}  // namespace dovudu
