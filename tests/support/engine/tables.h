#pragma once

// Small tables for tests of the engine: describing one, opening it in any number of sessions, and its rows as text.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/cursor/local_cursor.h"
#include "tests/support/files/temp_folder.h"

namespace testing_support {

// Field values in their literal form; the empty text is NULL.
using Row = std::vector<std::string>;
using CursorPtr = std::unique_ptr<dovudu::TDOVUDULocalCursor>;

dovudu::TDOVUDUFieldDefinition FieldOf(std::string name, dovudu::DataType type, int length = 0,
                                       dovudu::SubType subType = dovudu::SubType::None);
// A negative number is a descending field.
dovudu::TDOVUDUIndexDefinition IndexOn(std::string name, std::vector<int> fields, bool unique = false);
// Numbers the fields by their positions.
dovudu::TableStructure StructureOf(std::vector<dovudu::TDOVUDUFieldDefinition> fields,
                                   dovudu::TDOVUDUIndexDefinition primaryIndex = {},
                                   std::vector<dovudu::TDOVUDUIndexDefinition> secondaryIndexes = {});

// A new record with these leading values, the other fields at their defaults.
dovudu::Bytes RecordOf(dovudu::TDOVUDUCursor& cursor, const Row& values);
void PutText(dovudu::TDOVUDUCursor& cursor, int field, dovudu::ByteSpan record, const std::string& value);
Row RowOf(dovudu::TDOVUDUCursor& cursor, dovudu::ConstByteSpan record);

void AppendRows(dovudu::TDOVUDUCursor& cursor, const std::vector<Row>& rows);
// Empty at either end.
Row CurrentRow(dovudu::TDOVUDUCursor& cursor);
void EditCurrentRow(dovudu::TDOVUDUCursor& cursor, int field, const std::string& value);
void DeleteCurrentRow(dovudu::TDOVUDUCursor& cursor);
// The visible rows in order, and one field of them.
std::vector<Row> AllRows(dovudu::TDOVUDUCursor& cursor);
Row ColumnOf(dovudu::TDOVUDUCursor& cursor, int field);
// Whether every tree keeps its rules and holds the key of each record.
bool IndexesAreSound(dovudu::TDOVUDULocalCursor& cursor);

// What a verification of a closed table finds, a line for each fault.
std::vector<std::string> FaultsOf(dovudu::TDOVUDUCursor& closed, dovudu::RepairOptions options = {.verifyOnly = true});

// The code of the engine error that the action raises; 0 for none.
int EngineErrorOf(const std::function<void()>& action);
// The message of the engine error that the action raises; empty for none.
std::string MessageOf(const std::function<void()>& action);

// One session on a database folder. It does not wait for locks.
class TableUser {
public:
    explicit TableUser(const std::string& folder, const std::string& databaseName = "Test");

    dovudu::LocalSessionManager& Session() { return session_; }
    dovudu::LocalDatabaseManager& Database() { return *database_; }

    CursorPtr Closed(const std::string& table, dovudu::CursorMode mode = {.exclusive = true});
    CursorPtr Open(const std::string& table, dovudu::CursorMode mode = {});
    // Creates the table and opens it.
    CursorPtr Create(const std::string& table, const dovudu::TableStructure& structure, dovudu::CursorMode mode = {});

private:
    dovudu::LocalSessionManager session_;
    std::shared_ptr<dovudu::LocalDatabaseManager> database_;
};

// An empty database with two users. The engine's settings and hooks are put back afterwards.
// The engine's settings and hooks as they were made, put back as it goes.
class EngineSettingsKept {
public:
    EngineSettingsKept() = default;
    ~EngineSettingsKept();
    EngineSettingsKept(const EngineSettingsKept&) = delete;
    EngineSettingsKept& operator=(const EngineSettingsKept&) = delete;

private:
    dovudu::EngineSettings settings_ = dovudu::EngineManager().settings;
    dovudu::EngineHooks hooks_ = dovudu::EngineManager().hooks;
};

class TableTest : public testing::Test {
protected:
    TempFolder folder;
    TableUser user{folder.Path()};
    TableUser other{folder.Path()};

private:
    // Last, so that the settings are put back before the users close, as they always were.
    EngineSettingsKept kept_;
};

// Every lock's time-out, in seconds, for as long as it lives; the engine's settings are put back afterwards.
class LockTimeouts {
public:
    explicit LockTimeouts(int seconds);

private:
    EngineSettingsKept kept_;
};

}  // namespace testing_support
