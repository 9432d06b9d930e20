// The keyboard, and the editor of the focused cell.

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include "platform/forms/editors/lookup_box.h"
#include "platform/forms/grid/grid.h"
#include "platform/forms/window/prompts.h"

namespace platform {
namespace {

// Shift is let through, as it makes capitals; Ctrl or Alt makes the key a command.
bool IsTyping(const KeyPress& press) {
    const auto commandKeys = Qt::ControlModifier | Qt::AltModifier;
    return !press.text.isEmpty() && press.text.front().isPrint() && !(press.key.keyboardModifiers() & commandKeys);
}

// 1 for Tab, -1 for Shift+Tab, else 0.
int TabDirection(const KeyPress& press) {
    // Qt usually reports Shift+Tab as Backtab, but Tab with the Shift modifier is accepted too.
    if (press.key.key() != Qt::Key_Tab && press.key.key() != Qt::Key_Backtab)
        return 0;
    return press.key.key() == Qt::Key_Backtab || (press.key.keyboardModifiers() & Qt::ShiftModifier) ? -1 : 1;
}

}  // namespace

// Keys are caught here and not in keyPressEvent, because QWidget::event would use Tab to move the
// focus before that is called.
bool Grid::event(QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        viewport()->update();
    // While a cell is being edited, focus given to the grid is passed on to the editor. HideEditor
    // has to clear editor_ first for the grid to keep the focus.
    if (event->type() == QEvent::FocusIn && editor_)
        editor_->Widget().setFocus();
    if (event->type() != QEvent::KeyPress)
        return QAbstractScrollArea::event(event);
    // What the editor has passed up is not ours either.
    if (!editor_ && TakeKey(*static_cast<QKeyEvent*>(event)))
        return true;
    // An ignored key is offered by Qt to the parent widget.
    event->ignore();
    return false;
}

// Sees the editor's keys before the editor does. True ends the key here, and false lets the editor
// have it.
bool Grid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && editor_ && watched == &editor_->Widget())
        return TakeKey(*static_cast<QKeyEvent*>(event));
    return QAbstractScrollArea::eventFilter(watched, event);
}

// The order decides who gets a key: first the editor if it wants it, then Tab, then either the
// keys that work while editing or the moving, cell and list keys in turn. A handler that returns
// false passes the key on. HandleTab returns nothing, so Tab counts as taken.
bool Grid::TakeKey(QKeyEvent& event) {
    const KeyPress press(event);
    bool taken = true;
    Guard([&] {
        Update();
        if (editor_ && editor_->WantsKey(press))
            taken = false;
        else if (const int direction = TabDirection(press))
            HandleTab(direction, press.key.keyboardModifiers() & Qt::ControlModifier);
        else if (editor_)
            taken = HandleEditorKey(press);
        else
            taken = HandleMovingKey(press) || (Editable() && HandleCellKey(press, event)) || HandleListKey(press);
    });
    if (taken)
        event.accept();
    return taken;
}

void Grid::HandleTab(int direction, bool leave) {
    CloseEditor();
    // The focus leaves the grid on Ctrl+Tab, when cells cannot be edited, or when MoveAcross finds
    // nowhere to go.
    if (leave || !Editable() || !MoveAcross(direction, true))
        focusNextPrevChild(direction > 0);
}

// Plain Home and End are taken only when cells cannot be edited; otherwise they are left for
// HandleCellKey, which moves between columns.
bool Grid::HandleMovingKey(const KeyPress& press) {
    if (press.Is(Qt::Key_Up) || press.Is(Qt::Key_Down))
        MoveRows(press.Is(Qt::Key_Up) ? -1 : 1);
    else if (press.Is(Qt::Key_PageUp) || press.Is(Qt::Key_PageDown))
        MovePages(press.Is(Qt::Key_PageUp) ? -1 : 1);
    else if (press.Is(Qt::CTRL | Qt::Key_Home) || (press.Is(Qt::Key_Home) && !Editable()))
        GoToFirstRow();
    else if (press.Is(Qt::CTRL | Qt::Key_End) || (press.Is(Qt::Key_End) && !Editable()))
        GoToLastRow();
    else
        return false;
    return true;
}

