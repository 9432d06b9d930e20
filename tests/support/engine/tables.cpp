/*
 * Builds table definitions, turns rows of text into engine records and back, and gives tests
 * cursors to use them with. Text goes in through PutText, which both new and edited rows use, and
 * comes out through RowOf, so tests compare plain strings. TableUser owns the session and database
 * behind its cursors. The last two classes save the engine's settings and hooks and restore them
 * when they go.
 */
#include "tests/support/engine/tables.h"

#include <stdexcept>

#include "engine/base/values/conversions.h"
#include "engine/cursor/records/field_access.h"

namespace testing_support {

using namespace dovudu;

TDOVUDUFieldDefinition FieldOf(std::string name, DataType type, int length, SubType subType) {
    return {.fieldName = std::move(name), .dataType = type, .subType = subType, .length = length};
}

TDOVUDUIndexDefinition IndexOn(std::string name, std::vector<int> fields, bool unique) {
    TDOVUDUIndexDefinition index{.indexName = std::move(name), .keyUnique = unique};
    for (const int field : fields) {
        // The sign carries the direction and the size the field number: {3, -2} gives key fields 3
        // and 2, with only the second descending. The count rises after both arrays have been
        // written, so they share a slot.
        index.keyDescendingFields[index.keyFieldCount] = field < 0;
        index.keyFields[index.keyFieldCount++] = static_cast<std::int16_t>(std::abs(field));
    }
    return index;
}

TableStructure StructureOf(std::vector<TDOVUDUFieldDefinition> fields, TDOVUDUIndexDefinition primaryIndex,
                           std::vector<TDOVUDUIndexDefinition> secondaryIndexes) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i].fieldNum = static_cast<int>(i + 1);
    }
    return {.fields = std::move(fields), .primaryIndex = primaryIndex, .secondaryIndexes = std::move(secondaryIndexes)};
}

void PutText(TDOVUDUCursor& cursor, int field, ByteSpan record, const std::string& value) {
    const TDOVUDUFieldDefinition& definition = cursor.GetFieldDefinition(field);
    // Tested before the field's type, so empty text means NULL for text and BLOB fields too; an
    // empty value that is not NULL cannot be stored this way.
    if (value.empty()) {
        cursor.PutField(field, record, std::nullopt);
    } else if (definition.IsBlob()) {
        cursor.PutBlobValue(definition, record, AsBytes(value));
    } else if (definition.HasLength()) {
        cursor.PutField(field, record, AsBytes(value));
    } else {
        // What is left has a fixed binary form: "42" for an integer field is converted to the
        // field's own type and stored in dataSize bytes.
        NativeValue converted = NullValue(TypeOf(definition));
        if (!ConvertExpression(StringValue(value), converted)) {
            // Not an engine error, so EngineErrorOf does not mistake a badly written test value
            // for a refusal by the engine.
            throw std::invalid_argument(value + " does not suit " + definition.fieldName);
        }
        Bytes data(definition.dataSize);
        converted.Store(data.data());
        cursor.PutField(field, record, data);
    }
}

Bytes RecordOf(TDOVUDUCursor& cursor, const Row& values) {
    Bytes record(cursor.RecordSize());
    // Must come before the values, which overwrite the defaults. With three fields, {"7", ""} sets
    // the first, makes the second NULL and leaves the third at its default.
    cursor.InitRecord(record);
    for (int field = 0; const std::string& value : values) {
        PutText(cursor, ++field, record, value);
    }
    return record;
}

Row RowOf(TDOVUDUCursor& cursor, ConstByteSpan record) {
    Row row;
    // One entry for each field, in the order of the fields; ColumnOf relies on this when it picks
    // an entry by number.
    for (const TDOVUDUFieldDefinition& field : cursor.Fields()) {
        NativeValue value = NullValue(TypeOf(field));
        LoadFieldValue(cursor, field, record, value);
        row.push_back(value.IsText() ? value.bytes : ValueToText(value));
    }
    return row;
}

void AppendRows(TDOVUDUCursor& cursor, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        Bytes record = RecordOf(cursor, row);
        cursor.AppendRecord(record);
    }
}

Row CurrentRow(TDOVUDUCursor& cursor) {
    Bytes record(cursor.RecordSize());
    // A failed read gives a row without entries, which differs from a row of NULLs, as that has
    // one empty text per field.
    return cursor.GetCurrentRecord(record) == ReadResult::Ok ? RowOf(cursor, record) : Row();
}

