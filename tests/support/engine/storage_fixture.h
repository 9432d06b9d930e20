/*
 * Lets tests drive tables directly through sessions, table managers and locks, with no cursor in
 * between. A Workstation holds one session and its database; a test creates a table, opens it and
 * changes it through Append or AddTo, which both run inside Write and seal the record last.
 * ValuesOf reads the integers back under a read lock. StorageTest supplies the folder, shortens
 * the lock time-outs and clears the engine's shared state after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/base/scope_exit.h"
#include "engine/cursor/index/index_file.h"
#include "engine/storage/format/record_hash.h"
#include "engine/storage/session/local_database_manager.h"
#include "tests/support/engine/faulty_file_system.h"
#include "tests/support/files/temp_folder.h"

namespace dovudu {

using testing_support::FaultyFileSystem;
using Values = std::vector<int>;

// The code of the engine error that the action raises; 0 when it raises none.
inline int ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EDOVUDUEngineError& error) {
        return error.ErrorCode();
    }
    return 0;
}

// A session that works on tables of one integer and one BLOB, below the cursors.
struct Workstation {
    explicit Workstation(const std::string& folder, const std::string& name = "Test", DatabaseOptions options = {})
        : database(session.OpenLocalDatabase(name, folder, options)) {
        TDOVUDUIndexFile::Register();
        session.SetSettings({.lockRetries = 1, .lockWait = 1});
    }

    static TableStructure Structure(TableSettings settings = {}) {
        return {
            .settings = std::move(settings),
            .fields = {{.fieldNum = 1, .fieldName = "N", .dataType = DataType::Integer, .dataSize = 4, .offset = 25},
                       {.fieldNum = 2, .fieldName = "B", .dataType = DataType::Blob, .dataSize = 8, .offset = 30}},
            .primaryIndex = AutoPrimaryIndexDefinition(),
            .textIndex = EmptyTextIndexDefinition()};
    }
    // CreateTable hands back an open table, so it is closed at once and the test opens it for
    // itself.
    void Create(const std::string& name, TableSettings settings = {}) {
        database->CloseTable(database->CreateTable(name, Structure(std::move(settings))));
    }
    TDOVUDUTableManager& Open(const std::string& name, const TableOpenOptions& options = {}) {
        return database->OpenTable(name, options);
    }
    Values Read(const std::string& name);

    // Declared before the database, which the constructor opens through it; members go in reverse
    // order, so the database pointer is released first.
    LocalSessionManager session;
    std::shared_ptr<LocalDatabaseManager> database;
};

// The integer field begins at offset 25 and its value one byte later. Its four bytes fill 26 to
// 29, just before the BLOB field at 30, so this must change together with the offsets in
// Structure.
inline constexpr int kValueOffset = 26;

// One write, as a cursor frames it.
inline void Write(TDOVUDUTableManager& table, const std::function<void()>& change) {
    table.WriteLockTable();
    // Unlocks also when the change throws; EndWrite is then skipped.
    const ScopeExit unlock([&] { table.WriteUnlockTable(); });
    table.BeginWrite();
    change();
    table.EndWrite();
}

// Gives a record its digest, as a cursor does, so that a reader takes it for one written whole.
inline void Seal(TDOVUDUTableManager& table, TDOVUDURecord& record) {
    Byte* const bytes = record.Edit();
    // Calculated from the record as it stands, so it has to follow the other edits; a later edit
    // needs another Seal.
    PutRecordHash(bytes, CalcRecordHash(table.Data().Fields(), {bytes, record.Size()}, table.HasBlobs()));
}

// Changes the data file and the BLOB file.
inline void Append(TDOVUDUTableManager& table, int value) {
    Write(table, [&] {
        const auto record = table.Data().GetNextFreeRecord();
        WriteLE<int>(record->Edit() + kValueOffset, value);
        PutRecordID(record->Edit(), table.Data().GetNextRecordID());
        Seal(table, *record);
        ++table.Data().EditHeader().recordCount;
        table.Blobs().GetNextFreeBlock()->PutBlockData(AsBytes("a plain note"));
    });
}

inline void AddTo(TDOVUDUTableManager& table, int recordNumber, int amount) {
    Write(table, [&] {
        const auto record = table.Data().GetRecord(recordNumber);
        // The old value is read inside the same write lock that covers the store, so no other
        // session can change it in between.
        WriteLE<int>(record->Edit() + kValueOffset, ReadLE<int>(record->Data() + kValueOffset) + amount);
        Seal(table, *record);
    });
}

inline Values ValuesOf(TDOVUDUTableManager& table) {
    table.ReadLockTable();
    const ScopeExit unlock([&] { table.ReadUnlockTable(); });
    Values values;
    // Goes by record number, from 1 to BlocksUsed inclusive, without looking at a record's status.
    // An unused table gives an empty list.
    for (int number = 1; number <= table.Data().BlocksUsed(); ++number) {
        const auto record = table.Data().GetRecord(number, {1000, ReadDirection::Forward});
        values.push_back(ReadLE<int>(record->Data() + kValueOffset));
    }
    return values;
}

// Defined down here because it needs ValuesOf. The values are collected before the guard closes
// the table.
inline Values Workstation::Read(const std::string& name) {
    TDOVUDUTableManager& table = Open(name);
    const ScopeExit close([&] { database->CloseTable(table); });
    return ValuesOf(table);
}

class StorageTest : public testing::Test {
protected:
    StorageTest() {
        EngineSettings& settings = EngineManager().settings;
        settings.readLockTimeout = settings.writeLockTimeout = settings.transLockTimeout = 1;
    }
    // This body runs before the members are destroyed, so the engine is reset while the folder and
    // the faulty file system still exist. Settings and hooks return to their defaults, not to what
    // an earlier owner had set.
    ~StorageTest() override {
        EngineManager().settings = {};
        EngineManager().hooks = {};
        EngineManager().Reset();
    }

    // The content of every file in the folder but the lock file.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            files[entry.path().filename()] = testing_support::ReadFile(entry.path());
        }
        files.erase("dovudu.lck");
        // A session's journal is there for as long as it has the database open.
        std::erase_if(files, [](const auto& file) { return file.first.ends_with(".jnl"); });
        return files;
    }
    // Overwrites in place: two bytes at offset 10 replace bytes 10 and 11, and the size stays the
    // same while the patch ends inside the file. A name that Files() leaves out, such as the lock
    // file, throws, and so does an offset beyond the end.
    void Patch(const std::string& name, std::size_t offset, std::string_view bytes) const {
        testing_support::WriteFile(folder.File(name), Files().at(name).replace(offset, bytes.size(), bytes));
    }

    testing_support::TempFolder folder;
    FaultyFileSystem faults;
};

}  // namespace dovudu
