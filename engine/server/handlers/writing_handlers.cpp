// Writing records, and locks.

#include "engine/base/scope_exit.h"
#include "engine/server/handlers/served_cursor.h"

namespace dovudu {
namespace {

// Shared by appending and modifying. The blobs travel beside the record, so each is first put into
// its field, and only then is the whole record written. The reply is the record as the write left
// it, not as the client sent it.
template <typename Write>
Bytes Written(Served cursor, RecordWrite& sent, const Write& write) {
    cursor.CheckRecord(sent.record);
    // If a later blob is refused or the write fails, the blobs already put into the record would
    // otherwise stay behind.
    const ScopeFailure freeBlobs([&] { cursor->FreeAllBlobs(true); });
    for (const auto& [number, value] : sent.blobs) {
        const TDOVUDUFieldDefinition& field = cursor->GetFieldDefinition(number, FieldScope::Physical);
        // The field number comes from the client; only a blob field can take such a value.
        RequireValid(field.IsBlob());
        cursor->PutBlobValue(field, sent.record, value);
    }
    write(sent.record);
    return sent.record;
}

// A displacement of 1 or -1 means that the cursor stands on a neighbour of the client's record.
// Going on would modify or delete that neighbour instead.
void CheckStillThere(Served cursor) {
    if (cursor.Displacement() != 0)
        cursor->Raise(DOVUDU_KEYORRECDELETED);
}

// Looks at all rows before the engine gets the first, so one row of a wrong size refuses the whole
// block. It returns the same rows, to be passed straight on.
BlockRows& Checked(Served cursor, BlockRows& rows) {
    for (const BlockRow& row : rows) {
        cursor.CheckRecord(row.record);
        cursor.CheckBookmark(row.bookmark);
    }
    return rows;
}

// The views point into `values` and copy nothing, so `values` must outlive them. There has to be
// one entry for each field, in field order; a field without a value is sent as an empty optional.
std::vector<BlockFieldValue> ViewsOf(Served cursor, const BlockValues& values) {
    RequireValid(std::ssize(values) == cursor->FieldCount());
    std::vector<BlockFieldValue> views;
    for (const auto& value : values) {
        // One view has been added for each earlier value, so the number of views is also the index
        // of the current field.
        const TDOVUDUFieldDefinition& field = cursor->Fields()[views.size()];
        // Strings and blobs may have any length here, but other types must match exactly: a field
        // with a dataSize of 4 takes 4 bytes, not 3 or 5.
        RequireValid(!value || field.IsBlob() || field.dataType == DataType::String ||
                     std::ssize(*value) == field.dataSize);
        views.push_back({value.has_value(), value ? ConstByteSpan(*value) : ConstByteSpan()});
    }
    return views;
}

}  // namespace

void AddWritingHandlers(Dispatcher& table) {
    const CursorRoutes inserting(table, Needs::Open, DatabaseRight::Insert);
    inserting.On(REQUEST_APPENDRECORD, [](Served cursor, RecordWrite& sent, bool refresh) {
        return Written(cursor, sent,
                       [&](ByteSpan record) { cursor->AppendRecord(record, {.refreshFilter = refresh}); });
    });
    inserting.On(REQUEST_ADDRECORDBLOCK, [](Served cursor, BlockRow& row, const BlockValues& values) {
        // Whatever sizes were sent, both buffers are made to fit this table. The update below
        // refuses a wrong size instead, as its row tells which record is meant.
        row.record.resize(cursor->RecordSize());
        row.bookmark.resize(cursor->BookmarkSize());
        const int count = cursor->AddRecordBlock(ViewsOf(cursor, values), row);
        return std::tuple(count, row);
    });

    const CursorRoutes updating(table, Needs::Open, DatabaseRight::Update);
    updating.On(REQUEST_MODIFYRECORD, [](Served cursor, RecordWrite& sent, bool unlock, bool refresh) {
        // Before Written, so that no blobs are made for a record that is gone.
        CheckStillThere(cursor);
        return Written(cursor, sent, [&](ByteSpan record) { cursor->ModifyRecord(record, {unlock, refresh}); });
    });
    updating.On(REQUEST_UPDATERECORDBLOCK, [](Served cursor, BlockRow& row, const BlockValues& values) {
        cursor.CheckRecord(row.record);
        cursor.CheckBookmark(row.bookmark);
        const int count = cursor->UpdateRecordBlock(ViewsOf(cursor, values), row);
        return std::tuple(count, row);
    });
    updating.On(REQUEST_LOCKTABLE, [](Served cursor) { cursor->LockTable(); });

    const CursorRoutes deleting(table, Needs::Open, DatabaseRight::Delete);
    deleting.On(REQUEST_DELETERECORD, [](Served cursor, Bytes& record, bool refresh) {
        cursor.CheckRecord(record);
        CheckStillThere(cursor);
        cursor->DeleteRecord(record, refresh);
    });
    deleting.On(REQUEST_DELETERECORDBLOCK, [](Served cursor, BlockRows& rows) {
        // The rows go back with the count, as the engine left them.
        const int count = cursor->DeleteRecordBlock(Checked(cursor, rows));
        return std::tuple(count, rows);
    });

    const CursorRoutes reading(table, Needs::Open, DatabaseRight::Read);
    reading.On(REQUEST_LOCKSEMAPHORE, [](Served cursor, int number) { return cursor->LockSemaphore(number); });
    reading.On(REQUEST_REFRESHRECORDBLOCK, [](Served cursor, BlockRows& rows) {
        cursor->RefreshRecordBlock(Checked(cursor, rows));
        return rows;
    });

    // Letting go needs no right.
    const CursorRoutes anyone(table, Needs::Open);
    // These routes name no right, so the constructor skips that check, but the cursor must still
    // be open.
    anyone.On(REQUEST_CANCELRECORD, [](Served cursor) { cursor->CancelRecord(); });
    anyone.On(REQUEST_UNLOCKTABLE, [](Served cursor) { cursor->UnlockTable(); });
    anyone.On(REQUEST_UNLOCKSEMAPHORE, [](Served cursor, int number) { return cursor->UnlockSemaphore(number); });
    anyone.On(REQUEST_FLUSHBUFFERS, [](Served cursor) { cursor->FlushBuffers(); });
    anyone.On(REQUEST_FLUSHOSBUFFERS, [](Served cursor) { cursor->FlushOSBuffers(); });
}

}  // namespace dovudu
