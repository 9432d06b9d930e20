#include "kovra/common/frames/rows_window.h"

#include "kovra/common/options.h"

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

void RowsWindow::MoveByKey(KeyPress& press) {
    const bool row = press.Is(Qt::Key_Up) || press.Is(Qt::Key_Down);
    const bool page = press.Is(Qt::Key_PageUp) || press.Is(Qt::Key_PageDown);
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
