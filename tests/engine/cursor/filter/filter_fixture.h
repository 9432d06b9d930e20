/*
 * Gives filter tests a table named Items in a temporary folder and an open cursor on it.
 * CreateTable has to run first, since SetFilter and Select work on the cursor that it leaves open.
 * Rows are written as text: Append and ModifyCurrent pass their pairs through Put, which converts
 * them to the stored form. Walk reads back the Ids that the active filter lets through, and Select
 * sets one filter and walks.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/values/conversions.h"
#include "engine/cursor/cursor.h"
#include "engine/cursor/filter/record_fields.h"
#include "engine/storage/session/database_manager.h"
#include "engine/storage/session/session_manager.h"
#include "tests/support/files/temp_folder.h"

namespace dovudu {

// A table with a field of each kind. Id is the primary key, Plain has no index, Name and Notes are text-indexed.
class FilterFixture : public testing::Test {
protected:
    // The values are the field numbers of the table, so their order must match the order of the
    // field calls in CreateTable.
    enum Field { Id = 1, Qty, Small, Price, Rate, Day, Active, Name, Notes, Plain };
    using Values = std::vector<std::pair<Field, std::string>>;
    using Ids = std::vector<int>;

    void CreateTable(int localeId = 0, bool descending = false, KeyCompression compression = KeyCompression::None) {
        using enum DataType;
        TableStructure structure{.settings = {.localeId = localeId, .indexPageSize = 1024}};
        // The number comes from the position: the first call finds no fields yet and gives 1,
        // which is Id.
        const auto field = [&](const char* name, DataType type, TDOVUDUFieldDefinition definition = {}) {
            definition.fieldNum = static_cast<int>(structure.fields.size()) + 1;
            definition.fieldName = name;
            definition.dataType = type;
            structure.fields.push_back(definition);
        };
        field("Id", Integer);
        field("Qty", Integer);
        field("Small", SmallInt);
        field("Price", Float);
        field("Rate", Bcd, {.decimals = 2});
        field("Day", Date);
        field("Active", Boolean);
        field("Name", String, {.length = 4});
        field("Notes", Blob, {.subType = SubType::Memo});
        field("Plain", Integer);
        // Field numbers count from 1 and the vector from 0, hence first - 1. Qty yields the index
        // ByQty on Qty, then Plain; only the first key field takes the descending flag.
        const auto index = [&](std::int16_t first, bool caseInsensitive) {
            structure.secondaryIndexes.push_back(
                {.indexName = "By" + structure.fields[first - 1].fieldName + (caseInsensitive ? "NoCase" : ""),
                 .keyCaseInsensitive = caseInsensitive,
                 .keyFieldCount = 2,
                 .keyDescendingFields = {descending},
                 .keyFields = {first, Plain}});
            structure.secondaryIndexes.back().keyCompressionType = compression;
        };
        for (const Field first : {Qty, Small, Price, Rate, Day, Active, Name}) {
            index(first, false);
        }
        index(Name, true);
        structure.primaryIndex = {.keyUnique = true, .keyFieldCount = 1, .keyFields = {Id}};
        structure.textIndex = EmptyTextIndexDefinition();
        structure.textIndex.keyFieldCount = 2;
        structure.textIndex.keyFields = {Name, Notes};

        const auto creator = NewCursor(session_);
        creator->Mode().exclusive = true;
        creator->CreateTable(structure);
        cursor_ = Open(session_);
    }

    std::unique_ptr<TDOVUDUCursor> Open(TDOVUDUSessionManager& session) {
        auto cursor = NewCursor(session);
        cursor->OpenCursor();
        return cursor;
    }

    // Fields missing from values keep what the record already holds. The return type must stay
    // void, which ASSERT_TRUE needs.
    static void Put(TDOVUDUCursor& cursor, Bytes& record, const Values& values) {
        for (const auto& [field, text] : values) {
            const TDOVUDUFieldDefinition& definition = cursor.GetFieldDefinition(field);
            NativeValue value = NullValue(TypeOf(definition));
            ASSERT_TRUE(ConvertExpression(StringValue(text), value)) << text;
            if (definition.IsBlob()) {
                cursor.PutBlobValue(definition, record, AsBytes(text));
                continue;
            }
            // The buffer has the full field size for Store; afterwards text shrinks to its own
            // length, while other types keep all their bytes.
            Bytes stored(definition.dataSize);
            value.Store(stored.data());
            stored.resize(value.IsText() ? value.bytes.size() : stored.size());
            cursor.PutField(field, record, value.isNull ? std::nullopt : std::optional<ConstByteSpan>(stored));
        }
    }

    static void Append(TDOVUDUCursor& cursor, const Values& values) {
        Bytes record(cursor.RecordSize());
        cursor.InitRecord(record);
        Put(cursor, record, values);
        cursor.AppendRecord(record);
    }

    // The cursor must stand on a record. Its present content fills the buffer before Put, so
    // fields not named stay as they were.
    static void ModifyCurrent(TDOVUDUCursor& cursor, const Values& values) {
        Bytes record(cursor.RecordSize());
        cursor.GetCurrentRecord(record);
        cursor.GetCurrentRecord(record, true);
        Put(cursor, record, values);
        cursor.ModifyRecord(record);
    }

    // The visible records, in order, that `keep` accepts.
    static Ids Walk(TDOVUDUCursor& cursor, const std::function<bool(ConstByteSpan)>& keep = nullptr) {
        Ids ids;
        Bytes record(cursor.RecordSize());
        for (cursor.SetToBegin(); cursor.GetNextRecord(record) == ReadResult::Ok;) {
            if (!keep || keep(record)) {
                ids.push_back(IdOf(cursor, record));
            }
        }
        return ids;
    }

    // The record must have an Id, as the field is read without a test for null.
    static int IdOf(TDOVUDUCursor& cursor, ConstByteSpan record) {
        return ReadLE<std::int32_t>(cursor.GetField(Id, record)->data());
    }

    void SetFilter(FilterDefinition definition) {
        cursor_->DropFilter(kAllFilters);
        cursor_->ActivateFilter(cursor_->AddFilter(std::move(definition)));
    }

    // The filter stays active afterwards, so a later SetToBegin and GetNextRecord reach only the
    // selected records.
    Ids Select(const std::string& expression) {
        SetFilter({.expression = expression});
        return Walk(*cursor_);
    }

    // Members are destroyed in reverse order, so the cursor goes before its session and the folder
    // goes last.
    testing_support::TempFolder folder_;
    LocalSessionManager session_;
    std::unique_ptr<TDOVUDUCursor> cursor_;

private:
    // Each session opens the same folder as its database, so cursors of different sessions work on
    // the same table.
    std::unique_ptr<TDOVUDUCursor> NewCursor(TDOVUDUSessionManager& session) {
        auto cursor = TDOVUDUCursor::Create(*session.OpenDatabase("Test", folder_.Path()));
        cursor->SetTableName("Items");
        return cursor;
    }
};

}  // namespace dovudu
