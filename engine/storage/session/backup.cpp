// A local database's backup file: a header that names the tables, then for each table its files as copy streams.

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/paths.h"
#include "engine/base/scope_exit.h"
#include "engine/base/text/strings.h"
#include "engine/base/values/date_time.h"
#include "engine/storage/files/copy_stream.h"
#include "engine/storage/session/local_database_manager.h"
#include "engine/storage/session/table_swap.h"
#include "engine/storage/table/repair_log.h"

namespace dovudu {
namespace {

// The three files of a table, as the progress steps and the log lines of a backup call them.
struct FileKind {
    std::string_view name;
    std::string_view backupLogName;
};
constexpr FileKind kData{"data", "data"};
constexpr FileKind kIndex{"indexes", "index"};
constexpr FileKind kBlobs{"BLOBs", "BLOBs"};

template <typename... Arguments>
void Log(const TDOVUDUDatabaseManager& database, fmt::format_string<Arguments...> format, Arguments&&... arguments) {
    if (database.onLog) {
        database.onLog(fmt::format(format, std::forward<Arguments>(arguments)...));
    }
}

CopyProgress ProgressOf(const TDOVUDUDatabaseManager& database, const std::string& table, const FileKind& kind) {
    return {.onProgress =
                [&database, step = fmt::format("{} ({})", table, kind.name)](int percent) {
                    if (database.onSteppedProgress) {
                        database.onSteppedProgress(step, percent);
                    }
                },
            .step = database.Session().GetProgressPercent()};
}

// Runs a backup or a restore between its first and last log lines, with every writer of the database kept out.
template <typename Work>
bool RunLogged(LocalDatabaseManager& database, std::string_view title, Work work) {
    database.CheckTransaction();
    const std::string name = database.GetProperDatabaseName();
    Log(database, "{} of database {} started at {}", title, name, LogTime());
    try {
        database.Locks().TransLockDatabase();
        const ScopeExit unlock([&] { database.Locks().TransUnlockDatabase(); });
        work();
    } catch (const EDOVUDUEngineError& error) {
        Log(database, "Error during {} of database {} - {}", LowerCase(title), name, error.what());
        if (IsTransferError(error)) {
            throw;
        }
        return false;
    }
    Log(database, "{} of database {} completed at {}", title, name, LogTime());
    return true;
}

void WriteHeader(TDOVUDUEngineFile& backup, const BackupHeader& header) {
    backup.Write(EngineManager().SignatureDigest());
    backup.WriteValue<std::int64_t>(kEngineVersion);
    backup.WriteValue<double>(header.dateTime);
    backup.WriteString(header.description);
    backup.WriteValue<std::int32_t>(static_cast<std::int32_t>(header.tables.size()));
    for (const std::string& table : header.tables) {
        backup.WriteString(BareTableName(table));
    }
}

BackupHeader ReadHeader(TDOVUDUEngineFile& backup) {
    if (!EngineManager().AcceptsSignature(backup.ReadValue<MD5Digest>())) {
        backup.Raise(DOVUDU_BADSIGNATURE);
    }
    backup.ReadValue<std::int64_t>();  // Every version has had this format.
    BackupHeader header{.dateTime = backup.ReadValue<double>()};
    header.description = backup.ReadString();
    const auto count = backup.ReadValue<std::int32_t>();
    if (count < 0 || count > kMaxTables) {
        backup.Raise(DOVUDU_BADSIGNATURE);
    }
    std::generate_n(std::back_inserter(header.tables), count, [&] { return backup.ReadString(); });
    return header;
}

void BackUpTable(LocalDatabaseManager& database, const std::string& name, TDOVUDUEngineFile& backup, int compression) {
    Log(database, "Starting backup of table {}", name);
    TDOVUDUTableManager& table = database.OpenTable(name);
    // A shared table has nothing to write, so closing it cannot fail.
    const ScopeExit close([&] { database.CloseTable(table); });
    const auto backUpFile = [&](TDOVUDUEngineFile& file, const FileKind& kind) {
        backup.WriteString(ExtractFileName(file.Name().path));
        if (&kind == &kData) {
            backup.WriteValue<std::int32_t>(table.Data().Header().blobFieldCount);
        }
        backup.WriteValue<std::int64_t>(file.GetSize());
        Log(database, "Backing up table {} ({}) {} bytes", name, kind.backupLogName, file.GetSize());
        WriteCopyStream(file, backup, compression, ProgressOf(database, name, kind));
    };
    backUpFile(table.Data().File(), kData);
    backUpFile(table.Index().File(), kIndex);
    if (table.HasBlobs()) {
        backUpFile(table.Blobs().File(), kBlobs);
    }
    Log(database, "Backup of table {} completed", name);
}

// Reads one table's section, into `swap` unless that is null. The names in the file are only compared, never opened.
void ReadSection(LocalDatabaseManager& database, const std::string& name, TDOVUDUEngineFile& backup, TableSwap* swap) {
    const FileExtensions& extensions = EngineManager().settings.extensions;
    const auto checkFileName = [&](const std::string& extension) {
        if (!SameText(backup.ReadString(), name + extension)) {
            backup.Raise(DOVUDU_BADSIGNATURE);
        }
    };
    const auto restoreFile = [&](FileName TableFiles::*which, const FileKind& kind) {
        const auto size = backup.ReadValue<std::int64_t>();
        if (!swap) {
            return ReadCopyStream(backup, size, nullptr);
        }
        Log(database, "Restoring table {} ({}) {} bytes", name, kind.name, size);
        TDOVUDUEngineFile file(swap->NewFiles().*which, FileAccess::CreateAlways);
        ReadCopyStream(backup, size, &file, ProgressOf(database, name, kind));
    };
    checkFileName(extensions.data);
    const bool hasBlobs = backup.ReadValue<std::int32_t>() > 0;
    restoreFile(&TableFiles::data, kData);
    checkFileName(extensions.index);
    restoreFile(&TableFiles::index, kIndex);
    if (hasBlobs) {
        checkFileName(extensions.blob);
        restoreFile(&TableFiles::blob, kBlobs);
    }
}

}  // namespace

bool LocalDatabaseManager::Backup(const std::string& backupName, const std::string& description, int compression,
                                  const std::vector<std::string>& tables) {
    return RunLogged(*this, "Backup", [&] {
        // An earlier backup of this name stays until the new one is whole.
        const FileName target{ConvertSlashes(backupName)};
        const FileName partial{.path = target.path + ".partial", .tableName = target.path};
        TDOVUDUEngineFile backup(partial, FileAccess::CreateAlways);
        {
            const ScopeFailure remove([&] { backup.MarkTemporary(); });
            Log(*this, "Backup file {} created", backupName);
            WriteHeader(backup, {description, TimeStampToDateTime(CurrentTimeStamp()), tables});
            for (const std::string& table : tables) {
                BackUpTable(*this, BareTableName(table), backup, compression);
            }
            backup.Flush();
        }
        backup.CloseFile();
        const ScopeFailure remove([&] { DeleteFile(partial); });
        DeleteFileIfExists(target);
        RenameFile(partial, target.path);
        // The backup is made once its name is on the disk.
        SyncFolder(std::string(ExtractFilePath(target.path)), target.inMemory);
    });
}

std::optional<BackupHeader> LocalDatabaseManager::BackupInfo(const std::string& backupName) {
    try {
        TDOVUDUEngineFile backup({ConvertSlashes(backupName)}, FileAccess::Exclusive);
        return ReadHeader(backup);
    } catch (const EDOVUDUEngineError&) {
        return std::nullopt;
    }
}

bool LocalDatabaseManager::Restore(const std::string& backupName, const std::vector<std::string>& tables) {
    return RunLogged(*this, "Restore", [&] {
        TDOVUDUEngineFile backup({ConvertSlashes(backupName)}, FileAccess::Exclusive);
        Log(*this, "Backup file {} read", backupName);
        locks_.TransWriteLockDatabase();
        const ScopeExit unlock([&] { locks_.TransWriteUnlockDatabase(); });
        for (const std::string& name : ReadHeader(backup).tables) {
            if (std::ranges::none_of(tables, [&](const auto& table) { return SameText(BareTableName(table), name); })) {
                ReadSection(*this, name, backup, nullptr);
                continue;
            }
            Log(*this, "Starting restore of table {}", name);
            TableSwap swap(*this, name);
            ReadSection(*this, name, backup, &swap);
            swap.Plan(nullptr);
            swap.Swap();
            Log(*this, "Restore of table {} completed", name);
        }
    });
}

}  // namespace dovudu
