#include "engine/storage/session/table_swap.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <memory>
#include <span>
#include <thread>

#include "engine/base/os.h"
#include "engine/base/paths.h"
#include "engine/base/text/strings.h"
#include "engine/storage/files/renaming.h"

namespace dovudu {
namespace {

using Clock = std::chrono::steady_clock;

// Another session may have the file open just then, for a read that ends soon.
template <typename Action>
void WhenFree(Clock::time_point until, Action action) {
    for (;;) {
        try {
            action();
            return;
        } catch (const EDOVUDUEngineError& error) {
            if (error.Context().osErrorNumber != EBUSY || Clock::now() >= until) {
                throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The record replaces what the file held.
void WriteRecord(TDOVUDUEngineFile& record, const SwapPlan& plan) {
    const Bytes bytes = EncodeSwapRecord(plan);
    record.WriteAt(0, bytes);
    record.SetSize(static_cast<std::int64_t>(bytes.size()));
}

}  // namespace

void DiscardTableFiles(const TableFiles& files) noexcept {
    for (const auto kind : kFileKinds) {
        DiscardFile(files.*kind);
    }
}

FileName FileInFolder(const LocalDatabaseManager& database, const std::string& name, const std::string& tableName) {
    return {database.Directory() + name, database.InMemory(), tableName, database.GetProperDatabaseName()};
}

std::chrono::steady_clock::time_point SwapWaitEnd(const LocalDatabaseManager& database) {
    const SessionSettings& settings = database.Session().Settings();
    return std::chrono::steady_clock::now() +
           std::chrono::milliseconds(std::int64_t{settings.lockRetries} * settings.lockWait);
}

std::string NameOf(const FileName& file) {
    return std::string(ExtractFileName(file.path));
}

std::string FreeSwapName(LocalDatabaseManager& database, const std::string& table) {
    const EngineSettings& settings = EngineManager().settings;
    constexpr std::size_t kThreadDigits = 5;
    const std::string stem = SwapFileStem(table) + std::to_string(OSGetThreadID()).substr(0, kThreadDigits);
    for (int counter = 0;; ++counter) {
        const std::string name = stem + std::to_string(counter);
        const TableFiles files = database.FilesOf(name, settings.backupExtensions);
        if (std::ranges::none_of(kFileKinds, [&](const auto kind) { return FileExists(files.*kind); }) &&
            !FileExists(database.FilesOf(name, settings.tempExtensions).data)) {
            return name;
        }
    }
}

void RunRenamings(LocalDatabaseManager& database, const SwapPlan& plan, std::span<TDOVUDUEngineFile* const> records,
                  const RenameStep& rename, bool& halfway, const std::function<void()>& beforeDiscards) {
    Renaming renaming;
    try {
        for (const SwapRenaming& step : plan.renamings) {
            const FileName from = FileInFolder(database, step.from, plan.table);
            const FileName to = FileInFolder(database, step.to, plan.table);
            if (rename) {
                rename(renaming, from, to);
            } else {
                renaming.Rename(from, to);
            }
        }
        SyncFolder(database.Directory(), database.InMemory());
    } catch (...) {
        halfway = !renaming.Undo();
        if (!halfway) {
            for (TDOVUDUEngineFile* const record : records) {
                record->MarkTemporary();
            }
        }
        throw;
    }
    renaming.Keep();
    if (beforeDiscards) {
        beforeDiscards();
    }
    for (const std::string& name : plan.discards) {
        DiscardFile(FileInFolder(database, name, plan.table));
    }
    for (TDOVUDUEngineFile* const record : records) {
        record->MarkTemporary();
        record->CloseFile();
    }
}

TableSwap::TableSwap(LocalDatabaseManager& database, std::string tableName, const TDOVUDUEngineFile* heldData)
    : database_(database), tableName_(std::move(tableName)) {
    database_.CheckNotReadOnly(tableName_);
    // Putting a journal back opens the table's files, so that comes before they are had alone. A record that a swap
    // which died left would otherwise clear what it names after the new files are begun.
    database_.SettleJournalsOf(tableName_);
    SettleSwapBeforeChange(database_, tableName_);
    if (heldData != nullptr) {
        heldData_.OpenAsWell(*heldData);
    } else {
        database_.ReleaseTable(tableName_);
        const FileName data = database_.FilesOf(tableName_, EngineManager().settings.extensions).data;
        WhenFree(SwapWaitEnd(database_), [&] {
            if (FileExists(data)) {
                heldData_.OpenFile(data, FileAccess::Exclusive);
            }
        });
    }
    if (heldData_.IsOpen()) {
        record_.OpenFile(SwapRecordOf(database_, tableName_), FileAccess::CreateAlways);
    }
    // Before a file of the new table is made, the record names them all, on the disk: whoever clears it after a kill or
    // a loss of power deletes them.
    bool recordNamed = false;
    const auto nameNewFiles = [&](const std::string& root) {
        if (record_.IsOpen()) {
            const EngineSettings& settings = EngineManager().settings;
            SwapPlan plan{.table = BareTableName(tableName_)};
            for (const FileExtensions* extensions : {&settings.extensions, &settings.tempExtensions}) {
                for (const auto kind : kFileKinds) {
                    const std::string name = NameOf(database_.FilesOf(root, *extensions).*kind);
                    if (std::ranges::find(plan.discards, name) == plan.discards.end()) {
                        plan.discards.push_back(name);
                    }
                }
            }
            WriteRecord(record_, plan);
            record_.Flush();
            if (!std::exchange(recordNamed, true)) {
                SyncFolder(database_.Directory(), database_.InMemory());
            }
        }
    };
    try {
        newTableName_ = database_.GetTempTableName(SwapFileStem(BareTableName(tableName_)), nameNewFiles);
        newFiles_ = database_.FilesOf(newTableName_, EngineManager().settings.extensions);
        for (const auto kind : kFileKinds) {
            (newFiles_.*kind).tableName = tableName_;
        }
        // What an interrupted run left under this name must not pass for a part of the new table.
        DeleteFileIfExists(newFiles_.index);
        DeleteFileIfExists(newFiles_.blob);
    } catch (...) {
        // The swap leaves nothing: no destructor runs.
        if (!newTableName_.empty()) {
            DiscardTableFiles(newFiles_);
            database_.ForgetTempTableName(newTableName_);
        }
        if (record_.IsOpen()) {
            record_.MarkTemporary();
            record_.CloseFile();
        }
        throw;
    }
}

TableSwap::~TableSwap() {
    heldData_.CloseFile();
    bool finished = !halfway_;
    if (!swapped_ && !halfway_) {
        DiscardTableFiles(newFiles_);
    }
    if (record_.IsOpen()) {
        if (!halfway_) {
            record_.MarkTemporary();
        }
        record_.CloseFile();
    }
    if (halfway_) {
        // The files that kept their new names could not have their old ones back: the swap goes on to its end.
        try {
            finished = SettleSwap(database_, tableName_) != SwapState::Running;
        } catch (...) {
            finished = false;
        }
    }
    // Its reservation is the new data file, which the next who opens the table puts in place.
    if (finished) {
        database_.ForgetTempTableName(newTableName_);
    }
}

void TableSwap::Plan(const FileExtensions* keepOldAs) {
    if (!record_.IsOpen()) {
        SettleSwapBeforeChange(database_, tableName_);
    }
    const EngineSettings& settings = EngineManager().settings;
    const TableFiles current = database_.FilesOf(tableName_, settings.extensions);
    oldFiles_ = keepOldAs ? database_.FilesOf(tableName_, *keepOldAs)
                          : database_.FilesOf(newTableName_, settings.backupExtensions);
    SwapPlan plan{.table = BareTableName(tableName_)};
    for (const auto kind : kFileKinds) {
        if (FileExists(current.*kind)) {
            plan.renamings.push_back({NameOf(current.*kind), NameOf(oldFiles_.*kind)});
            if (!keepOldAs) {
                plan.discards.push_back(NameOf(oldFiles_.*kind));
            }
        }
    }
    std::vector<std::unique_ptr<TDOVUDUEngineFile>> newFiles;
    for (const auto kind : {&TableFiles::blob, &TableFiles::index, &TableFiles::data}) {
        if (kind != &TableFiles::blob || FileExists(newFiles_.blob)) {
            plan.renamings.push_back({NameOf(newFiles_.*kind), NameOf(current.*kind)});
            newFiles.push_back(std::make_unique<TDOVUDUEngineFile>(newFiles_.*kind, FileAccess::Exclusive));
        }
    }
    const bool makesRecord = !record_.IsOpen();
    if (makesRecord) {
        record_.OpenFile(SwapRecordOf(database_, tableName_), FileAccess::CreateAlways);
    }
    WriteRecord(record_, plan);
    std::vector<TDOVUDUEngineFile*> files{&record_};
    for (const auto& file : newFiles) {
        files.push_back(file.get());
    }
    FlushTogether(files);
    // The renamings rely on the record, which counts only once its name is on the disk too.
    if (makesRecord) {
        SyncFolder(database_.Directory(), database_.InMemory());
    }
    plan_ = std::move(plan);
}

void TableSwap::Swap() {
    assert(plan_ && !swapped_);
    database_.ReleaseTable(tableName_);
    const Clock::time_point until = SwapWaitEnd(database_);
    const FileName data = database_.FilesOf(tableName_, EngineManager().settings.extensions).data;
    // Before an earlier backup goes for nothing. Renaming would also pass over the file's write protection.
    WhenFree(until, [&] {
        if (heldData_.IsOpen() ? heldData_.ReadOnly()
                               : FileExists(data) && TDOVUDUEngineFile(data, FileAccess::Exclusive).ReadOnly()) {
            RaiseFileError(data, std::make_error_code(std::errc::permission_denied));
        }
    });
    for (const auto kind : kFileKinds) {
        DeleteFileIfExists(oldFiles_.*kind);
    }
    TDOVUDUEngineFile* const records[]{&record_};
    RunRenamings(
        database_, *plan_, records,
        [&](Renaming& renaming, const FileName& from, const FileName& to) {
            if (heldData_.IsOpen() && SameText(NameOf(from), NameOf(heldData_.Name()))) {
                renaming.Rename(heldData_, to);
            } else {
                WhenFree(until, [&] { renaming.Rename(from, to); });
            }
        },
        halfway_,
        [&] {
            swapped_ = true;
            heldData_.CloseFile();
        });
}

FileName SwapRecordOf(const LocalDatabaseManager& database, const std::string& tableName) {
    const std::string name = BareTableName(tableName);
    FileName record = FileInFolder(database, name + std::string(kSwapRecordExtension), name);
    record.ownFile = true;
    return record;
}
}  // namespace dovudu
