// Edit, insert, post, cancel and delete.

#include <QScopedValueRollback>

#include "platform/dataset/dataset.h"
#include "platform/dataset/guards.h"

namespace platform {
namespace {

// Runs a cursor operation, and lets `onError` answer its failure.
template <typename Operation>
void Attempt(const Event<const std::exception&, ErrorAction&>& onError, const Operation& operation) {
    // Only Retry comes round again. Abort passes through without asking the handler, and Fail
    // throws the original error on.
    for (;;) {
        try {
            operation();
            return;
        } catch (const Abort&) {
            throw;
        } catch (const std::exception& error) {
            ErrorAction action = ErrorAction::Fail;
            onError(error, action);
            if (action == ErrorAction::Fail)
                throw;
            if (action == ErrorAction::Abort)
                throw Abort();
        }
    }
}

template <typename Write>
void Within(const Dataset::WriteScope& scope, const Write& write) {
    if (scope)
        scope(write);
    else
        write();
}

}  // namespace

void Dataset::CheckCanModify() const {
    if (!CanModify())
        throw DatasetError("Cannot modify a read-only dataset");
}

void Dataset::UpdateRecord() {
    if (Editing() && !sources_.empty())
        Broadcast([](DataSource& source) { source.OnUpdateData(); });
}

void Dataset::CheckBrowseMode() {
    CheckActive();
    if (view_ || posting_)
        throw std::logic_error("A dataset cannot leave its row while it is posting or showing another row");
    // The order matters: typed values come in first, then the details settle, and only then does
    // modified_ decide. A handler may have posted this row itself, which the Browse test below
    // catches.
    UpdateRecord();
    if (!sources_.empty())
        Broadcast([](DataSource& source) { source.OnLeaveRow(); });
    if (state_ == DatasetState::Browse)
        return;
    // An edit in which nothing was written ends in Cancel, so nothing is sent to the table. A key
    // edit goes to Post even when untouched.
    if (modified_ || state_ == DatasetState::SetKey)
        Post();
    else
        Cancel();
}

void Dataset::Edit() {
    if (Editing())
        return;
    CheckBrowseMode();
    if (!hasRow_)
        return Insert();
    CheckCanModify();
    BeforeEdit();
    // Seating and locking are retried together. Until both succeed the state stays Browse, so a
    // refused lock leaves no half-begun edit.
    Attempt(OnEditError, [this] {
        SeatCursor();
        LockRow(*current_);
    });
    current_->ForgetDerived();
    // Copied after the lock has read the row again, so old_ holds the values as locked and not
    // those shown before.
    CopyRow(*current_, *old_);
    old_->ForgetDerived();
    state_ = DatasetState::Edit;
    modified_ = false;
    NotifyStateChange();
    NotifyDataChange();
    AfterEdit();
}

void Dataset::BeginInsert(bool atEnd) {
    CheckBrowseMode();
    CheckCanModify();
    BeforeInsert();
    BeforeScroll();
    RenewRow(inserted_);
    // The fresh row is still all null here, so during an insert the old values read as null.
    CopyRow(*inserted_, *old_);
    old_->ForgetDerived();
    InitRow(*inserted_, hasRow_ ? current_.get() : nullptr);
    activeRow_ = inserted_.get();
    appending_ = atEnd;
    eof_ = atEnd || !hasRow_;
    state_ = DatasetState::Insert;
    try {
        FillNewRow();
    } catch (...) {
        // CancelRow comes before ReturnToBrowse because it relies on the state still saying
        // Insert.
        CancelRow(*inserted_);
        SeatCursor();
        ReturnToBrowse();
        throw;
    }
    // Defaults, the master's key and what OnNewRecord sets do not count as changes, so leaving an
    // untouched new row cancels it.
    modified_ = false;
    NotifyStateChange();
    NotifyDataChange();
    AfterInsert();
    AfterScroll();
}

void Dataset::FillNewRow() {
    const ControlsDisabled still(*this);
    if (masterKey_) {
        const std::vector<Field*> fields = DetailFields();
        // Pairs fields and key values by position, up to the shorter list. OnNewRecord follows, so
        // its handler sees the master's key and may replace it.
        for (std::size_t i = 0; i < std::min(fields.size(), masterKey_->size()); ++i)
            fields[i]->SetValue((*masterKey_)[i]);
    }
    OnNewRecord();
}

void Dataset::AppendRecord(const Values& values) {
    AppendRow(*this, [&] {
        if (values.size() > openFields_.size())
            throw DatasetError("Field index out of range");
        // Values go by position: 5, null, 7 sets the first and third fields and leaves the second
        // at its default. Too long a list throws before any field is set.
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!values[i].IsNull())
                openFields_[i]->SetValue(values[i]);
        }
    });
}

void Dataset::CheckRequiredFields() {
    for (Field* field : openFields_) {
        // Stops at the first empty field. One that cannot be modified is passed over.
        if (field->Required() && field->CanModify() && field->IsNull()) {
            field->FocusControl();
            throw DatasetError(QString("Field '%1' must have a value").arg(field->DisplayLabel()));
        }
    }
}

