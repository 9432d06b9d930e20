/*
 * Gives lists and searches their common grid behaviour: reading the current key, reloading without
 * losing the place, and moving by keys while the focus is in another control. SetRows has to come
 * first, since the other methods work on the dataset and key it sets. Waiting search text is
 * settled before a key is read or the row is moved, so that both act on the rows which that text
 * leaves.
 */
#include "kovra/common/frames/rows_window.h"

#include <QRegularExpression>

#include "kovra/common/options.h"
#include "platform/forms/grid/find_panel.h"

namespace kovra {

RowsWindow::RowsWindow(Office& office, const QString& name, const QString& caption)
    : KovraWindow(office, name, caption) {
    pmGrid.Add(pmCustomise);
    pmGrid.PopUpOn(gList);
    KeyDown += [this](KeyPress& press) { MoveByKey(press); };
}

void RowsWindow::SetRows(Dataset& rows, const AnyColumn& key) {
    gList.SetDataset(&rows);
    key_ = key;
}

void RowsWindow::AddColumns(std::initializer_list<ListColumn> columns, bool visible) {
    for (const auto& [column, caption, format] : columns)
        gList.Add(column, caption ? caption : column.Name()).SetFormat(format).SetVisible(visible);
}

Value RowsWindow::CurrentKey() {
    SettleSearch();
    return gList.HasRow() ? Rows().FieldByName(key_.front()).AsValue() : Value();
}

void RowsWindow::ReloadAt(const Value& key) {
    Reload(Rows());
    if (!key.IsNull())
        Rows().Locate(key_, {key});
}

void RowsWindow::FocusTypedNumber(FindPanel& find) {
    find.Applied += [this, &find] {
        // Nine digits at most, so that toInt cannot overflow: 999999999 still fits a 32-bit int.
        static const QRegularExpression number("^[0-9]{1,9}$");
        const QString text = find.eSearch.Text().trimmed();
        // The list goes to its first match first, so that a row the list does not show leaves the focus there.
        if (!number.match(text).hasMatch() || !gList.HasRow())
            return;
        const Bookmark first = Rows().GetBookmark();
        const Value wanted(text.toInt());
        // Locate may succeed on a row that the grid does not show. The focused key is therefore
        // read back, and if it differs the bookmark returns to the first match.
        if (Rows().Locate(key_, {wanted}) && CurrentKey() != wanted)
            Rows().GotoBookmark(first);
    };
}

void RowsWindow::MoveByKey(KeyPress& press) {
    const bool row = press.Is(Qt::Key_Up) || press.Is(Qt::Key_Down);
    const bool page = press.Is(Qt::Key_PageUp) || press.Is(Qt::Key_PageDown);
    // A focused control of another kind than these three keeps the keys for itself; with no
    // control focused, the grid moves.
    const Control* focused = ControlOf(focusWidget());
    const bool hasOwnUse = focused && !dynamic_cast<const TextEdit*>(focused) &&
                           !dynamic_cast<const Button*>(focused) && !dynamic_cast<const CheckBox*>(focused);
    if ((!row && !page) || hasOwnUse)
        return;
    press.handled = true;
    SettleSearch();
    const int step = press.Is(Qt::Key_Up) || press.Is(Qt::Key_PageUp) ? -1 : 1;
    row ? gList.MoveRows(step) : gList.MovePages(step);
}

int SearchDelay() {
    return Options::SearchDelay.Get();
}

}  // namespace kovra
