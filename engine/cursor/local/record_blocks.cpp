// Reading and writing several records in one call.

#include <algorithm>

#include "engine/cursor/local_cursor.h"

namespace dovudu {
namespace {

// All the rows are read inside one Read(). The result is that of the last read: Ok when the block
// was filled, otherwise what stopped it, with the rows gathered so far kept.
RecordBlock PopulateRecordBlock(TDOVUDULocalCursor& cursor, ReadDirection direction, int count) {
    return cursor.Read([&] {
        RecordBlock block;
        while (std::ssize(block.rows) < count) {
            Bytes record(cursor.RecordSize());
            block.result =
                direction == ReadDirection::Forward ? cursor.GetNextRecord(record) : cursor.GetPriorRecord(record);
            if (block.result != ReadResult::Ok) {
                break;
            }
            // The bookmark is taken while the cursor still stands on the record just read.
            block.rows.push_back({std::move(record), cursor.GetBookmark()});
        }
        // Going backward gathers the nearest row first: from row 10, a count of 3 collects 9, 8, 7
        // and returns 7, 8, 9.
        if (direction == ReadDirection::Backward) {
            std::ranges::reverse(block.rows);
        }
        return block;
    });
}

// The record number's place carries the error code, so after a failure it must not be read as a
// number.
void PutOutcome(BlockRow& row, RecordStatus status, int errorCode) {
    PutRecordStatus(row.record.data(), status);
    PutRecordNo(row.record.data(), errorCode);
}

// Runs the work on one row, and puts a failure into the row. True when there was none.
template <typename Work>
bool Attempt(TDOVUDUCursor& cursor, BlockRow& row, Work work) {
    // Sized before the work, so that PutOutcome has a whole record to write into whatever fails.
    row.record.resize(cursor.RecordSize());
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        cursor.CancelAllBlobs(row.record);
        cursor.CancelRecord();
        PutOutcome(row, RecordStatus::Error, ConvertExceptionToCode(error));
        return false;
    }
}

// The same on the record of the row's bookmark.
template <typename Work>
bool AttemptAtBookmark(TDOVUDUCursor& cursor, BlockRow& row, Work work) {
    // Only failures of the work end up in the row; one thrown by the move to the bookmark goes on
    // to the caller.
    if (cursor.SetToBookmark(row.bookmark)) {
        return Attempt(cursor, row, work);
    }
    row.record.assign(cursor.RecordSize(), 0);
    PutOutcome(row, RecordStatus::Deleted, DOVUDU_KEYORRECDELETED);
    return false;
}

void PutValues(TDOVUDUCursor& cursor, std::span<const BlockFieldValue> values, ByteSpan record) {
    // Values go by position, the first to field 1. Fields past the last value are not touched.
    for (int number = 0; const BlockFieldValue& value : values) {
        const TDOVUDUFieldDefinition& field = cursor.GetFieldDefinition(++number);
        if (!value.hasValue) {
            cursor.PutField(number, record, std::nullopt);
        } else if (field.IsBlob()) {
            cursor.PutBlobValue(field, record, value.data);
        } else {
            cursor.PutField(number, record, value.data);
        }
    }
}

}  // namespace

RecordBlock TDOVUDULocalCursor::ReadFirstRecordBlock(int count) {
    SetToBegin();
    return ReadNextRecordBlock(count);
}

RecordBlock TDOVUDULocalCursor::ReadNextRecordBlock(int count) {
    return PopulateRecordBlock(*this, ReadDirection::Forward, count);
}

RecordBlock TDOVUDULocalCursor::ReadPriorRecordBlock(int count) {
    return PopulateRecordBlock(*this, ReadDirection::Backward, count);
}

RecordBlock TDOVUDULocalCursor::ReadLastRecordBlock(int count) {
    SetToEnd();
    return ReadPriorRecordBlock(count);
}

RecordBlock TDOVUDULocalCursor::ReadAbsoluteRecordBlock(int offset, int count) {
    // Offsets count from 1, and anything lower is taken as 1.
    const int recordsBefore = std::max(offset, 1) - 1;
    if (!FiltersInEffect()) {
        SetToRecordNumber(recordsBefore);
    } else if (const int total = RecordCount(); recordsBefore > total / 2) {
        SetToEnd();
        // The shorter way is from the end. With 100 records and offset 91, 90 come before the
        // block, and skipping -11 from the end lands on record 90, so the next read gives 91. An
        // offset past the last record skips nothing, and the read finds the end.
        SkipRecords(std::min(recordsBefore - total - 1, 0));
    } else {
        SetToBegin();
        SkipRecords(recordsBefore);
    }
    return ReadNextRecordBlock(count);
}

RecordBlock TDOVUDULocalCursor::ReadBookmarkRecordBlock(int offset, ConstByteSpan bookmark, int count,
                                                        bool resetPosition) {
    if (!SetToBookmark(bookmark)) {
        return {.result = ReadResult::Eof};
    }
    const auto goBack = [&] {
        if (resetPosition) {
            SetToBookmark(bookmark, true);
        }
    };
    const ScopeFailure onFailure(goBack);
    // One less than the offset, because the read that follows moves first: with offset 0 the skip
    // is -1 and the block begins with the bookmark's own record. Offsets far below zero are held
    // to the table's size, which also keeps the subtraction from overflowing.
    SkipRecords(std::max(offset, -TotalRecordCount()) - 1);
    RecordBlock block = ReadNextRecordBlock(count);
    goBack();
    return block;
}

void TDOVUDULocalCursor::RefreshRecordBlock(std::span<BlockRow> rows) {
    Refresh();
    for (BlockRow& row : rows) {
        AttemptAtBookmark(*this, row, [&] {
            GetCurrentRecord(row.record);
            // Taken afresh, since the record may have changed since the row was read.
            row.bookmark = GetBookmark();
        });
    }
}

int TDOVUDULocalCursor::AddRecordBlock(std::span<const BlockFieldValue> values, BlockRow& row) {
    const bool added = Attempt(*this, row, [&] {
        PutValues(*this, values, row.record);
        AppendRecord(row.record);
        row.bookmark = GetBookmark();
    });
    return added ? 1 : 0;
}

int TDOVUDULocalCursor::UpdateRecordBlock(std::span<const BlockFieldValue> values, BlockRow& row) {
    const bool updated = AttemptAtBookmark(*this, row, [&] {
        // The stored record is read first, so that fields without a value in the call keep what
        // they hold.
        GetCurrentRecord(row.record, true);
        PutValues(*this, values, row.record);
        ModifyRecord(row.record);
        // The update may have changed the key, so the old bookmark is replaced.
        row.bookmark = GetBookmark();
    });
    return updated ? 1 : 0;
}

int TDOVUDULocalCursor::DeleteRecordBlock(std::span<BlockRow> rows) {
    int deleted = 0;
    // A row that fails is marked and the others are still tried.
    for (BlockRow& row : rows) {
        AttemptAtBookmark(*this, row, [&] {
            DeleteRecord(row.record);
            // Steps back from the deleted record; the empty span means that no record is copied
            // out.
            GetPriorRecord({});
            PutRecordStatus(row.record.data(), RecordStatus::Deleted);
            ++deleted;
        });
    }
    return deleted;
}

}  // namespace dovudu