void Dataset::WritePendingRow() {
    if (Inserting()) {
        CursorMoved();
        InsertRow(*inserted_);
    } else {
        SeatCursor();
        // The seat is forgotten before the write, not after, so that a write that throws cannot
        // leave seatedOn_ claiming a place the cursor may have left.
        CursorMoved();
        UpdateRow(*current_);
    }
}

void Dataset::Post() {
    if (state_ == DatasetState::SetKey)
        return EndKeyEdit(true);
    if (!Editing())
        throw DatasetError("Dataset is not in edit or insert mode");
    if (posting_)
        throw std::logic_error("A dataset cannot post while it is posting");
    UpdateRecord();
    if (!sources_.empty())
        Broadcast([](DataSource& source) { source.OnLeaveRow(); });
    if (!Editing())  // a detail's handler has posted this row
        return;
    {
        // Reset on return and on a throw alike. The block ends before FollowMaster is called
        // below, which would otherwise turn back at once.
        const QScopedValueRollback posting(posting_, true);
        BeforePost();
        if (!Editing())  // the handler has cancelled it
            return;
        CheckRequiredFields();
        // AroundPost lies inside the attempt, so a Retry runs the whole scope again and not just
        // the write.
        Attempt(OnPostError, [this] { Within(AroundPost, [this] { WritePendingRow(); }); });
    }
    ReturnToBrowse();
    // Catches up with a change of the master's key that was ignored while posting_ was set.
    if (master_.Get() && !master_.Get()->ControlsAreDisabled())
        FollowMaster();
    AfterPost();
}

void Dataset::Cancel() {
    if (state_ == DatasetState::SetKey)
        return EndKeyEdit(false);
    if (!Editing())
        return;
    BeforeCancel();
    const bool inserting = Inserting();
    if (inserting)
        BeforeScroll();
    // Stays false if SeatCursor or CancelRow threw, and the handler below then calls CancelRow
    // itself. After a later failure the row is not cancelled a second time.
    bool released = false;
    try {
        SeatCursor();
        CancelRow(*activeRow_);
        released = true;
        if (inserting && appending_)
            SeekEnd(Step::Next);
        ReturnToBrowse();
    } catch (const std::exception&) {
        // The table cannot be read just now. The edit ends all the same, so that a window can always be left: the row
        // shows what was read before the edit, and the next move or read meets the failure again, if it lasts.
        if (!released)
            CancelRow(*activeRow_);
        LeaveUnread();
    }
    AfterCancel();
    if (inserting)
        AfterScroll();
}

void Dataset::LeaveUnread() {
    // Reads nothing from the cursor, since that is what has just failed. An edit changed current_
    // in place, so it is restored from old_; an insert worked on inserted_ and left current_
    // whole.
    if (!Inserting()) {
        CopyRow(*old_, *current_);
        current_->ForgetDerived();
    }
    activeRow_ = current_.get();
    CursorMoved();
    state_ = DatasetState::Browse;
    modified_ = false;
    NotifyStateChange();
    NotifyDataChange();
}

// The row under the cursor becomes current.
void Dataset::ReturnToBrowse() {
    state_ = DatasetState::Browse;
    modified_ = false;
    SetHasRow(hasRow_);
    ReadCurrent();
    NotifyStateChange();
    NotifyDataChange();
}

void Dataset::Delete() {
    CheckActive();
    if (Inserting() || state_ == DatasetState::SetKey)
        return Cancel();
    if (!hasRow_)
        throw DatasetError("Cannot perform this operation on an empty dataset");
    CheckCanModify();
    Broadcast([](DataSource& source) { source.OnLeaveRow(); });
    // Ends an edit first, so that old_ and the handlers get the stored row and not what was being
    // typed.
    Cancel();
    CopyRow(*current_, *old_);
    BeforeDelete();
    BeforeScroll();
    Attempt(OnDeleteError, [this] {
        Within(AroundDelete, [this] {
            // Seated inside the attempt, so each Retry finds the row afresh.
            SeatCursor();
            CursorMoved();
            DeleteRow(*current_);
        });
    });
    // The cursor is in the gap of the deleted row: of rows 1, 2 and 3, deleting 2 shows 3, and
    // deleting 3 shows 2.
    Resync();
    AfterDelete();
    AfterScroll();
}

void Dataset::BeginKeyEdit(Row& key) {
    CheckBrowseMode();
    // Only a pointer is kept, so the caller's row must live until the key edit ends.
    activeRow_ = &key;
    state_ = DatasetState::SetKey;
    modified_ = false;
}

void Dataset::EndKeyEdit(bool posted) {
    state_ = DatasetState::Browse;
    // The fields read the current row again before KeyEditEnded runs, while modified_ still tells
    // it whether the key was changed.
    activeRow_ = hasRow_ ? current_.get() : nullptr;
    KeyEditEnded(posted);
    modified_ = false;
}

}  // namespace platform
