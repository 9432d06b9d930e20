// Opening and closing, and the viewers and details of a dataset.

#include "platform/dataset/dataset.h"

#include <QDebug>
#include <algorithm>

namespace platform {

FieldNames::FieldNames(const QString& separated) {
    for (const QString& name : separated.split(';', Qt::SkipEmptyParts))
        append(name.trimmed());
}

FieldNames::FieldNames(std::initializer_list<AnyColumn> columns) {
    for (const AnyColumn& column : columns)
        append(column.Name());
}

// Any news from the master leads to FollowMaster, which compares keys first, so repeated calls
// cost little. OnLeaveRow settles this detail's pending row while the master still stands on the
// old one.
Dataset::Dataset() {
    master_.OnStateChange += [this] { FollowMaster(); };
    master_.OnDataChange += [this](Field*) { FollowMaster(); };
    master_.OnLeaveRow += [this] {
        // A detail's own post may edit its master, to keep a total.
        if (Active() && !posting_)
            CheckBrowseMode();
    };
}

Dataset::~Dataset() {
    assert(!Active() && "the derived destructor calls Shutdown");
    // Cleared so that a source that outlives the dataset does not reach for sources_ in its own
    // destructor.
    for (DataSource* source : sources_)
        source->dataset_ = nullptr;
}

void Dataset::Open() {
    if (Active())
        return;
    BeforeOpen();
    try {
        BindFields(OpenCursor());
        current_ = NewRow();
        spare_ = NewRow();
        old_ = NewRow();
        // The state is set before the master key is read and the cursor prepared, so both run on
        // an active dataset. A throw from any step ends in Release, which undoes whatever had been
        // reached.
        state_ = DatasetState::Browse;
        masterKey_ = ReadMasterKey();
        PrepareCursor();
        SeekEnd(Step::Prior);
        SetHasRow(StepCurrent(Step::Next));
        bof_ = true;
    } catch (...) {
        Release();
        throw;
    }
    NotifyStateChange();
    NotifyDataChange();
    // Outside the try block: a handler that throws from here on leaves the dataset open.
    AfterOpen();
    AfterScroll();
}

void Dataset::Close() {
    if (!Active())
        return;
    BeforeClose();
    Cancel();
    // The viewers hear of it at once, even if disabled, since they must drop their rows before the cursor goes.
    state_ = DatasetState::Inactive;
    SetHasRow(false);
    try {
        Broadcast([](DataSource& source) {
            source.OnStateChange();
            source.OnDataChange(nullptr);
        });
    } catch (...) {
        Release();
        throw;
    }
    Release();
    OnStateChange();
    AfterClose();
}

void Dataset::Shutdown() noexcept {
    if (!Active())
        return;
    // The cancel and the release are caught apart, so that a failed cancel still lets the cursor
    // close. CancelRow is called directly because Cancel would send events.
    try {
        if (Editing()) {
            SeatCursor();
            CancelRow(*activeRow_);
        }
    } catch (const std::exception& error) {
        qWarning() << "Could not cancel the edit of a dataset that is going:" << error.what();
    }
    try {
        Release();
    } catch (const std::exception& error) {
        qWarning() << "Could not close a dataset that is going:" << error.what();
    }
}

void Dataset::Release() {
    ++revision_;
    state_ = DatasetState::Inactive;
    modified_ = false;
    SetHasRow(false);
    // Forgets the seat before the rows are freed, since seatedOn_ may point to one of them. The
    // rows in turn go before CloseCursor, which counts on that.
    CursorMoved();
    for (RowPtr* row : {&current_, &spare_, &inserted_, &old_})
        row->reset();
    for (Field* field : openFields_)
        field->bound_ = false;
    openFields_.clear();
    CloseCursor();
}

void Dataset::CheckActive() const {
    if (!Active())
        throw DatasetError("Cannot perform this operation on a closed dataset");
}

void Dataset::CheckInactive() const {
    if (Active())
        throw DatasetError("Cannot perform this operation on an open dataset");
}

// A handler may attach and detach sources.
void Dataset::Broadcast(const std::function<void(DataSource&)>& send) {
    // Walks a copy, since a handler may change sources_. With A, B and C attached, if A's handler
    // detaches B, the search below skips B and C comes next. A source attached meanwhile is not in
    // the copy and gets no call in this round.
    for (DataSource* source : std::vector(sources_)) {
        if (std::ranges::find(sources_, source) != sources_.end())
            send(*source);
    }
}

void Dataset::NotifyStateChange() {
    stateHeldBack_ = ControlsAreDisabled();
    if (stateHeldBack_)
        return;
    Broadcast([](DataSource& source) { source.OnStateChange(); });
    OnStateChange();
}

void Dataset::NotifyDataChange(Field* field) {
    // Only the fact of a change is kept, not the field: three fields written while disabled end in
    // one OnDataChange with null. A call that gets through clears the flag.
    dataHeldBack_ = ControlsAreDisabled();
    if (dataHeldBack_)
        return;
    if (!sources_.empty())
        Broadcast([field](DataSource& source) { source.OnDataChange(field); });
    OnDataChange(field);
}

void Dataset::EnableControls() {
    // A surplus call at zero is ignored. After two DisableControls, the first call takes 2 to 1
    // and returns, and the second reaches 0 and sends what was held back.
    if (disabled_ == 0 || --disabled_ > 0)
        return;
    if (stateHeldBack_)
        NotifyStateChange();
    if (dataHeldBack_)
        NotifyDataChange();
}

void Dataset::SetAutoEdit(bool autoEdit) {
    if (std::exchange(autoEdit_, autoEdit) != autoEdit)
        NotifyStateChange();
}

void Dataset::FocusControl(Field& field) {
    bool taken = false;
    Broadcast([&](DataSource& source) {
        if (!taken)
            source.OnFocusControl(field, taken);
    });
}

void Dataset::SetMaster(Dataset* master, FieldNames masterFields) {
    // Starts at the new master itself, so linking a dataset to itself is caught too, and throws
    // before anything has changed.
    for (const Dataset* above = master; above; above = above->MasterSource()) {
        if (above == this)
            throw DatasetError("Circular data links are not allowed");
    }
    // Set before the link, because SetDataset sends events that run FollowMaster, which reads
    // these names.
    masterFields_ = std::move(masterFields);
    master_.SetDataset(master);
    // Needed when the master stays the same and only the fields differ: SetDataset then returns
    // without an event.
    FollowMaster();
}

std::optional<Values> Dataset::ReadMasterKey() const {
    // No open master gives no key at all, which differs from the empty list of values that an open
    // master without masterFields_ gives.
    if (!master_.Active())
        return std::nullopt;
    Values key;
    for (const Field* field : master_.Get()->FieldsByName(masterFields_))
        key.push_back(field->AsValue());
    return key;
}

// A post that is under way calls this again when it is done.
void Dataset::FollowMaster() {
    if (!Active() || posting_)
        return;
    std::optional<Values> key = ReadMasterKey();
    // A master that moves to a row with the same key, or changes some other field, does not
    // disturb this dataset.
    if (key == masterKey_)
        return;
    // The pending row is settled under the old key. If that throws, masterKey_ is unchanged, so
    // the next event from the master tries again.
    CheckBrowseMode();
    masterKey_ = std::move(key);
    CursorMoved();
    MasterChanged();
}

}  // namespace platform
