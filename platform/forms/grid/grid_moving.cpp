// Moving between rows and columns, by key, mouse and scroll bar.

#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <climits>

#include "platform/forms/grid/grid.h"
#include "platform/forms/window/prompts.h"

namespace platform {

void Grid::MoveRows(int distance) {
    if (!source_.Active() || distance == 0)
        return;
    // Must come before Modified() is asked, since committing the editor may be what changes the
    // new row.
    CloseEditor();
    Dataset& rows = *Rows();
    if (rows.Inserting() && !rows.Modified()) {
        // An untouched new row is dropped. At the end, that is all that Up does, and Down does nothing.
        const bool atEnd = rows.InsertPlace().empty();
        if (atEnd && distance > 0)
            return;
        rows.Cancel();
        // Dropping the row counts as one step, except when moving up from a row inserted between
        // others. At the end, -3 becomes -2, and -1 becomes 0 and stops here. In the middle, 1
        // becomes 0 but -1 stays -1.
        if (atEnd || distance > 0)
            distance -= distance > 0 ? 1 : -1;
        if (distance == 0)
            return;
    }
    rows.CheckBrowseMode();
    Update();
    const bool moved = arrangement_ ? GoToLine(currentLine_ + distance, distance) : rows.MoveBy(distance) != 0;
    // Only a single step down past the last row adds a new one; paging does not.
    if (!moved && distance == 1)
        Append();
}

// Goes to the nearest line that can have the focus, looking first in `direction`.
bool Grid::GoToLine(int line, int direction) {
    Arrangement& list = *arrangement_;
    // Reads no further than the target needs. INT_MAX asks for the whole list and cannot be
    // increased without overflow.
    list.ReadUntil(line < INT_MAX ? line + 1 : line);
    // For an empty list this gives -1, which is refused below.
    line = std::min(std::max(line, 0), list.Count() - 1);
    const auto passedOver = [&](int index) {
        return list[index].kind == LineKind::GroupFooter || list[index].kind == LineKind::DetailHeader;
    };
    while (direction > 0 && line >= 0 && line < list.Count() - 1 && passedOver(line))
        ++line;
    while (line >= 0 && passedOver(line))
        --line;
    if (line < 0 || line == currentLine_)
        return false;
    // The dataset is moved only if the line belongs to another row than the current one.
    if (list.BookmarkAt(line) != Rows()->GetBookmark() && !Rows()->GotoBookmark(list.BookmarkAt(line)))
        Refresh();  // the row has gone
    currentLine_ = line;
    Invalidate();
    return true;
}

// True when the rows are arranged, and so the caller must move by line.
bool Grid::LeaveRow() {
    CloseEditor();
    Rows()->CheckBrowseMode();
    // Comes after the row is settled, so that the answer and the lines used by the caller are up
    // to date.
    Update();
    return arrangement_ != nullptr;
}

void Grid::GoToFirstRow() {
    if (source_.Active())
        LeaveRow() ? void(GoToLine(0, 1)) : Rows()->First();
}

void Grid::GoToLastRow() {
    // INT_MAX makes GoToLine read the list to its end before it picks the last line.
    if (source_.Active())
        LeaveRow() ? void(GoToLine(INT_MAX, -1)) : Rows()->Last();
}

bool Grid::Append() {
    if (!RowsCanChange() || !editing_->appending)
        return false;
    // First the column, since the new row's events may choose another.
    SetFocusedColumn(FocusableFrom(nullptr, 1));
    Rows()->Append();
    return true;
}

void Grid::Scroll(int rows) {
    if (!source_.Active() || rows == 0)
        return;
    const bool arranged = LeaveRow();
    // Noted before the move, while focusedLine_ still tells where the old row stood.
    keepIndex_ = focusedLine_;
    arranged ? void(GoToLine(currentLine_ + rows, rows)) : void(Rows()->MoveBy(rows));
    Invalidate();
}

void Grid::ScrollBarMoved(int action) {
    const QScrollBar& bar = *verticalScrollBar();
    const int target = bar.sliderPosition();
    Invalidate();  // puts the thumb back if the move is refused
    switch (action) {
        case QScrollBar::SliderSingleStepAdd: return Scroll(1);
        case QScrollBar::SliderSingleStepSub: return Scroll(-1);
        case QScrollBar::SliderPageStepAdd: return Scroll(Capacity());
        case QScrollBar::SliderPageStepSub: return Scroll(-Capacity());
        default: break;
    }
    if (!source_.Active())
        return;
    // For arranged rows the thumb gives a line. Otherwise it gives a record, counted from 1, so
    // position 4 is record 5. Where records have no numbers, 0 goes to the first row, 1 stays put
    // and anything else goes to the last.
    if (LeaveRow())
        GoToLine(target == bar.maximum() ? INT_MAX : target, 1);  // there may be more rows than have been read
    else if (Rows()->IsSequenced())
        Rows()->SetRecNo(target + 1);
    else if (target != 1)
        target == 0 ? Rows()->First() : Rows()->Last();
}

void Grid::wheelEvent(QWheelEvent* event) {
    constexpr int kAnglePerRow = 40;
    if (event->angleDelta().y() == 0)
        return QAbstractScrollArea::wheelEvent(event);
    // What is less than a row is carried over to the next event. A turn of 120 moves three rows;
    // one of 50 moves one row and leaves 10 for later.
    wheelRest_ -= event->angleDelta().y();
    const int rows = wheelRest_ / kAnglePerRow;
    wheelRest_ %= kAnglePerRow;
    Guard([&] { Scroll(rows); });
}

GridColumn* Grid::FocusableFrom(const GridColumn* from, int direction) const {
    std::vector<GridColumn*> columns = VisibleColumns();
    if (direction < 0)
        std::ranges::reverse(columns);
    // A null column is not found, and the search then starts at the near end. With A, B, C where B
    // cannot have the focus, A leads to C.
    const auto after = std::ranges::find(columns, from);
    const auto found = std::find_if(after == columns.end() ? columns.begin() : after + 1, columns.end(),
                                    [](const GridColumn* column) { return column->CanFocus(); });
    return found == columns.end() ? nullptr : *found;
}

void Grid::SetFocusedColumn(GridColumn* column) {
    if (column == focused_)
        return;
    // This drops uncommitted text, so MoveTo closes the editor before it comes here.
    HideEditor();
    focused_ = column;
    viewport()->update();
    if (!column || !Editable())
        return;
    const QRect cell = CellRect(0, *column);
    // Scrolls just enough to show the cell. In a viewport of 300, a cell from 250 to 349 needs 50,
    // and one starting at -40 needs -40. A cell wider than the viewport is scrolled no further
    // than its left edge.
    const int beyond = std::min(cell.left(), std::max(0, cell.right() + 1 - viewport()->width()));
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + beyond);
}

