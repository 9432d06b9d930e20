// The position of a local cursor: moving, record numbers and bookmarks.

#include <algorithm>

#include "engine/cursor/local_cursor.h"
#include "engine/cursor/records/field_access.h"
#include "engine/cursor/records/record_rules.h"

namespace dovudu {
namespace {

// Keeps the cursor on one record while the table, the filters or the range change around it. A
// move gets a place from order_, MoveTo loads its record into candidate_ and tests it, and only an
// accepted candidate becomes current. The flags bof_ and eof_ mark a position beyond an end while
// place_ still holds the record next to it; both together mean that there is no record. A change
// to what is visible sets outdated_ and gives up the leaf entry, after which the position is found
// again by the current record's key.
constexpr ReadDirection kForward = ReadDirection::Forward;
constexpr ReadDirection kBackward = ReadDirection::Backward;
// Also the most scattered records that are read under one read lock.
constexpr int kMostStepsCounted = 64;

ReadDirection Opposite(ReadDirection direction) {
    return direction == kForward ? kBackward : kForward;
}

}  // namespace

// ---- Keeping up with changes

void TDOVUDULocalCursor::ReadLockTable() {
    Table().ReadLockTable();
    // A callback's answers can change without any change to the table.
    if (filters_->HasCallbackFilters()) {
        filters_->Invalidate();
        VisibleSetChanged();
    }
}

// Compares the table's change count with the one last seen, so the filters' results are given up
// only when something has changed.
void TDOVUDULocalCursor::NoticeChanges() {
    if (changeCountSeen_ != Table().ChangeCount()) {
        changeCountSeen_ = Table().ChangeCount();
        filters_->Invalidate();
        VisibleSetChanged();
    }
}

void TDOVUDULocalCursor::Synchronize() {
    NoticeChanges();
    // A call that arrives while the filters are being updated skips the update instead of starting
    // a second one inside it. The flag is cleared even if Update throws.
    if (filters_->InEffect() && !filtersUpdating_) {
        filtersUpdating_ = true;
        const ScopeExit done([this] { filtersUpdating_ = false; });
        filters_->Update(RangeInEffect() ? std::optional(order_.Range()) : std::nullopt);
    }
}

void TDOVUDULocalCursor::VisibleSetChanged() {
    // Only the leaf entry is dropped. The record number and current_ stay, because CurrentKey may
    // still have to build from them the key to search for.
    place_.entry = {};
    seated_ = false;
    outdated_ = true;
}

void TDOVUDULocalCursor::Refresh() {
    Read([this] {
        ReadLockTable();
        Reposition();
    });
}

// Unlike Refresh, gives up the filters' results even if the table's change count has not moved.
void TDOVUDULocalCursor::ForceRefresh() {
    Filters().Invalidate();
    VisibleSetChanged();
    Refresh();
}

// ---- The steps that all moves are made of

void TDOVUDULocalCursor::ResetIndexPosition() {
    place_ = {};
    std::ranges::fill(current_, 0);
    keyBuilt_ = seated_ = outdated_ = false;
    // With both flags set, the next step in either direction seeks from its starting end again,
    // and so finds records that have appeared since.
    bof_ = eof_ = true;
}

// Builds the key on first use and keeps it until keyBuilt_ is cleared, so whatever changes the
// record or the index must clear that flag. In physical navigation the key is the record number in
// little-endian order.
const Bytes& TDOVUDULocalCursor::CurrentKey() {
    if (!keyBuilt_) {
        currentKey_.resize(BookmarkSize());
        if (IsPhysicalNavigation()) {
            WriteLE<std::int32_t>(currentKey_.data(), place_.record);
        } else {
            Keys().BuildKey(current_.data(), currentKey_.data());
        }
        keyBuilt_ = true;
    }
    return currentKey_;
}

void TDOVUDULocalCursor::LoadRecord(const TDOVUDURecord& stored, ByteSpan record) {
    // The buffer must hold at least the stored size, as nothing here checks it. A deleted record
    // is copied too, so that the caller can read its status.
    std::memcpy(record.data(), stored.Data(), stored.Size());
    if (GetRecordStatus(stored.Data()) == RecordStatus::Deleted) {
        return;
    }
    // In a cache, that slot names the record of the real table.
    if (!CachedUpdates()) {
        PutRecordNo(record.data(), stored.Number());
    }
    // A buffer with room for the stored fields only gets no calculated ones.
    if (HasExpressionFields() && std::ssize(record) >= RecordSize()) {
        CalculateExpressionFields(record);
    }
}

void TDOVUDULocalCursor::GetRecordBuffer(std::int32_t number, ByteSpan record, ReadAhead readAhead) {
    LoadRecord(*Table().Data().GetRecord(number, readAhead), record);
}

// Reads the record into candidate_, and tells whether it really is visible.
bool TDOVUDULocalCursor::LoadVisible(const Place& place, ReadDirection direction) {
    TDOVUDUTableManager& table = Table();
    const std::uint64_t changeCount = table.ChangeCount();
    Pinned<TDOVUDURecord> stored = table.Data().FindRecord(place.record);
    if (!stored) {
        stored = order_.ReadWithFollowers(place, direction, ReadAheadRecords(), stepsInARow_);
    }
    LoadRecord(*stored, candidate_);
    if (GetRecordStatus(candidate_.data()) == RecordStatus::Deleted) {
        return false;
    }
    // Callback filters are given the content just read before Passes is asked about the record.
    if (filters_->InEffect() && filters_->HasCallbackFilters()) {
        filters_->RecordWritten(place.record, candidate_, true);
    }
    if (table.ChangeCount() != changeCount) {
        throw TableChanged{};  // Reading a BLOB value for an expression came upon it.
    }
    return order_.Passes(place.record);
}

// Makes current the first record, from `place` on, that is visible and that the judge takes. Else nothing changes.
const TDOVUDULocalCursor::Judge TDOVUDULocalCursor::kTakeAny;

// The place is used up, and `firstAhead` governs reading ahead for the first record only; once
// that one is passed over, reads follow `direction`. A judge that gives up ends the search with
// the old position intact.
bool TDOVUDULocalCursor::MoveTo(Place&& place, ReadDirection direction, const Judge& judge,
                                std::optional<ReadDirection> firstAhead) {
    for (ReadDirection ahead = firstAhead.value_or(direction); place;
         order_.Step(place, direction), ahead = direction) {
        if (!LoadVisible(place, ahead)) {
            continue;
        }
        const Verdict verdict = judge ? Consult(judge) : Verdict::Take;
        if (verdict == Verdict::GiveUp) {
            break;
        }
        if (verdict == Verdict::Take) {
            TakeCandidate(std::move(place), true);
            return true;
        }
    }
    return false;
}

TDOVUDULocalCursor::Verdict TDOVUDULocalCursor::Consult(const Judge& judge) {
    const std::uint64_t changeCount = Table().ChangeCount();
    const Verdict verdict = judge(candidate_);
    // If the table changed while the judge ran, its verdict may rest on an outdated record, so the
    // move is abandoned.
    if (Table().ChangeCount() != changeCount) {
        throw TableChanged{};
    }
    return verdict;
}

// To the first record at or after the prefix, and true; else to the last record.
bool TDOVUDULocalCursor::MoveNear(ConstByteSpan prefix, std::optional<ReadDirection> firstAhead) {
    if (MoveTo(order_.Seek({prefix}, kForward), kForward, kTakeAny, firstAhead)) {
        return true;
    }
    if (!MoveTo(order_.Seek({}, kBackward), kBackward)) {
        ResetIndexPosition();
    }
    return false;
}

// Past the last record when `end` is forward, else before the first.
void TDOVUDULocalCursor::MoveToEnd(ReadDirection end) {
    // Walks inward from the end, so going past the last record first makes that record current and
    // then sets eof_. Stepping back later needs no read.
    if (MoveTo(order_.Seek({}, Opposite(end)), Opposite(end))) {
        (end == kForward ? eof_ : bof_) = true;
    } else {
        ResetIndexPosition();
    }
}

// False when no visible record is left at or after the position.
bool TDOVUDULocalCursor::RepositionCurrentRecord() {
    if (!outdated_) {
        return true;
    }
    if (bof_ || eof_) {
        MoveToEnd(bof_ ? kBackward : kForward);
        // Before the first record this is true, unless MoveToEnd found nothing and set both flags.
        return !eof_;
    }
    // If the current record is gone, the next visible one in order takes its place, or else the
    // last.
    return MoveNear(CurrentKey());
}

void TDOVUDULocalCursor::Reposition() {
    Navigate([this] { RepositionCurrentRecord(); });
}

ReadResult TDOVUDULocalCursor::CopyCurrentRecord(ByteSpan record) const {
    // An empty span copies nothing and still gets the result, which is what SkipRecords relies on.
    const std::size_t size = std::min(record.size(), current_.size());
    if (bof_ || eof_) {
        std::fill_n(record.begin(), size, 0);
        return !eof_ ? ReadResult::Bof : !bof_ ? ReadResult::Eof : ReadResult::NoRecord;
    }
    std::copy_n(current_.begin(), size, record.begin());
    return ReadResult::Ok;
}

// ---- Moving

void TDOVUDULocalCursor::SetToEdge(ReadDirection end) {
    Navigate([&] {
        // Nothing is read when the cursor is already at that end and still up to date.
        if (outdated_ || !(end == kForward ? eof_ : bof_)) {
            MoveToEnd(end);
        }
    });
}

void TDOVUDULocalCursor::SetToBegin() {
    SetToEdge(kBackward);
}

void TDOVUDULocalCursor::SetToEnd() {
    SetToEdge(kForward);
}

bool TDOVUDULocalCursor::StepRecord(ReadDirection direction) {
    bool& atStart = direction == kForward ? bof_ : eof_;
    bool& atEnd = direction == kForward ? eof_ : bof_;
    // The first record in this direction is already loaded, so clearing the flag is the whole
    // move. After a failed step forward from the last of three records, for example,
    // GetPriorRecord gives the third record, not the second.
    if (atStart && !atEnd && !outdated_) {
        atStart = false;
        return true;
    }
    const int steps = seated_ && !atStart ? stepsInARow_ : 0;
    // A copy is stepped, so a move that finds nothing leaves place_ as it was.
    Place next = place_;
    if (atStart) {
        next = order_.Seek({}, direction);
    } else if (seated_) {
        order_.Step(next, direction);
    } else {
        // Without a leaf entry to step from, the search starts just beyond the current key, which
        // also works if that key has been deleted.
        next = order_.Seek({CurrentKey(), false}, direction);
    }
    if (MoveTo(std::move(next), direction)) {
        stepsInARow_ = std::min(steps + 1, kMostStepsCounted);
        return true;
    }
    // The record held may itself be gone, so the end is looked up again rather than just flagged.
    if (outdated_) {
        MoveToEnd(direction);
    }
    atEnd = true;
    return false;
}

ReadResult TDOVUDULocalCursor::GetNextRecord(ByteSpan record) {
    const bool moved = Navigate([this] { return StepRecord(kForward); });
    CopyCurrentRecord(record);
    return moved ? ReadResult::Ok : ReadResult::Eof;
}

ReadResult TDOVUDULocalCursor::GetPriorRecord(ByteSpan record) {
    const bool moved = Navigate([this] { return StepRecord(kBackward); });
    CopyCurrentRecord(record);
    return moved ? ReadResult::Ok : ReadResult::Bof;
}

// A negative count moves back, and zero succeeds without moving. False means that an end was
// reached first.
bool TDOVUDULocalCursor::SkipRecords(int count) {
    bool moved = true;
    for (; moved && count != 0; count += count > 0 ? -1 : 1) {
        moved = (count > 0 ? GetNextRecord({}) : GetPriorRecord({})) == ReadResult::Ok;
    }
    return moved;
}

ReadResult TDOVUDULocalCursor::GetCurrentRecord(ByteSpan record, bool lock) {
    if (lock && place_ && !bof_ && !eof_) {
        BeginEdit(record);
    } else {
        Reposition();
    }
    return CopyCurrentRecord(record);
}

ReadResult TDOVUDULocalCursor::CloneCurrentRecord(ByteSpan record) {
    Reposition();
    if (!place_) {
        return ReadResult::NoRecord;
    }
    // An empty buffer only asks whether there is a record to clone.
    if (record.empty()) {
        return ReadResult::Ok;
    }
    // Fields skipped below, such as autoincrement ones, stay zero in the clone.
    std::ranges::fill(record.first(RecordSize()), 0);
    for (const TDOVUDUFieldDefinition& field : Fields()) {
        if (IsPseudoField(field) || IsAutoInc(field) || !HasValue(field, current_.data())) {
            continue;
        }
        if (field.IsBlob()) {
            PutBlobValue(field, record, GetBlobValue(field, current_));
        } else {
            // A field takes one byte more than its data: with a data size of 4, five bytes are
            // copied.
            std::copy_n(&current_[field.offset], 1 + field.dataSize, &record[field.offset]);
        }
    }
    return ReadResult::Ok;
}

// Goes by physical number and asks neither the filters nor the record's status. A number out of
// range leaves no record and marks the position outdated, so the next repositioning goes before
// the first record.
void TDOVUDULocalCursor::SetCurrentRecord(std::int32_t number) {
    Read([&] {
        NoticeChanges();
        if (number < 1 || number > Table().Data().BlocksUsed()) {
            ResetIndexPosition();
            outdated_ = true;
        } else {
            GetRecordBuffer(number, candidate_);
            TakeCandidate({number}, false);
        }
    });
}

void TDOVUDULocalCursor::SetIndexPos(int indexPos) {
    if (indexPos == IndexPos()) {
        return;
    }
    if (indexPos != kPhysicalIndexPos && (indexPos < 0 || indexPos > IndexCount())) {
        Raise(DOVUDU_INVALIDINDEXNAME, {.indexName = std::to_string(indexPos)});
    }
    // The range's bounds are keys of the old index. The current record is kept, and its key is
    // built again for the new index when next needed.
    order_.CancelRange();
    InternalSetIndexPos(indexPos);
    keyBuilt_ = false;
    RefreshRangeAndFilters();
}

// ---- Counts and record numbers

int TDOVUDULocalCursor::RecordCount() {
    return Navigate([this] {
        if (filters_->InEffect()) {
            return filters_->Count();
        }
        return RangeInEffect() ? Tree(IndexPos()).Count(order_.Range()) : TotalRecordCount();
    });
}

int TDOVUDULocalCursor::TotalRecordCount() {
    return Read([this] { return Table().Data().Header().recordCount; });
}

// Under filters, numbers count from the start of the index.
int TDOVUDULocalCursor::KeysBeforeFirstNumber() const {
    return RangeInEffect() && !filters_->InEffect() ? Tree(IndexPos()).CountBelow(order_.Range().low) : 0;
}

int TDOVUDULocalCursor::RecordNumber() {
    return Navigate([this] {
        RepositionCurrentRecord();
        if (!place_ || IsPhysicalNavigation()) {
            return 0;
        }
        // If 100 keys lie below the range and 104 below the current key, the number is 104 - 100 +
        // 1 = 5.
        return Tree(IndexPos()).CountBelow({CurrentKey()}) - KeysBeforeFirstNumber() + 1;
    });
}

bool TDOVUDULocalCursor::SetToRecordNumber(int number) {
    if (number < 1 || IsPhysicalNavigation()) {
        SetToBegin();
        // From before the first record, the first step lands on record 1, so `number` steps are
        // right.
        return number >= 1 && SkipRecords(number);
    }
    return Navigate([&] {
        // Summed in 64 bits, so a huge number cannot overflow; the comparison with the record
        // count then makes the cast to int fit.
        const std::int64_t keysBefore = std::int64_t{KeysBeforeFirstNumber()} + number - 1;
        const LeafEntry wanted =
            keysBefore < TotalRecordCount() ? Tree(IndexPos()).SeekNumber(static_cast<int>(keysBefore)) : LeafEntry{};
        if (!wanted || !MoveTo(order_.Seek({ConstByteSpan(wanted.Key(), Keys().KeySize())}, kForward), kForward)) {
            MoveToEnd(kForward);
            return false;
        }
        // The seek goes on to the next visible record if the wanted one is hidden. The cursor then
        // stays there, but the answer is false.
        return place_.record == wanted.RecordNumber();
    });
}

// ---- Bookmarks

// Asked for at every row that a dataset reads: the key goes straight into the bookmark, unless it is built already.
void TDOVUDULocalCursor::GetBookmark(ByteSpan bookmark) {
    // Without a record the bookmark is all zeros. The span must have room for BookmarkSize()
    // bytes.
    if (!place_) {
        std::ranges::fill(bookmark.first(BookmarkSize()), 0);
    } else if (keyBuilt_) {
        std::ranges::copy(currentKey_, bookmark.begin());
    } else if (IsPhysicalNavigation()) {
        WriteLE<std::int32_t>(bookmark.first(sizeof(std::int32_t)).data(), place_.record);
    } else {
        Keys().BuildKey(current_.data(), bookmark.first(BookmarkSize()).data());
    }
}

bool TDOVUDULocalCursor::SetToBookmark(ConstByteSpan bookmark, bool near) {
    // A bookmark of another index can only be a place to start from.
    const bool whole = std::ssize(bookmark) >= BookmarkSize();
    // A bookmark that is too short becomes an empty prefix, so the search starts at the first
    // record and succeeds only if `near` is set.
    bookmark = bookmark.first(whole ? BookmarkSize() : 0);
    return Navigate([&] {
        if (place_ && !outdated_ && std::ranges::equal(bookmark, CurrentKey())) {
            bof_ = eof_ = false;
            return true;
        }
        const auto ahead = BookmarkReadsAlone() ? std::optional(ReadDirection::None) : std::nullopt;
        return (MoveNear(bookmark, ahead) && whole && CompareBookmarks(CurrentKey(), bookmark) == 0) || near;
    });
}

void TDOVUDULocalCursor::SetToCursor(TDOVUDUCursor& source) {
    const auto* other = dynamic_cast<const TDOVUDULocalCursor*>(&source);
    if (other == nullptr || !other->place_ || other->PhysicalRecordSize() != PhysicalRecordSize()) {
        Raise(DOVUDU_RECNOTFOUND);
    }
    // The key is taken from the other cursor's record but laid out for this cursor's index, so the
    // two may be ordered differently.
    Bytes key = GetKeyValues(other->current_);
    if (IsPhysicalNavigation()) {
        key.resize(BookmarkSize());
        WriteLE<std::int32_t>(key.data(), other->place_.record);
    }
    const std::int32_t recordId = GetRecordID(other->current_.data());
    // Only the first visible record from that key on is judged. If it has another ID the search
    // gives up, the position stays and the error is raised.
    const Judge same = [&](ConstByteSpan record) {
        return GetRecordID(record.data()) == recordId ? Verdict::Take : Verdict::GiveUp;
    };
    if (!Navigate([&] { return MoveTo(order_.Seek({key}, kForward), kForward, same); })) {
        Raise(DOVUDU_RECNOTFOUND);
    }
}

}  // namespace dovudu