bool Grid::HandleListKey(const KeyPress& press) {
    if (press.text == "+" || press.text == "-")
        return Fold(press.text == "+");
    if (press.Is(Qt::Key_Left) || press.Is(Qt::Key_Right)) {
        const bool right = press.Is(Qt::Key_Right);
        // Left and Right scroll sideways only when the focused line has nothing to fold.
        if (!Fold(right))
            horizontalScrollBar()->triggerAction(right ? QScrollBar::SliderSingleStepAdd
                                                       : QScrollBar::SliderSingleStepSub);
        return true;
    }
    // Stops at the first shown column whose tick could be turned, so one press turns one tick at
    // most.
    if (press.Is(Qt::Key_Space) && HasRow())
        return std::ranges::any_of(shown_, [this](GridColumn* column) { return column->tick_ && TurnTick(*column); });
    if (!press.Is(Qt::Key_Return) || !Activated || !HasRow())
        return false;
    Activated();
    return true;
}

bool Grid::HandleCellKey(const KeyPress& press, QKeyEvent& event) {
    if (!source_.Active() || !focused_)
        return false;
    Dataset& rows = *Rows();
    if (press.Is(Qt::Key_Left) || press.Is(Qt::Key_Right)) {
        MoveAcross(press.Is(Qt::Key_Left) ? -1 : 1, false);
    } else if (press.Is(Qt::Key_Home) || press.Is(Qt::Key_End)) {
        // Starting from no column, direction 1 finds the first column that can have the focus and
        // -1 the last.
        if (GridColumn* column = FocusableFrom(nullptr, press.Is(Qt::Key_Home) ? 1 : -1))
            MoveTo(*column);
    } else if (press.Is(Qt::Key_Escape) && rows.Editing()) {
        rows.Cancel();
    } else if (press.Is(Qt::Key_Insert) && RowsCanChange()) {
        // Where rows may not be inserted in between, Insert adds one at the end instead.
        editing_->inserting ? rows.Insert() : void(Append());
    } else if (press.Is(Qt::CTRL | Qt::Key_Delete) && RowsCanChange() && editing_->deleting) {
        if (HasRow() && Question("Delete record?"))
            rows.Delete();
    } else if (press.Is(Qt::Key_F3) && focused_->button_) {
        PressButton(*focused_);
    } else if (press.Is(Qt::Key_Space) && focused_->IsCheck()) {
        TurnTick(*focused_);
    } else if (press.Is(Qt::Key_Return)) {
        // Return on a cell that has no editor, such as a check, moves on to the next cell or row.
        if (!OpenEditor())
            MoveAcross(1, true);
    } else if (press.Is(Qt::Key_F2)) {
        return OpenEditor();
    } else {
        return TypeIntoCell(press, event);
    }
    return true;
}

// Opens the editor with a key that is meant for it.
bool Grid::TypeIntoCell(const KeyPress& press, QKeyEvent& event) {
    const bool dropsList = (press.Is(Qt::Key_F3) || press.Is(Qt::Key_F4)) && (focused_->list_ || focused_->choices_);
    const bool erases = press.Is(Qt::Key_Backspace) || press.Is(Qt::Key_Delete);
    // OpenEditor is tried last because it may append a row, which an unrelated key must not cause.
    if (!(dropsList || erases || IsTyping(press)) || !OpenEditor())
        return false;
    // A lookup box has its list opened directly. Any other editor gets the key itself, so the
    // first character typed is not lost; the cast is needed because event() is public in QObject
    // but protected in QWidget.
    if (auto* box = dynamic_cast<LookupBox*>(editor_); box && dropsList)
        box->OpenList();
    else
        static_cast<QObject&>(editor_->Widget()).event(&event);  // not sent: the window has seen this key already
    return true;
}

