// Creating, changing and mending a table.

#include "engine/components/data/callbacks.h"
#include "engine/components/table.h"
#include "engine/components/table/encoding.h"
#include "platform/core/ansi.h"

namespace dovudu {

void TDOVUDUTable::WithClosedTable(const CursorWork& work) {
    CheckInactive();
    WithCursor(false, true, work);
}

void TDOVUDUTable::WithExclusiveTable(const CursorWork& work) {
    // An open table lends its own cursor, which stays in use afterwards, so the work must leave it
    // fit for the dataset. A closed one gets a cursor through WithCursor.
    Active() ? WithOpenCursor(work) : WithCursor(true, true, work);
}

void TDOVUDUTable::CreateTable(const TableOptions& options) {
    WithClosedTable([&](TDOVUDUCursor& cursor) {
        int number = 0;
        // Fields are numbered 1, 2, 3 in the order of their definitions, over any number they had.
        // This must precede EncodeStructure, because the index keys name their fields by fieldNo.
        for (TDOVUDUFieldDef& field : fieldDefs_)
            field.fieldNo = ++number;
        cursor.Mode().readOnly = false;
        // EncodeStructure works on indexDefs_ itself, so the primary index is at the front of the
        // dataset's own list afterwards.
        cursor.CreateTable(EncodeStructure(options, fieldDefs_, indexDefs_), {.text = EncodeTextParams(options)});
    });
}

void TDOVUDUTable::AlterTable(const TableOptions& options, bool suppressBackups) {
    WithClosedTable([&](TDOVUDUCursor& cursor) {
        // A new field must not take the number of one that is being dropped, or it would get that one's data.
        int highest = cursor.GetDataHeader().fieldCount;
        // The highest number is sought in both the table and the definitions. If the table has 5
        // fields and two new ones come with fieldNo 0, they get 6 and 7, even when field 5 is
        // being dropped.
        for (const TDOVUDUFieldDef& field : fieldDefs_)
            highest = std::max(highest, field.fieldNo);
        // The numbers go into a copy, so if the change fails, the new fields in fieldDefs_ still
        // have their 0 and a second try numbers them afresh.
        TDOVUDUFieldDefs numbered = fieldDefs_;
        for (TDOVUDUFieldDef& field : numbered)
            field.fieldNo = field.fieldNo == 0 ? ++highest : field.fieldNo;

        cursor.Mode().readOnly = false;
        cursor.Events() = {.OnProgress = Callback(OnAlterProgress), .OnDataLost = Callback(OnDataLost)};
        TranslatingAbort([&] {
            cursor.AlterTable(EncodeStructure(options, numbered, indexDefs_), EncodeTextParams(options),
                              suppressBackups);
        });
        // Only after success are the definitions numbered without gaps: 1, 3, 6 become 1, 2, 3. No
        // field is left with the 0 that marks a new one.
        int number = 0;
        for (TDOVUDUFieldDef& field : fieldDefs_)
            field.fieldNo = ++number;
    });
}

void TDOVUDUTable::DeleteTable() {
    WithClosedTable([](TDOVUDUCursor& cursor) { cursor.DeleteTable(); });
}

void TDOVUDUTable::RenameTable(const QString& newTableName) {
    WithClosedTable([&](TDOVUDUCursor& cursor) {
        cursor.RenameTable(newTableName.toStdString());
        // The name is read back from the cursor, and only after the rename has succeeded, so a
        // failure leaves the old name in place.
        tableName_ = QString::fromStdString(cursor.TableName());
    });
}

void TDOVUDUTable::OptimizeTable(const QString& indexName, bool suppressBackups) {
    WithClosedTable([&](TDOVUDUCursor& cursor) {
        cursor.Events().OnProgress = Callback(OnOptimizeProgress);
        cursor.OptimizeTable(platform::ToAnsi(indexName), suppressBackups);
    });
}

// Uses the same engine routine as RepairTable, with verifyOnly set, and reports through the verify
// handlers. The result is that routine's answer; errors it throws pass through to the caller.
bool TDOVUDUTable::VerifyTable() {
    bool sound = false;
    WithClosedTable([&](TDOVUDUCursor& cursor) {
        cursor.Events() = {.OnSteppedProgress = Callback(OnVerifyProgress), .OnLog = Callback(OnVerifyLog)};
        sound = cursor.RepairTable({.verifyOnly = true});
    });
    return sound;
}

bool TDOVUDUTable::RepairTable(bool forceIndexRebuild) {
    bool sound = false;
    WithClosedTable([&](TDOVUDUCursor& cursor) {
        cursor.Events() = {.OnSteppedProgress = Callback(OnRepairProgress), .OnLog = Callback(OnRepairLog)};
        sound = cursor.RepairTable({.forceIndexRebuild = forceIndexRebuild});
    });
    return sound;
}

void TDOVUDUTable::UpgradeTable() {
    WithClosedTable([&](TDOVUDUCursor& cursor) {
        cursor.Events() = {.OnSteppedProgress = Callback(OnUpgradeProgress), .OnLog = Callback(OnUpgradeLog)};
        cursor.UpgradeTable();
    });
}

void TDOVUDUTable::EmptyTable() {
    WithExclusiveTable([](TDOVUDUCursor& cursor) { cursor.EmptyTable(); });
}

void TDOVUDUTable::CopyTable(const QString& newDatabaseName, const QString& newTableName, bool copyData) {
    WithOpenCursor([&](TDOVUDUCursor& cursor) {
        // This is the dataset's own open cursor, so the handler is tied to a local object for the
        // length of the copy. The work on closed tables assigns its handlers outright.
        const Bound progress(cursor.Events().OnProgress, Callback(OnCopyProgress));
        cursor.CopyTable(LocationOf(newDatabaseName), newTableName.toStdString(), {.copyData = copyData});
    });
}

// The common path of the index changes, for open and closed tables. It brings the definitions up
// to date on both sides of the change and then, on an open table, settles which index is active.
void TDOVUDUTable::ChangeIndexes(const CursorWork& change) {
    WithExclusiveTable([&](TDOVUDUCursor& cursor) {
        const Bound progress(cursor.Events().OnProgress, Callback(OnIndexProgress));
        const Bound dataLost(cursor.Events().OnDataLost, Callback(OnDataLost));
        // The change may encode an index from fieldDefs_, as AddIndex does, so these must first be
        // the table's real fields with their real numbers.
        ReadDefs(cursor);
        TranslatingAbort([&] { change(cursor); });
        // The test and SelectIndex below look in indexDefs_, which would otherwise still describe
        // the table before the change.
        ReadDefs(cursor);
        if (!Active())
            return;
        // The active index may have gone, or have a new position.
        if (byFields_ ? !indexDefs_.GetIndexForFields(index_) : indexDefs_.IndexOf(index_) < 0) {
            index_.clear();
            byFields_ = false;
        }
        SelectIndex(cursor, index_, byFields_);
    });
}

void TDOVUDUTable::AddIndex(TDOVUDUIndexDef index) {
    ChangeIndexes([&](TDOVUDUCursor& cursor) {
        // Encoded inside the callback and not before it, so that the field numbers come from the
        // definitions ChangeIndexes has just read.
        const TDOVUDUIndexDefinition encoded = EncodeIndex(index, fieldDefs_);
        index.Has(ixPrimary) ? cursor.AddPrimaryIndex(encoded) : cursor.AddSecondaryIndex(encoded);
    });
}

void TDOVUDUTable::DeleteIndex(const QString& name) {
    ChangeIndexes([&](TDOVUDUCursor& cursor) { cursor.DeleteIndex(platform::ToAnsi(name)); });
}

void TDOVUDUTable::DeleteAllIndexes() {
    ChangeIndexes([](TDOVUDUCursor& cursor) { cursor.DeleteAllIndexes(); });
}

}  // namespace dovudu
