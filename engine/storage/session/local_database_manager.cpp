// The tables of a local database: which are open, and making, deleting and renaming them.

#include "engine/storage/session/local_database_manager.h"

#include <algorithm>
#include <cassert>

#include "engine/base/scope_exit.h"
#include "engine/base/text/strings.h"
#include "engine/storage/files/renaming.h"
#include "engine/storage/session/table_swap.h"

namespace dovudu {
namespace {

constexpr std::string_view kInUseHere = "this session has it in use; close it there first";

}  // namespace

void RefuseSwapName(const LocalDatabaseManager& database, const std::string& name) {
    if (IsSwapTableName(name) && !database.IsReserved(name)) {
        RaiseError(DOVUDU_OSEACCES, {.databaseName = database.GetProperDatabaseName(),
                                     .tableName = name,
                                     .cause = "a name that ends in '~' and digits is kept for the files that a change "
                                              "of a table makes"});
    }
}

LocalDatabaseManager::LocalDatabaseManager(LocalSessionManager& session, const std::string& name, std::string directory,
                                           bool keepTablesOpen)
    : TDOVUDUDatabaseManager(session, name, std::move(directory)),
      keepTablesOpen_(keepTablesOpen),
      locks_(Directory(), InMemory(), GetProperDatabaseName()) {}

// Closing the files drops an open transaction's changes and frees every lock.
LocalDatabaseManager::~LocalDatabaseManager() {
    while (!reservedNames_.empty()) {
        ForgetTempTableName(std::string(reservedNames_.back()));
    }
}

// The name is bare, so no table name can lead out of the folder.
TableFiles LocalDatabaseManager::FilesOf(const std::string& tableName, const FileExtensions& extensions) const {
    const std::string name = BareTableName(tableName);
    const std::string databaseName = GetProperDatabaseName();
    const auto file = [&](const std::string& extension, EngineFile kind) {
        return FileName{Directory() + name + extension, InMemory(), name, databaseName, kind};
    };
    return {file(extensions.data, EngineFile::Data), file(extensions.index, EngineFile::Index),
            file(extensions.blob, EngineFile::Blob)};
}

std::vector<std::string> LocalDatabaseManager::ListTableNames() {
    std::vector<std::string> names = GetFileNames(Directory(), InMemory(), EngineManager().settings.extensions.data);
    // Halfway through a swap of its files a table has its record, and no data file. One being made is not there yet.
    for (std::string& swapped : GetFileNames(Directory(), InMemory(), kSwapRecordExtension)) {
        if (std::ranges::any_of(names, [&](const std::string& name) { return SameText(name, swapped); })) {
            continue;
        }
        if (const NameState state = StateOfName(*this, swapped, false);
            state == NameState::Halfway || state == NameState::Table) {
            names.insert(std::ranges::upper_bound(names, UpperCase(swapped), {}, UpperCase), std::move(swapped));
        }
    }
    std::erase_if(names, [&](const std::string& name) { return IsReserved(name); });
    return names;
}

bool LocalDatabaseManager::IsReserved(const std::string& tableName) const {
    return std::ranges::find(reservedNames_, tableName) != reservedNames_.end();
}

bool LocalDatabaseManager::TableExists(const std::string& tableName, bool isTemporary) {
    const EngineSettings& settings = EngineManager().settings;
    const std::string name = BareTableName(tableName);
    if (FindTable(name)) {
        return true;
    }
    if (IsReserved(name)) {
        return false;
    }
    const FileName data = FilesOf(name, isTemporary ? settings.tempExtensions : settings.extensions).data;
    if (isTemporary) {
        return FileExists(data);
    }
    // Halfway through a swap of its files, its deletion or its renaming, a table has its record and no data file. One
    // that died is settled first: it may leave no table.
    const NameState state = StateOfName(*this, name, true);
    return state == NameState::Table || state == NameState::Halfway || state == NameState::Damaged;
}

std::string LocalDatabaseManager::GetTempTableName(std::string_view stem,
                                                   const std::function<void(const std::string&)>& beforeMaking) {
    return reservedNames_.emplace_back(
        ReserveTempFileName(Directory(), InMemory(), EngineManager().settings.tempExtensions.data, stem, beforeMaking));
}

void LocalDatabaseManager::ForgetTempTableName(const std::string& tableName) noexcept {
    if (std::erase(reservedNames_, tableName) > 0) {
        DiscardFile(FilesOf(tableName, EngineManager().settings.tempExtensions).data);
    }
}

TDOVUDUTableManager* LocalDatabaseManager::FindTable(const std::string& tableName) const {
    const auto found =
        std::ranges::find_if(tables_, [&](const auto& table) { return SameText(table->TableName(), tableName); });
    return found == tables_.end() ? nullptr : found->get();
}

void LocalDatabaseManager::Remove(TDOVUDUTableManager& table) {
    std::erase_if(tables_, [&](const auto& open) { return open.get() == &table; });
}

TDOVUDUTableManager& LocalDatabaseManager::OpenTable(const std::string& tableName, const TableOpenOptions& options) {
    const std::string name = BareTableName(tableName);
    TDOVUDUTableManager* table = FindTable(name);
    if (table && table->useCount_ == 0 && !table->InTransaction() && options.exclusive) {
        Remove(*std::exchange(table, nullptr));
    }
    if (!table) {
        std::unique_ptr<TDOVUDUTableManager> opened;
        OpenBesideSwaps(*this, name, [&] {
            opened = std::make_unique<TDOVUDUTableManager>(*this, name, options);
            opened->OpenTable();
        });
        if (transaction_ == Transaction::Unrestricted && !options.resultSet) {
            opened->StartTransaction();
        }
        table = tables_.emplace_back(std::move(opened)).get();
    } else if (table->useCount_ > 0 && (table->Exclusive() || options.exclusive) && !options.systemOpen) {
        table->Raise(DOVUDU_OSEACCES, {.cause = std::string(kInUseHere)});
    } else if (table->useCount_ == 0) {
        // It was only kept open, and may have fallen behind.
        table->ReadLockTable();
        table->ReadUnlockTable();
    }
    ++table->useCount_;
    return *table;
}

TDOVUDUTableManager& LocalDatabaseManager::CreateTable(const std::string& tableName, const TableStructure& structure,
                                                       TableOpenOptions options, bool leftOpen, bool beside) {
    const std::string name = BareTableName(tableName);
    RefuseSwapName(*this, name);
    ReleaseTable(name);
    options.exclusive = true;
    auto table = std::make_unique<TDOVUDUTableManager>(*this, name, options);
    // The reservation has a temporary extension: it becomes the data file only when that has the same.
    const EngineSettings& settings = EngineManager().settings;
    if (options.temporary || SameText(settings.tempExtensions.data, settings.extensions.data)) {
        std::erase(reservedNames_, name);
    }
    // A temporary table takes a name that no table has, is had alone, and no journal is put back into it; a query may
    // make many, where a look at the folder's journals would cost each.
    if (!options.temporary) {
        SettleJournalsOf(*table);
    }
    table->CreateTable(structure, options.temporary && leftOpen, beside && !options.temporary && !InMemory());
    table->useCount_ = 1;
    return *tables_.emplace_back(std::move(table));
}

void LocalDatabaseManager::CloseTable(TDOVUDUTableManager& table) {
    assert(table.useCount_ > 0);
    --table.useCount_;
    CloseIfUnused(table);
}

void LocalDatabaseManager::CloseIfUnused(TDOVUDUTableManager& table) {
    if (table.useCount_ > 0 || table.InTransaction()) {
        return;
    }
    const ScopeExit remove([&] {
        if (!keepTablesOpen_ || table.Exclusive() || table.Temporary()) {
            Remove(table);
        }
    });
    table.CloseTable();
}

void LocalDatabaseManager::ReleaseTable(const std::string& tableName) {
    const std::string name = BareTableName(tableName);
    CheckNotReadOnly(name);
    if (TDOVUDUTableManager* const table = FindTable(name)) {
        if (table->useCount_ > 0 || table->InTransaction()) {
            table->Raise(DOVUDU_OSEACCES, {.cause = std::string(kInUseHere)});
        }
        Remove(*table);
    }
}

}  // namespace dovudu