void Grid::MoveTo(GridColumn& column) {
    CloseEditor();
    if (&column == focused_)
        return;
    SetFocusedColumn(&column);
    FocusedColumnChanged();
    column.Enter();
}

// False when there is nowhere to go in the grid.
bool Grid::MoveAcross(int direction, bool wrap) {
    CloseEditor();
    // With no rows, only Tab or Return going forwards has something to do, which is to start one.
    if (!HasRow())
        return wrap && direction > 0 && Append();
    if (GridColumn* next = FocusableFrom(focused_, direction)) {
        MoveTo(*next);
        return true;
    }
    if (!wrap)
        return false;

    Dataset& rows = *Rows();
    // An untouched new row is dropped and the answer is false, so Tab can leave the grid instead
    // of adding rows without end.
    if (rows.Inserting() && !rows.Modified() && direction > 0) {
        rows.Cancel();
        return false;
    }
    // Must be noted before CheckBrowseMode, which ends the inserting.
    const bool wasInserting = rows.Inserting();
    rows.CheckBrowseMode();
    const Bookmark left = rows.GetBookmark();
    if (!wasInserting || direction > 0)
        MoveRows(direction);
    // MoveRows has appended a row, and Append has already chosen its first column.
    if (rows.Inserting())
        return true;
    if (rows.GetBookmark() == left && (!wasInserting || direction > 0))
        return false;
    // Going forwards this is the first column of the new row, going backwards the last.
    if (GridColumn* first = FocusableFrom(nullptr, direction))
        MoveTo(*first);
    return true;
}

void Grid::Click(const QPoint& at, bool toAct) {
    Update();
    const int line = at.y() / RowHeight();
    if (line >= std::min<int>(std::ssize(lines_), Capacity()))
        return;
    GridColumn* column = ColumnAt(at.x());
    // On a data row the mark is a square at the left edge, as wide as the row is high; on other
    // lines that fold, the whole line counts.
    const bool onFoldMark = lines_[line].unfolded && (lines_[line].kind != LineKind::Data || at.x() < RowHeight());
    const bool onData = lines_[line].kind == LineKind::Data;
    // Has to be worked out before MoveRows and MoveTo change the focus. The first click on a cell
    // only focuses it, and a click on the focused cell opens its editor or presses its button.
    const bool again = line == focusedLine_ && column == focused_;
    if (line != focusedLine_)
        MoveRows(line - focusedLine_);
    if (!toAct)
        return;
    if (onFoldMark)
        return void(Fold(std::nullopt));
    if (!onData || !column)
        return;

    // If entering the column has put up a prompt, the click has done enough and must not also turn
    // a tick or open an editor.
    const int prompts = PromptCount();
    if (Editable() && column->CanFocus())
        MoveTo(*column);
    if (PromptCount() != prompts || TurnTick(*column) || !again || !Editable())
        return;
    if (column->button_ && ButtonRect(CellRect(line, *column)).contains(at))
        PressButton(*column);
    else
        OpenEditor();
}

void Grid::mousePressEvent(QMouseEvent* event) {
    Guard([&] { Click(event->pos(), event->button() == Qt::LeftButton); });
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event) {
    Guard([&] {
        const int line = event->pos().y() / RowHeight();
        const GridColumn* column = ColumnAt(event->pos().x());
        const bool onRow = line == FocusedLine() && lines_[line].kind == LineKind::Data;
        // Qt sends a press before the double click, so the first click has been handled already.
        // On a cell that can be changed, the second opens the editor instead of activating the
        // row. A check is left out, or the second click would turn it back.
        if (onRow && Activated && !(column && column->CanChange()))
            Activated();
        else if (!column || !column->IsCheck())
            Click(event->pos(), true);
    });
}

}  // namespace platform
