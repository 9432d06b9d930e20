// Appending, modifying and deleting records, and the edits and record locks around them.

#include <algorithm>

#include "engine/cursor/local/write_frame.h"
#include "engine/cursor/local_cursor.h"
#include "engine/cursor/records/record_rules.h"

namespace dovudu {
namespace {

// Handed to triggers and the error handler in place of a record number on an append, since the
// slot is chosen only later, under the write lock.
constexpr std::int32_t kNoRecordYet = -1;

ConstByteSpan BytesOf(const TDOVUDURecord& record) {
    return {record.Data(), record.Size()};
}

// Makes the changes of one write. What a failed write did stays in an exclusive table or a transaction, and the
// table's other cursors must hear of it.
template <typename Changes>
void CountingChangeOnFailure(TDOVUDUTableManager& table, Changes changes) {
    UndoingOnFailure(changes, [&table] {
        // A shared table outside a transaction needs no count here: WriteFrame gives its lock back
        // and the unflushed changes go with it, so other cursors have nothing to learn.
        if (table.Exclusive() || table.InTransaction()) {
            table.EndWrite();
        }
    });
}

}  // namespace

// ---- Locks and edits

void TDOVUDULocalCursor::LockRecord(std::int32_t number) {
    // Takes no lock, and fires no trigger, where the table is held exclusively or marked
    // read-only. UnlockRecord matches this by asking first whether the record is locked, so
    // callers can pair the two without looking at the table's mode.
    if (Table().Exclusive() || Table().MarkedReadOnly()) {
        return;
    }
    Table().LockRecord(number);
    // The trigger runs with the lock already held. If it throws, the lock is given back before the
    // error goes on, so a failed LockRecord leaves none behind.
    UndoingOnFailure([&] { FireLockTrigger(RecordLockTriggerType::Lock, number); }, [&] { UnlockRecord(number); });
}

void TDOVUDULocalCursor::UnlockRecord(std::int32_t number) {
    if (Table().RecordIsLocked(number)) {
        Table().UnlockRecord(number);
        FireLockTrigger(RecordLockTriggerType::Unlock, number);
    }
}

// Runs `work` with the record locked, by this cursor's edit or just for the while.
template <typename Work>
void TDOVUDULocalCursor::WithRecordLock(std::int32_t number, Work work) {
    // A lock that belongs to the open edit is used as it is and outlives this work; CancelRecord
    // releases it. Unlocking it here would end the edit's protection after the first write.
    if (number == lockedRecord_) {
        return work();
    }
    LockRecord(number);
    UndoingOnFailure(work, [&] { UnlockRecord(number); });
    UnlockRecord(number);
}

// Finds the stored record again before an edit or a write and refuses it if it is no longer the
// one that was read: its number lies past the used blocks, it is deleted, its slot now holds
// another record ID, or its hash differs. The hash is compared only on a shared table, where
// another session may have written in between.
Pinned<TDOVUDURecord> TDOVUDULocalCursor::FetchUnchanged(std::int32_t number, const MD5Digest& hash,
                                                         std::int32_t recordId) {
    TDOVUDUDataFile& data = Table().Data();
    Pinned<TDOVUDURecord> slot = number <= data.BlocksUsed() ? data.GetRecord(number) : Pinned<TDOVUDURecord>();
    if (!slot || GetRecordStatus(slot->Data()) == RecordStatus::Deleted || GetRecordID(slot->Data()) != recordId ||
        (!Table().Exclusive() && GetRecordHash(slot->Data()) != hash)) {
        Raise(DOVUDU_KEYORRECDELETED);
    }
    return slot;
}

// Opens an edit on the current record: ends an edit of any other record, takes the lock at once
// under the pessimistic protocol, and reads the record afresh into lastRecord_. Under other
// protocols no lock is held meanwhile, and the hash kept in lastRecord_ lets ModifyRecord detect a
// change made by someone else.
void TDOVUDULocalCursor::BeginEdit(ConstByteSpan record) {
    const std::int32_t number = place_.record;
    const ConstByteSpan asRead = record.empty() ? current_ : record;
    const ReadFrame frame(*this);
    if (editedRecord_ != number) {
        CancelRecord();
    }
    if (Database().Session().Settings().lockProtocol == lpPessimistic) {
        LockRecord(number);
        // Noted only once the lock is held, and before the fetch, so that the failure guard below
        // has a lock to release if the record proves changed or deleted.
        lockedRecord_ = number;
    }
    const ScopeFailure cancel([this] { CancelRecord(); });
    Read([&] {
        LoadRecord(*FetchUnchanged(number, GetRecordHash(asRead.data()), GetRecordID(current_.data())), lastRecord_);
    });
    current_ = lastRecord_;
    keyBuilt_ = false;
    // Set last, so a BeginEdit that fails leaves no edit open.
    editedRecord_ = number;
}

void TDOVUDULocalCursor::CancelRecord() {
    editedRecord_ = 0;
    if (lockedRecord_ != 0) {
        // The field is cleared before the unlock, whose trigger may call back into this cursor or
        // throw; either way a later CancelRecord does not try to release the same lock again.
        UnlockRecord(std::exchange(lockedRecord_, 0));
    }
}

// ---- What all writes share

void TDOVUDULocalCursor::FireTrigger(TriggerType type, std::int32_t number, ByteSpan record, ByteSpan oldRecord) {
    if (!Mode().suppressTriggers) {
        Database().Session().Notify(EngineManager().hooks.onTrigger, type, Database(), *this, number, record.data(),
                                    oldRecord.data());
    }
}

void TDOVUDULocalCursor::FireLockTrigger(RecordLockTriggerType type, std::int32_t number) {
    if (!Mode().suppressTriggers) {
        Database().Session().Notify(EngineManager().hooks.onRecordLockTrigger, type, Database(), *this, number);
    }
}

// Runs one write attempt after another until it succeeds or the error handler stops asking for a
// retry. Each retry repeats the whole attempt, its Before trigger included, so an attempt must set
// up again whatever it consumes. With triggers suppressed nobody is asked, and the first error
// goes to the caller.
template <typename Attempt>
void TDOVUDULocalCursor::WriteWithRetries(WriteErrorType type, std::int32_t number, ByteSpan record, Attempt attempt) {
    // Outside the loop on purpose: a read-only table is refused at once, without consulting the
    // handler.
    CheckNotReadOnly();
    for (;;) {
        try {
            // Frame and blob clean-up both end with the try block, so the error handler below runs
            // after this attempt's copies are freed and, unless an outer read is under way, after
            // the read lock is returned.
            const ReadFrame frame(*this);
            const ScopeExit freeCopies([this] { FreeBlobCopies(lastRecord_); });
            return attempt();
        } catch (const std::exception& error) {
            // The attempt may have moved the position or changed pages before it failed, so the
            // position is found again at the next operation.
            VisibleSetChanged();
            WriteErrorResponse response = WriteErrorResponse::Fail;
            if (!Mode().suppressTriggers) {
                Database().Session().Notify(EngineManager().hooks.onError, type, Database(), *this, number,
                                            record.data(), error, response);
            }
            if (response == WriteErrorResponse::Abort) {
                throw EAbort();
            }
            if (response != WriteErrorResponse::Retry) {
                throw;
            }
        }
    }
}

// Flushes the change and stands on the record. The filters learn of this one record and need not start afresh.
void TDOVUDULocalCursor::FinishWrite(const TDOVUDURecord& slot) {
    // Changes made by others are noticed first, and only then is this write counted and the count
    // recorded as seen. In the other order a foreign change would be taken for our own and missed;
    // without the last step our own write would look foreign and cost the cursor its shortcuts.
    NoticeChanges();
    Table().EndWrite();
    changeCountSeen_ = Table().ChangeCount();

    const std::int32_t number = slot.Number();
    const bool deleted = GetRecordStatus(slot.Data()) == RecordStatus::Deleted;
    LoadRecord(slot, candidate_);
    // The place is not seated, because the write may have shifted index keys, and a step from it
    // must look the key up first.
    TakeCandidate({number}, false);
    // TakeCandidate has just cleared the flag. It is raised while range and filters are consulted,
    // so that if either throws, the position still counts as in doubt.
    outdated_ = true;

    const bool inRange = !deleted && order_.InRange(current_);
    filters_->RecordWritten(number, current_, inRange);
    // Without filters, a record within the range is certainly visible. A deleted one, or one
    // outside the range, or any while filters apply, leaves the position to be checked by
    // Reposition or the next navigation.
    outdated_ = !inRange || filters_->InEffect();
}

MD5Digest TDOVUDULocalCursor::CalcRecordHash(ConstByteSpan record) const {
    return dovudu::CalcRecordHash(PhysicalFields(), record.first(PhysicalRecordSize()),
                                  Table().HasBlobs() || Table().ResultSet());
}

void TDOVUDULocalCursor::FlushBuffers() {
    NoticeChanges();
    Table().FlushBuffers();
    changeCountSeen_ = Table().ChangeCount();
}

// ---- Appending

void TDOVUDULocalCursor::AppendRecord(ByteSpan record, AppendOptions options) {
    CancelRecord();
    WriteWithRetries(WriteErrorType::Insert, kNoRecordYet, record, [&] {
        // A new record has no earlier version, so the triggers get zeros as the old one.
        std::ranges::fill(lastRecord_, 0);
        FireTrigger(TriggerType::BeforeInsert, kNoRecordYet, record, lastRecord_);
        const WriteFrame frame(Table());
        // The number is asked for under the write lock, so that no other session can be given the
        // same slot. This is why the record lock comes inside the write lock here, while
        // ModifyRecord and DeleteRecord, which know their number, take it outside.
        const std::int32_t number = Table().Data().GetNextFreeNumber();
        WithRecordLock(number, [&] {
            StoreNewRecord(record, options);
            FireTrigger(TriggerType::AfterInsert, number, current_, lastRecord_);
        });
    });
    if (options.refreshFilter && outdated_) {
        Reposition();
    }
}

void TDOVUDULocalCursor::StoreNewRecord(ByteSpan record, const AppendOptions& options) {
    TDOVUDUDataFile& data = Table().Data();
    const std::int32_t number = data.GetNextFreeNumber();
    // The work is done on a copy of the physical part. The caller's prefix is filled in only after
    // FinishWrite, so a retry starts from what the caller passed.
    image_.assign(record.begin(), record.begin() + PhysicalRecordSize());
    Byte* const image = image_.data();
    ResolveBlobFields(nullptr, nullptr);
    if (!options.skipAutoInc) {
        SetAutoIncFields(PhysicalFields(), image, data.Header().lastAutoIncId);
    }
    // Comes after the auto-increment values are filled in, so they are checked along with the
    // rest, and before the stamp, whose hash must be of the finished fields.
    CheckRecordValidity(*this, PhysicalFields(), image);
    StampNewRecord(image_, number, options);
    // Where the primary index is the one unique index to look in, its key is refused by the descent that places it,
    // first of all the changes, so that a refusal leaves everything as it was.
    const bool primaryFirst = !options.skipKeyChecks && OnlyPrimaryKeyChecked();
    if (!options.skipKeyChecks && !primaryFirst) {
        CheckForKeyViolation(image_);
    }
    if (primaryFirst) {
        // The key is placed with a number whose slot is not yet taken. That holds only because
        // GetNextFreeRecord, called next under the same write lock, hands out the slot that
        // GetNextFreeNumber named.
        bool added = false;
        CountingChangeOnFailure(Table(), [&] {
            added = Tree(kPrimaryIndexPos).AddNewIndexKey(BuildKey(kPrimaryIndexPos, image, primaryKey_), number);
        });
        if (!added) {
            RaiseKeyViolationError(kPrimaryIndexPos);
        }
    }

    CountingChangeOnFailure(Table(), [&] {
        // A slot that cannot be had (a full table) takes the key placed for it back out.
        const Pinned<TDOVUDURecord> slot =
            !primaryFirst ? data.GetNextFreeRecord()
                          : UndoingOnFailure([&] { return data.GetNextFreeRecord(); },
                                             [&] { Tree(kPrimaryIndexPos).RemoveIndexKey(primaryKey_.data()); });
        CountNewRecord(image);
        // When the primary key went in above, the remaining indexes start one position later;
        // adding it again would meet the record's own key.
        AddIndexKeys(image_, number, primaryFirst ? kPrimaryIndexPos + 1 : kPrimaryIndexPos);
        WriteBlobFields(slot->Data());
        std::ranges::copy(image_, slot->Edit());
        FinishWrite(*slot);
        std::copy_n(current_.begin(), kRecordPrefixSize, record.begin());
        ReturnBlobFields(record);
    });
}

bool TDOVUDULocalCursor::OnlyPrimaryKeyChecked() const {
    // A deferred index counts as unchecked. With a unique primary index and one unique but
    // deferred secondary index the answer is true; once that index is built it is false, and
    // StoreNewRecord checks all keys before its first change.
    const auto checked = [&](int pos) { return layouts_[pos].Unique() && !IndexFile().IsDeferred(pos); };
    if (!checked(kPrimaryIndexPos)) {
        return false;
    }
    for (int pos = kPrimaryIndexPos + 1; pos <= IndexCount(); ++pos) {
        if (checked(pos)) {
            return false;
        }
    }
    return true;
}

void TDOVUDULocalCursor::StampNewRecord(ByteSpan record, std::int32_t number, const AppendOptions& options) const {
    PutRecordStatus(record.data(), CachedUpdates() ? RecordStatus::Cached : RecordStatus::Active);
    if (!options.copyRecordNo) {
        PutRecordNo(record.data(), CachedUpdates() ? 0 : number);
    }
    if (!Mode().suppressRecordIDs) {
        // Only reads the header. CountNewRecord later stores the ID there, so an append refused by
        // the key check uses none up.
        PutRecordID(record.data(), WrapIncInteger(Table().Data().Header().lastRecordId));
    }
    if (options.setRecordHash) {
        PutRecordHash(record.data(), CalcRecordHash(record));
    }
}

void TDOVUDULocalCursor::CountNewRecord(const Byte* record) {
    TDOVUDUDataHeader& header = Table().Data().EditHeader();
    ++header.recordCount;
    const std::int32_t id = GetRecordID(record);
    // With IDs supplied by the caller the header keeps the highest: after 41, a record with ID 7
    // leaves 41, and one with 50 makes it 50. Otherwise the stamped ID is simply the next in line.
    header.lastRecordId = Mode().suppressRecordIDs ? std::max(header.lastRecordId, id) : id;
    if (std::ranges::any_of(PhysicalFields(), IsAutoInc)) {
        header.lastAutoIncId = LastAutoIncAfter(PhysicalFields(), record, header.lastAutoIncId);
        if (!Table().ResultSet()) {
            Database().Session().sessionLastAutoInc = header.lastAutoIncId;
        }
    }
}

void TDOVUDULocalCursor::AppendRecords(ByteSpan records, bool setRecordHash) {
    CheckNotReadOnly();
    const AppendOptions options{.refreshFilter = false, .setRecordHash = setRecordHash, .skipAutoInc = true};
    TDOVUDUTableManager& table = Table();
    const std::size_t size = PhysicalRecordSize();
    // The fast run below needs a table that is empty, exclusive and free of BLOB fields and a text
    // index. Otherwise each record takes the ordinary path, and those stored before a failing one
    // are not taken back here.
    if (!table.Exclusive() || table.Data().BlocksUsed() > 0 || table.HasBlobs() || HasTextIndex()) {
        const ScopeExit restore(
            [this, was = std::exchange(Mode().suppressTriggers, true)] { Mode().suppressTriggers = was; });
        // The buffer must hold whole records: three of 40 bytes make 120, read at 0, 40 and 80.
        for (std::size_t offset = 0; offset < records.size(); offset += size) {
            AppendRecord(records.subspan(offset, size), options);
        }
        return;
    }

    // Clearing the whole table is a correct undo only because it was empty when the run began.
    const ScopeFailure undo([this] { ClearTable(); });
    table.Data().ReserveAppends(records.size() / size);
    for (std::size_t offset = 0; offset < records.size(); offset += size) {
        const ByteSpan record = records.subspan(offset, size);
        table.BeginWrite();
        const Pinned<TDOVUDURecord> slot = table.Data().GetNextFreeRecord();
        // Stamps the caller's buffer itself, as BuildIndex reads the same buffer once all records
        // are in.
        StampNewRecord(record, slot->Number(), options);
        CountNewRecord(record.data());
        std::ranges::copy(record, slot->Edit());
    }
    for (int pos = kPrimaryIndexPos; pos <= IndexCount(); ++pos) {
        BuildIndex(pos, records);
    }
    table.EndWrite();
}

// ---- Modifying

void TDOVUDULocalCursor::ModifyRecord(ByteSpan record, ModifyOptions options) {
    // The cursor may have moved on since the edit began, because its record left the range or the filters.
    if (editedRecord_ != place_.record && GetRecordID(record.data()) != GetRecordID(lastRecord_.data())) {
        // The record handed in is not the one being edited, so that edit ends and the write
        // applies to the record the cursor stands on.
        CancelRecord();
    }
    if (editedRecord_ == 0) {
        lastRecord_ = current_;
    }
    const std::int32_t number = editedRecord_ != 0 ? editedRecord_ : RecordStoodOn();
    WriteWithRetries(WriteErrorType::Update, number, record, [&] {
        if (number == 0) {
            // Raised inside the attempt, so that the error handler hears of it like any other
            // failed update.
            Raise(DOVUDU_NOCURRREC);
        }
        FireTrigger(TriggerType::BeforeUpdate, number, record, lastRecord_);
        WithRecordLock(number, [&] {
            const WriteFrame frame(Table());
            StoreChangedRecord(number, record, options);
            FireTrigger(TriggerType::AfterUpdate, number, current_, lastRecord_);
        });
    });

    if (!options.refreshFilter && !IsPhysicalNavigation()) {
        // The cursor keeps the key the record had before the change, so that a walk goes on from
        // there. If a key goes from 5 to 90, the next step leads to what follows 5, not 90.
        // Marking the key as built stops CurrentKey from replacing it with the new one.
        Bytes oldKey = GetKeyValues(lastRecord_);
        outdated_ = outdated_ || oldKey != CurrentKey();
        currentKey_ = std::move(oldKey);
        keyBuilt_ = true;
    }
    if (options.unlock) {
        CancelRecord();
    } else {
        // The edit stays open, and the stored version becomes its starting point. With the old
        // hash a second ModifyRecord would find its own first change and be refused on a shared
        // table.
        lastRecord_ = current_;
    }
    if (options.refreshFilter && outdated_) {
        Reposition();
    }
}

void TDOVUDULocalCursor::StoreChangedRecord(std::int32_t number, ByteSpan record, const ModifyOptions& options) {
    const Pinned<TDOVUDURecord> slot =
        FetchUnchanged(number, GetRecordHash(lastRecord_.data()), GetRecordID(lastRecord_.data()));
    const Bytes old(slot->Data(), slot->Data() + slot->Size());
    image_.assign(record.begin(), record.begin() + PhysicalRecordSize());
    Byte* const image = image_.data();
    ResolveBlobFields(old.data(), lastRecord_.data());
    CheckRecordValidity(*this, PhysicalFields(), image);

    // A cache keeps the record number and the hash that the real table's record had.
    std::copy_n(old.begin(), kRecordPrefixSize, image);
    if (Mode().suppressRecordIDs) {
        PutRecordID(image, GetRecordID(record.data()));
    }
    if (CachedUpdates()) {
        PutRecordStatus(image, RecordStatus::Cached);
    } else {
        // The new hash is what makes FetchUnchanged refuse a session that still holds the earlier
        // version.
        PutRecordHash(image, CalcRecordHash(image_));
    }
    if (!options.skipKeyChecks) {
        CheckForKeyViolation(image_, old);
    }

    CountingChangeOnFailure(Table(), [&] {
        UpdateIndexKeys(image_, old, number);
        WriteBlobFields(old.data());
        std::ranges::copy(image_, slot->Edit());
        TDOVUDUDataHeader& header = Table().Data().EditHeader();
        if (Mode().suppressRecordIDs) {
            header.lastRecordId = std::max(header.lastRecordId, GetRecordID(image));
        }
        FinishWrite(*slot);
        // Gives the caller the prefix as stored, with its new hash, so the same buffer can serve
        // for a further change or a delete.
        std::copy_n(current_.begin(), kRecordPrefixSize, record.begin());
        ReturnBlobFields(record);
    });
}

// ---- Deleting

void TDOVUDULocalCursor::DeleteRecord(ByteSpan record, bool refreshFilter) {
    const std::int32_t number = RecordStoodOn();
    if (editedRecord_ != number) {
        CancelRecord();
    }
    lastRecord_ = current_;
    // A record passed in supplies the hash to compare, so the delete is refused if the table has
    // moved on from the version the caller saw; an empty one means the cursor's own copy.
    const ByteSpan asRead = record.empty() ? lastRecord_ : record;
    WriteWithRetries(WriteErrorType::Delete, number, asRead, [&] {
        if (number == 0) {
            Raise(DOVUDU_NOCURRREC);
        }
        FireTrigger(TriggerType::BeforeDelete, number, current_, lastRecord_);
        WithRecordLock(number, [&] {
            const WriteFrame frame(Table());
            const auto slot = FetchUnchanged(number, GetRecordHash(asRead.data()), GetRecordID(lastRecord_.data()));
            CountingChangeOnFailure(Table(), [&] {
                // Keys go first, while the slot still holds the values they are built from;
                // FreeRecord then empties its BLOB fields and gives up the slot.
                RemoveIndexKeys(BytesOf(*slot), number, false);
                FreeRecord(*slot);
                FinishWrite(*slot);
                Bytes nothing(RecordSize());
                FireTrigger(TriggerType::AfterDelete, number, nothing, lastRecord_);
            });
        });
    });
    CancelRecord();
    // Without refreshFilter the cursor stays where the record was, marked outdated by FinishWrite,
    // and the next navigation finds a visible record.
    if (refreshFilter && !Navigate([this] { return RepositionCurrentRecord(); })) {
        eof_ = true;
    }
}

void TDOVUDULocalCursor::RemoveDuplicateRecord(std::int32_t number) {
    Table().BeginWrite();
    const Pinned<TDOVUDURecord> slot = Table().Data().GetRecord(number);
    // Passing true lets the removal go on where an index never received this record's key.
    RemoveIndexKeys(BytesOf(*slot), number, true);
    FreeRecord(*slot);
    Table().EndWrite();
}

void TDOVUDULocalCursor::FreeRecord(TDOVUDURecord& slot) {
    TDOVUDUDataFile& data = Table().Data();
    EmptyBlobFields(slot);
    --data.EditHeader().recordCount;
    // A cache must remember what was deleted, so it never uses a slot again.
    if (CachedUpdates()) {
        PutRecordStatus(slot.Edit(), RecordStatus::Deleted);
    } else {
        data.SetNextFreeRecord(slot);
    }
}

}  // namespace dovudu