void EditCurrentRow(TDOVUDUCursor& cursor, int field, const std::string& value) {
    Bytes record(cursor.RecordSize());
    cursor.GetCurrentRecord(record);
    cursor.GetCurrentRecord(record, true);
    // Runs only if a later line throws, as PutText does for text that does not convert; the
    // exception still reaches the caller.
    const ScopeFailure cancel([&] { cursor.CancelRecord(); });
    PutText(cursor, field, record, value);
    cursor.ModifyRecord(record);
}

void DeleteCurrentRow(TDOVUDUCursor& cursor) {
    Bytes record(cursor.RecordSize());
    cursor.GetCurrentRecord(record);
    cursor.DeleteRecord(record);
}

std::vector<Row> AllRows(TDOVUDUCursor& cursor) {
    std::vector<Row> rows;
    Bytes record(cursor.RecordSize());
    // Moves the cursor and leaves it where reading stopped, so a test that needs its earlier
    // position must set it again. Any result but Ok ends the list.
    for (cursor.SetToBegin(); cursor.GetNextRecord(record) == ReadResult::Ok;) {
        rows.push_back(RowOf(cursor, record));
    }
    return rows;
}

Row ColumnOf(TDOVUDUCursor& cursor, int field) {
    Row column;
    for (const Row& row : AllRows(cursor)) {
        // Fields count from 1, entries from 0; at() throws for a number outside the row.
        column.push_back(row.at(field - 1));
    }
    return column;
}

bool IndexesAreSound(TDOVUDULocalCursor& cursor) {
    cursor.Refresh();
    return cursor.Read([&] {
        const std::int32_t used = cursor.Table().Data().BlocksUsed();
        Bytes record(cursor.RecordSize());
        bool sound = true;
        // The upper bound is included: an IndexCount of 2 means trees 0, 1 and 2.
        for (int pos = 0; pos <= cursor.IndexCount(); ++pos) {
            const BTree tree = cursor.Tree(pos);
            // After the first fault no further tree is verified and the loop over the records does
            // not start.
            sound = sound && tree.Verify(cursor.TotalRecordCount(), used);
            for (std::int32_t number = 1; sound && number <= used; ++number) {
                cursor.GetRecordBuffer(number, record);
                // Deleted records need no key. For the others, the tree must lead from the
                // record's key back to this very number; finding a different record counts as a
                // fault.
                sound = GetRecordStatus(record.data()) == RecordStatus::Deleted ||
                        tree.FindRecord(tree.Keys().KeyOf(record).data()) == number;
            }
        }
        return sound;
    });
}

std::vector<std::string> FaultsOf(TDOVUDUCursor& closed, RepairOptions options) {
    std::vector<std::string> lines;
    closed.Events().OnLog = [&](const std::string& line) { lines.push_back(line); };
    const bool sound = closed.RepairTable(options);
    // The first and the last say when it began and ended.
    std::vector<std::string> faults(lines.begin() + 1, lines.end() - 1);
    EXPECT_EQ(sound, faults.empty());
    return faults;
}

// Exceptions of other types pass through to the caller.
int EngineErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EDOVUDUEngineError& error) {
        return error.ErrorCode();
    }
    return 0;
}

std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EDOVUDUEngineError& error) {
        return error.what();
    }
    return {};
}

TableUser::TableUser(const std::string& folder, const std::string& databaseName)
    : database_(session_.OpenLocalDatabase(databaseName, folder)) {
    session_.SetSettings({.lockRetries = 0});
    session_.SetPrivateDirectory(folder);
}

// The cursor has its table and mode but is not opened, as creating or repairing a table requires.
// It works on this user's database, so the user should outlive it.
CursorPtr TableUser::Closed(const std::string& table, CursorMode mode) {
    auto cursor = std::make_unique<TDOVUDULocalCursor>(*database_);
    cursor->SetTableName(table);
    cursor->Mode() = mode;
    return cursor;
}

CursorPtr TableUser::Open(const std::string& table, CursorMode mode) {
    CursorPtr cursor = Closed(table, mode);
    cursor->OpenCursor();
    return cursor;
}

CursorPtr TableUser::Create(const std::string& table, const TableStructure& structure, CursorMode mode) {
    // This cursor is exclusive by default and is a temporary: it is gone at the end of the
    // statement, before Open makes the one to return.
    Closed(table)->CreateTable(structure);
    return Open(table, mode);
}

EngineSettingsKept::~EngineSettingsKept() {
    EngineManager().settings = settings_;
    EngineManager().hooks = hooks_;
}

// The member kept_ is initialised before this body runs, so it holds the earlier time-outs: if
// they were 5 and this sets 1, 5 comes back afterwards.
LockTimeouts::LockTimeouts(int seconds) {
    EngineSettings& settings = EngineManager().settings;
    settings.readLockTimeout = settings.writeLockTimeout = settings.transLockTimeout = seconds;
}

}  // namespace testing_support
