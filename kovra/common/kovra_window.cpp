/*
 * Gives windows their own open tables and remembered grid layouts, with helpers that filter and
 * reread rows.
 */
#include "kovra/common/kovra_window.h"

namespace kovra {

KovraWindow::KovraWindow(Office& office, const QString& name, const QString& caption)
    : Window(name, caption), office_(office), company_(office.Books()) {
    KeepStateIn(UserSettings(), name);
}

CompanyTable& KovraWindow::Table(const TableIndex& index, const Condition& filter) {
    // The vector holds pointers, so references handed out earlier stay valid when it grows. The
    // filter is set before opening.
    CompanyTable& table = *tables_.emplace_back(std::make_unique<CompanyTable>(company_, index));
    FilterRows(table, {filter});
    table.Open();
    return table;
}

CompanyTable& KovraWindow::DetailTable(const TableIndex& index, Dataset& master, FieldNames masterFields) {
    CompanyTable& table = *tables_.emplace_back(std::make_unique<CompanyTable>(company_, index));
    table.SetMaster(&master, std::move(masterFields));
    table.Open();
    return table;
}

void KovraWindow::RememberLayout(Grid& grid, const QString& section) {
    const QString kept = section.isEmpty() ? objectName() : section;
    if (GridSettings().ValueExists(kept, grid.StateKey()))
        grid.SetState(GridSettings().ReadString(kept, grid.StateKey()));
    // The grid is captured by reference and must still exist when the window closes; the section
    // name is copied.
    AfterClose += [kept, &grid] { GridSettings().WriteString(kept, grid.StateKey(), grid.State()); };
}

void FilterRows(Dataset& rows, const Conditions& conditions) {
    const QString filter = FilterText(conditions);
    // The second test holds when filtering is on with a text or off without one, so the same text
    // with filtering switched off is still applied.
    if (filter == rows.Filter() && rows.Filtered() != filter.isEmpty())
        return;
    const ControlsDisabled still(rows);
    // Filtering is off while the text changes, so the switch back on applies the new text once.
    rows.SetFiltered(false);
    rows.SetFilter(filter);
    rows.SetFiltered(!filter.isEmpty());
}

Condition ConditionOf(const Column<int>& column, const Editor& box) {
    return box.IsEmpty() ? Condition() : Equals(column.Name(), box.AsInteger());
}

void Reload(Dataset& rows) {
    const WaitCursor busy;
    // Queries, and tables not yet open, skip Refresh and are closed and opened instead.
    if (rows.Active() && !dynamic_cast<dovudu::TDOVUDUQuery*>(&rows))
        return rows.Refresh();
    const ControlsDisabled still(rows);
    rows.Close();
    rows.Open();
}

}  // namespace kovra