// False leaves the key to the editor. A memo keeps Up and Down for moving between its own lines;
// in other editors they change the row.
bool Grid::HandleEditorKey(const KeyPress& press) {
    const bool memo = focused_->Type() == FieldType::Memo;
    if (press.Is(Qt::Key_Escape))
        Discard();
    else if (press.Is(Qt::Key_Return))
        MoveAcross(1, true);
    else if (memo || !(press.Is(Qt::Key_Up) || press.Is(Qt::Key_Down)))
        return false;
    else
        HandleMovingKey(press);
    return true;
}

// A cell of an empty grid is one of a new row.
bool Grid::ProvideRow() {
    // Append moves the focus to the first column that can have it, so the wanted column is
    // remembered here and put back afterwards.
    GridColumn* column = focused_;
    if (HasRow())
        return true;
    if (!Append())
        return false;
    SetFocusedColumn(column);
    return HasRow();
}

bool Grid::OpenEditor() {
    Update();
    if (editor_)
        return true;
    // ProvideRow stands last since it may append a row, and that should happen only for a cell
    // that can be edited.
    if (!focused_ || focused_->IsCheck() || !focused_->CanChange() || !focused_->CanFocus() || !ProvideRow())
        return false;
    if (FocusedLine() < 0 || lines_[focusedLine_].kind != LineKind::Data)
        return false;
    editor_ = &focused_->PrepareEditor();
    PlaceEditor();
    editor_->Widget().show();
    editor_->Widget().setFocus(Qt::TabFocusReason);
    // Called by name, so it works for any widget with such a slot and does nothing for the rest.
    // With the text selected, typing replaces it.
    QMetaObject::invokeMethod(&editor_->Widget(), "selectAll");
    return true;
}

void Grid::PlaceEditor() {
    constexpr int kMemoLines = 4;
    if (!editor_ || focusedLine_ < 0)
        return;
    QRect place = CellRect(focusedLine_, *focused_).adjusted(1, 1, -2, -2);
    if (focused_->Type() == FieldType::Memo) {
        place.setHeight(std::min(kMemoLines * RowHeight(), viewport()->height()));
        // A memo near the bottom is moved up to stay in view. With rows of 20 and a viewport of
        // 200, one starting at 181 would end at 260, so it is moved to end at 199.
        place.moveBottom(std::min(place.bottom(), viewport()->height() - 1));
    }
    editor_->Widget().setGeometry(place);
}

void Grid::HideEditor() {
    // editor_ is cleared before the focus moves, or the FocusIn branch of event() would hand the
    // focus straight back. The focus moves before the widget is hidden, since Qt would otherwise
    // pass it to some other widget.
    Editor* editor = std::exchange(editor_, nullptr);
    if (!editor)
        return;
    if (window()->focusWidget() == &editor->Widget())
        setFocus();
    editor->Widget().hide();
    editor->Discard();
}

void Grid::CloseEditor() {
    // Must come before HideEditor, which discards what has not been committed.
    Commit();
    HideEditor();
}

void Grid::Commit() {
    if (editor_)
        editor_->Commit();
}

void Grid::Discard() {
    HideEditor();
}

void Grid::Leave() {
    CloseEditor();
    Control::Leave();
}

void Grid::PressButton(GridColumn& column) {
    const int prompts = PromptCount();
    // A new row may open the picker by itself.
    if (!RowsCanChange() || !column.CanFocus() || !ProvideRow() || PromptCount() != prompts)
        return;
    HideEditor();
    column.button_();
}

bool Grid::TurnTick(GridColumn& column) {
    if (!column.IsCheck() || !column.CanChange() || !HasRow())
        return false;
    const bool ticked = !column.CellValue().AsBoolean();
    // A column with tick_ is told the new state and the grid redrawn; any other has the value
    // written to its field, once the source agrees to be edited.
    if (column.tick_) {
        column.tick_(ticked);
        Invalidate();
    } else if (source_.Edit()) {
        column.field_->SetValue(ticked);
    }
    column.UserChanged();
    return true;
}

}  // namespace platform
