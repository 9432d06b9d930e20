// What the robot does with grids.

#include "platform/forms/grid/grid.h"
#include "tests/support/robot/robot.h"

namespace testing_support {
namespace {

using platform::Grid;
using platform::GridColumn;

// A cell with a tick shows the tick, and its text is ignored.
QString TextOf(const Grid::Cell& cell) {
    return cell.tick ? (*cell.tick ? "[x]" : "[ ]") : cell.text;
}

// The place of a column among the visible ones.
std::size_t PlaceOf(const Robot& robot, const Grid& grid, const QString& name) {
    const std::vector<GridColumn*> visible = grid.VisibleColumns();
    // A column that exists but is hidden fails like one that is not there.
    const auto found = std::ranges::find(visible, grid.FindColumn(name));
    if (found == visible.end())
        robot.Fail(grid.objectName() + " shows no column \"" + name + '"');
    return found - visible.begin();
}

}  // namespace

Robot& Robot::GoToCell(const QString& name, const QString& column) {
    Grid& grid = Find<Grid>(name);
    // While an editor is open the focus is in it and not on the grid, so the grid is not given the
    // focus again.
    if (!grid.hasFocus() && !grid.EditorIsOpen())
        Focus(name);
    GridColumn& wanted = *grid.VisibleColumns()[PlaceOf(*this, grid, column)];
    if (!wanted.CanFocus())
        Fail("the column \"" + column + "\" cannot take the focus");
    return Do([&] { platform::Guard([&] { grid.MoveTo(wanted); }); });
}

Robot& Robot::TypeCell(const QString& grid, const QString& column, const QString& text) {
    GoToCell(grid, column);
    // An empty text would send no key at all and leave the cell as it was, hence Backspace.
    return text.isEmpty() ? Press(Qt::Key_Backspace) : Keys(text);
}

Robot& Robot::ClickCell(const QString& name, int line, const QString& column) {
    Grid& grid = Find<Grid>(name);
    // The line is an index into Lines(), from 0, with group headers counted.
    const GridColumn& clicked = *grid.VisibleColumns()[PlaceOf(*this, grid, column)];
    return ClickAt(*grid.viewport(), grid.CellRect(line, clicked).center());
}

Robot& Robot::ClickRow(const QString& name, const QString& text) {
    Grid& grid = Find<Grid>(name);
    const auto& lines = grid.Lines();
    // Compares the whole text of a cell. Ticks are not matched, though the failure below lists
    // them as "[x]" or "[ ]".
    const auto found = std::ranges::find_if(lines, [&](const Grid::Line& line) {
        return std::ranges::any_of(line.cells, [&](const Grid::Cell& cell) { return cell.text == text; });
    });
    if (found == lines.end())
        Fail(name + " shows no row with \"" + text + "\" but: " + Rows(name).join(" / "));
    const int line = static_cast<int>(found - lines.begin());
    // The row is already current, so the grid only gets the focus and no click is sent.
    if (line == grid.FocusedLine())
        return Focus(name);
    const auto columns = grid.VisibleColumns();
    // Avoids check columns, where a click could land on a tick. The grid must show at least one
    // other column.
    const auto plain = std::ranges::find_if(columns, [](const GridColumn* column) { return !column->IsCheck(); });
    return ClickAt(*grid.viewport(), grid.CellRect(line, **plain).center());
}

Robot& Robot::DoubleClickRow(const QString& name, const QString& text) {
    ClickRow(name, text);
    Grid& grid = Find<Grid>(name);
    // Read after ClickRow, when the row is the focused one and any scrolling is done. The first
    // column only serves to find the height.
    const int y = grid.CellRect(grid.FocusedLine(), *grid.VisibleColumns().front()).center().y();
    return DoubleClickAt(*grid.viewport(), {grid.viewport()->width() / 2, y});
}

QString Robot::Cell(const QString& name, const QString& column) const {
    Grid& grid = Find<Grid>(name);
    // The current line is negative when there is none. Otherwise it indexes Cells, which has one
    // text for each line.
    if (grid.FocusedLine() < 0)
        Fail(name + " has no row");
    return Cells(name, column).value(grid.FocusedLine());
}

QStringList Robot::Cells(const QString& name, const QString& column) const {
    Grid& grid = Find<Grid>(name);
    const std::size_t place = PlaceOf(*this, grid, column);
    QStringList texts;
    // A group header gives its first cell for whatever column is asked. A line with fewer cells
    // than columns gives its last: place 3 in a line of two cells reads cell 1. Lines must have at
    // least one cell.
    for (const Grid::Line& line : grid.Lines())
        texts << TextOf(
            line.cells[line.kind == platform::LineKind::GroupHeader ? 0 : std::min(place, line.cells.size() - 1)]);
    return texts;
}

QStringList Robot::Rows(const QString& name) const {
    QStringList rows;
    for (const Grid::Line& line : Find<Grid>(name).Lines()) {
        QStringList texts;
        // Lines keep their own number of cells, so a header may give a single text and a row
        // "Acme|[x]".
        std::ranges::transform(line.cells, std::back_inserter(texts), TextOf);
        rows << texts.join('|');
    }
    return rows;
}

QString Robot::FocusedColumn(const QString& name) const {
    const GridColumn* column = Find<Grid>(name).FocusedColumn();
    return column ? column->Name() : QString();
}

}  // namespace testing_support
