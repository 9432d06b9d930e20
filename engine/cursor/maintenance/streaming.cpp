// Saving a cursor's records to a table stream, and applying a stream to a cursor.

#include "engine/cursor/local_cursor.h"
#include "engine/cursor/maintenance/progress_meter.h"
#include "engine/cursor/maintenance/table_stream.h"

namespace dovudu {
namespace {

// Writes the records of a stream through a cursor, one by one.
class StreamLoader {
public:
    StreamLoader(TDOVUDULocalCursor& cursor, TableStreamReader& reader, StreamMode mode)
        : cursor_(cursor), reader_(reader), mode_(mode), record_(cursor.RecordSize()) {}

    // The identity comes before the values: Next reads who the record is, then Fill puts the
    // stream's values into a freshly initialised record_. The mode then decides how it is written.
    // The values' BLOBs are freed on every way out, errors included.
    void LoadRecord() {
        const ScopeExit freeValues([this] { cursor_.FreeAllBlobs(false); });
        identity_ = reader_.Next();
        cursor_.InitRecord(record_);
        reader_.Fill(record_);
        if (mode_ == StreamMode::Records) {
            return cursor_.AppendRecord(record_, {.refreshFilter = false});
        }
        PutRecordNo(record_.data(), identity_.number);
        PutRecordID(record_.data(), identity_.id);
        // A hash that came with the stream is kept, because Apply relies on it to tell whether the
        // table's record has changed since.
        PutRecordHash(record_.data(), identity_.hash ? *identity_.hash : cursor_.CalcRecordHash(record_));
        if (mode_ == StreamMode::CacheFill) {
            return cursor_.AppendRecord(record_,
                                        {.refreshFilter = false, .setRecordHash = false, .copyRecordNo = true});
        }
        const bool deleted = identity_.status == RecordStatus::Deleted;
        // Number 0 means that the record has no place in the table yet. So number 12 with status
        // Deleted deletes record 12, number 12 with another status modifies it, number 0 adds a
        // record, and number 0 with status Deleted does nothing, as the record was added and
        // deleted before it was ever written.
        if (identity_.number != 0) {
            ApplyWithRetries(deleted ? CacheOperation::Delete : CacheOperation::Modify);
        } else if (!deleted) {
            ApplyWithRetries(CacheOperation::Add);
        }
    }

private:
    void ApplyWithRetries(CacheOperation operation) {
        // Each pass is one attempt, and retrying is true from the second on. Only engine errors
        // reach the handler; other exceptions leave at once.
        for (bool retrying = false;; retrying = true) {
            try {
                return Apply(operation);
            } catch (const EDOVUDUEngineError& error) {
                // The failed edit is given up before PresentRecord moves the cursor to read the
                // table's record.
                cursor_.CancelRecord();
                Bytes present = PresentRecord();
                switch (cursor_.CacheError({identity_.number, record_, present, error, operation, retrying})) {
                    case CacheResponse::Retry: continue;
                    case CacheResponse::Skip: return;
                    case CacheResponse::Abort: throw EAbort();
                    default: throw;
                }
            }
        }
    }

    // The hash in record_ is what the table's record must still have; a handler may have put in the present one.
    void Apply(CacheOperation operation) {
        if (operation == CacheOperation::Add) {
            return cursor_.AppendRecord(record_, {.refreshFilter = false});
        }
        if (!StandOnRecord()) {
            cursor_.Raise(DOVUDU_KEYORRECDELETED);
        }
        if (operation == CacheOperation::Delete) {
            return cursor_.DeleteRecord(record_, false);
        }
        // The edit is made on a copy, so that record_ keeps its identity and hash for another
        // attempt. The current record is read into the copy first and the stream's values go over
        // it; the other way round, the read would undo them.
        Bytes edited = record_;
        cursor_.GetCurrentRecord(edited, true);
        reader_.Fill(edited);
        cursor_.ModifyRecord(edited, {.refreshFilter = false});
    }

    // False when the record has gone, even if another has taken its slot.
    bool StandOnRecord() {
        // The ID settles it, since a slot can be reused: if record 12 had ID 40 and the slot now
        // holds ID 57, the answer is false.
        cursor_.SetCurrentRecord(identity_.number);
        const Byte* current = cursor_.CurrentRecordBuffer().data();
        return cursor_.PhysicalRecordNumber() != 0 && GetRecordStatus(current) != RecordStatus::Deleted &&
               GetRecordID(current) == identity_.id;
    }

    // All NULL when the table has no such record.
    Bytes PresentRecord() {
        cursor_.Refresh();
        if (!StandOnRecord()) {
            return Bytes(record_.size());
        }
        return {cursor_.CurrentRecordBuffer().begin(), cursor_.CurrentRecordBuffer().end()};
    }

    TDOVUDULocalCursor& cursor_;
    TableStreamReader& reader_;
    StreamMode mode_;
    TableStreamReader::Identity identity_;
    Bytes record_;
};

}  // namespace

Bytes TDOVUDULocalCursor::SaveToStream(StreamMode mode) {
    TableStreamWriter writer(*this, mode);
    ProgressMeter progress(*this);
    Bytes record(RecordSize());
    if (mode == StreamMode::CachedChanges) {
        const std::int32_t total = Table().Data().BlocksUsed();
        for (std::int32_t number = 1; number <= total; progress.Advance(number++, total)) {
            Read([&] { GetRecordBuffer(number, record); });
            // The walk goes by physical number, not in the cursor's order, so that it also meets
            // deleted records. Active ones are left out as unchanged.
            if (GetRecordStatus(record.data()) != RecordStatus::Active) {
                writer.Write(record);
            }
        }
    } else {
        const int total = RecordCount();
        SetToBegin();
        for (int done = 1; GetNextRecord(record) == ReadResult::Ok; progress.Advance(done++, total)) {
            writer.Write(record);
        }
    }
    progress.Finish();
    return writer.Take();
}

void TDOVUDULocalCursor::LoadFromStream(ConstByteSpan stream, StreamMode mode) {
    ProgressMeter progress(*this);
    if (!stream.empty()) {
        TableStreamReader reader(*this, stream, mode);
        const ScopeExit restore([this, was = Mode().suppressRecordIDs] { Mode().suppressRecordIDs = was; });
        // The flag is only ever switched on here, so one that the caller had set stays set in the
        // other modes too.
        Mode().suppressRecordIDs |= mode == StreamMode::CacheFill;
        Refresh();
        // Records are written without refreshing the filter, so the cursor must be refreshed even
        // when a later record fails, as the earlier ones are already in.
        const ScopeFailure refresh([this] { ForceRefresh(); });
        for (StreamLoader loader(*this, reader, mode); reader.BytesLeft() > 0;) {
            loader.LoadRecord();
            // Progress is counted in bytes: with 250 of 1000 left, it reports 750.
            progress.Advance(std::ssize(stream) - static_cast<std::int64_t>(reader.BytesLeft()), std::ssize(stream));
        }
        ForceRefresh();
    }
    progress.Finish();
}

}  // namespace dovudu
