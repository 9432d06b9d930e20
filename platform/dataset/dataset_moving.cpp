// Moving the current row, filtering, and peeking at other rows.

#include <QScopeGuard>

#include "platform/dataset/dataset.h"

namespace platform {
namespace {

const Bookmark kNoBookmark;

}  // namespace

void Dataset::SetHasRow(bool hasRow) {
    hasRow_ = hasRow;
    activeRow_ = hasRow ? current_.get() : nullptr;
    bof_ = eof_ = !hasRow;
}

bool Dataset::SeatCursor() {
    if (!hasRow_) {
        SeekEnd(Step::Prior);
        CursorMoved();
        return false;
    }
    if (seatedOn_ != current_.get()) {
        CursorMoved();
        if (!Seek(current_->bookmark))
            return false;
        seatedOn_ = current_.get();
    }
    return true;
}

bool Dataset::StepCurrent(Step step) {
    CursorMoved();
    if (!Fetch(*spare_, step))
        return false;
    std::swap(current_, spare_);
    current_->ForgetDerived();
    seatedOn_ = activeRow_ = current_.get();
    return true;
}

void Dataset::ReadCurrent() {
    ++revision_;
    SetHasRow(StepCurrent(Step::Current) || StepCurrent(Step::Next) || StepCurrent(Step::Prior));
}

void Dataset::Resync() {
    ReadCurrent();
    NotifyDataChange();
}

void Dataset::GoToEnd(Step side) {
    CheckBrowseMode();
    BeforeScroll();
    SeekEnd(side);
    SetHasRow(StepCurrent(side == Step::Prior ? Step::Next : Step::Prior));
    (side == Step::Prior ? bof_ : eof_) = true;
    NotifyDataChange();
    AfterScroll();
}

void Dataset::First() {
    ShowNewRows(Step::Prior);
}

void Dataset::ShowNewRows(Step from) {
    ++revision_;
    GoToEnd(from);
}

void Dataset::Last() {
    GoToEnd(Step::Next);
}

int Dataset::MoveBy(int distance) {
    CheckBrowseMode();
    const int sign = distance > 0 ? 1 : -1;
    bool& atEnd = distance > 0 ? eof_ : bof_;
    if (distance == 0 || atEnd)
        return 0;

    BeforeScroll();
    const bool stillThere = SeatCursor();
    int moved = 0;
    while (moved != distance && StepCurrent(static_cast<Step>(sign)))
        moved += sign;
    if (moved == 0 && !stillThere)
        SetHasRow(StepCurrent(static_cast<Step>(-sign)));
    bof_ = eof_ = !hasRow_;
    atEnd = moved != distance;
    NotifyDataChange();
    AfterScroll();
    return moved;
}

bool Dataset::MoveTo(const std::function<bool()>& seek) {
    CheckBrowseMode();
    BeforeScroll();
    const auto moved = qScopeGuard([this] { CursorMoved(); });
    if (!seek() || !StepCurrent(Step::Current))
        return false;
    SetHasRow(true);
    NotifyDataChange();
    AfterScroll();
    return true;
}

int Dataset::RecordCount() {
    CheckActive();
    return CountRows();
}

int Dataset::RecNo() const {
    Row* row = ViewedRow();
    if (!row || row->bookmark.empty())
        return 0;
    if (row->number == 0) {
        auto& self = const_cast<Dataset&>(*this);
        self.CursorMoved();
        row->number = self.RowNumber(*row);
    }
    return row->number;
}

void Dataset::SetRecNo(int number) {
    CheckBrowseMode();
    if (number == RecNo())
        return;
    BeforeScroll();
    SeekRowNumber(number);
    Resync();
    AfterScroll();
}

void Dataset::Refresh() {
    CheckBrowseMode();
    BeforeRefresh();
    RefreshCursor();
    CursorMoved();
    SeatCursor();
    Resync();
    AfterRefresh();
}

const Bookmark& Dataset::GetBookmark() const {
    const Row* row = ViewedRow();
    return row ? row->bookmark : kNoBookmark;
}

const Bookmark& Dataset::InsertPlace() const {
    return hasRow_ && !appending_ ? current_->bookmark : kNoBookmark;
}

bool Dataset::GotoBookmark(const Bookmark& bookmark) {
    // Leaving the row may change what `bookmark` refers to.
    return !bookmark.empty() && MoveTo([this, target = bookmark] { return Seek(target); });
}

bool Dataset::BookmarkValid(const Bookmark& bookmark) {
    return Active() && Peek(bookmark);
}

bool Dataset::Locate(const FieldNames& fields, const Values& values, LocateOptions options) {
    return MoveTo([&] { return SeekValues(FieldsByName(fields), values, options); });
}

template <typename T>
void Dataset::ChangeFilter(T& setting, T value, bool applies) {
    if (!Active() || !applies) {
        setting = std::move(value);
        return;
    }
    CheckBrowseMode();
    std::swap(setting, value);
    CursorMoved();
    try {
        ApplyFilter();
    } catch (...) {
        setting = std::move(value);
        throw;
    }
    First();
}

void Dataset::SetFilter(const QString& text) {
    ChangeFilter(filter_, text, filtered_);
}

void Dataset::SetOnFilterRecord(RecordFilter accept) {
    ChangeFilter(recordFilter_, std::move(accept), filtered_);
}

void Dataset::SetFiltered(bool filtered) {
    ChangeFilter(filtered_, filtered, true);
}

bool Dataset::Accepts(Row& row) {
    row.ForgetDerived();
    const RowView view(*this, &row);
    return !recordFilter_ || recordFilter_();
}

RowPtr Dataset::Peek(const Bookmark& bookmark) {
    CheckActive();
    CursorMoved();
    RowPtr row = NewRow();
    return !bookmark.empty() && Seek(bookmark) && Fetch(*row, Step::Current) ? std::move(row) : nullptr;
}

RowPtr Dataset::PeekAt(const FieldNames& fields, const Values& values, LocateOptions options) {
    CheckActive();
    CursorMoved();
    RowPtr row = NewRow();
    return SeekValues(FieldsByName(fields), values, options) && Fetch(*row, Step::Current) ? std::move(row) : nullptr;
}

Value Dataset::Lookup(const FieldNames& fields, const Values& values, const FieldNames& result) {
    const RowPtr row = PeekAt(fields, values);
    if (!row)
        return {};
    const RowView view(*this, row.get());
    return FieldByName(result.value(0)).AsValue();
}

void Dataset::SeekFrom(const Bookmark& from, Step direction) {
    CheckActive();
    CursorMoved();
    if (from.empty())
        SeekEnd(direction == Step::Next ? Step::Prior : Step::Next);
    else
        Seek(from);
}

std::vector<RowPtr> Dataset::Peek(const Bookmark& from, Step direction, int count) {
    SeekFrom(from, direction);
    std::vector<RowPtr> rows;
    while (std::ssize(rows) < count) {
        RowPtr row = NewRow();
        if (!Fetch(*row, direction))
            break;
        rows.push_back(std::move(row));
    }
    return rows;
}

void Dataset::ForEachWhile(const std::function<bool()>& visit, const Bookmark& after) {
    SeekFrom(after, Step::Next);
    const RowPtr row = NewRow();
    const auto moved = qScopeGuard([this] { CursorMoved(); });
    while (Fetch(*row, Step::Next)) {
        row->ForgetDerived();
        seatedOn_ = row.get();
        const RowView view(*this, row.get());
        if (!visit())
            break;
        if (seatedOn_ != row.get())  // the visitor has peeked
            Seek(row->bookmark);
    }
}

void Dataset::ForEach(const std::function<void()>& visit) {
    ForEachWhile([&] {
        visit();
        return true;
    });
}

}  // namespace platform
