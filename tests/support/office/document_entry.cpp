/*
 * Drives the line grid of a document window by key presses, as a clerk would. StartLine brings the
 * focus to an empty line, the Enter functions fill its cells, and SaveLine leaves it again, so
 * that each call starts from a saved grid. The state is read from the grid's dataset and the
 * robot's messages, since this code keeps none of its own.
 */
#include "tests/support/office/document_entry.h"

#include "platform/forms/grid/grid.h"

namespace testing_support {
namespace {

using platform::Grid;

const platform::Dataset& LinesOf(const Robot& user) {
    return *user.Find<Grid>(kLines).Rows();
}

bool OnEmptyLine(const Robot& user) {
    return LinesOf(user).Inserting() && !LinesOf(user).Modified();
}

}  // namespace

Robot& StartLine(Robot& user) {
    if (user.Focused() != kLines)
        user.Focus(kLines);
    if (!user.Message().isEmpty())
        user.Fail("The lines cannot be entered");
    // An untouched new line is used as it is; Insert is pressed only where the current line is an
    // existing or a changed one.
    if (!OnEmptyLine(user))
        user.Press(Qt::Key_Insert);
    return user.GoToCell(kLines, "Product");
}

Robot& Pick(Robot& user, const QString& text) {
    return user.Keys(text).Press(Qt::Key_Return);
}

Robot& StartItem(Robot& user, const QString& description) {
    return Pick(StartLine(user).Press(Qt::Key_F3), description);
}

Robot& SaveLine(Robot& user) {
    // Down belongs to the editor of a description.
    if (user.FocusedColumn(kLines) == "Description")
        user.Press(Qt::SHIFT | Qt::Key_Backtab);
    user.Press(Qt::Key_Down);
    // Down from the last line opens an empty one, and Up drops it again. With a message waiting or
    // the focus elsewhere, Up would go to the wrong place, so it is left out.
    const bool backInLines = user.Message().isEmpty() && user.Focused() == kLines;
    return backInLines && OnEmptyLine(user) ? user.Press(Qt::Key_Up) : user;
}

Robot& EnterLine(Robot& user, const QString& description, const QString& qty, const QString& shade) {
    StartItem(user, description);
    // The shade has to come before the quantity, because ChangeLine saves the line.
    if (!shade.isEmpty())
        user.TypeCell(kLines, "Shade", shade);
    return ChangeLine(user, "Qty", qty);
}

Robot& EnterTextLine(Robot& user, const QString& text, const QString& price) {
    StartLine(user).Press(Qt::CTRL | Qt::Key_T).TypeCell(kLines, "Description", text);
    if (!price.isEmpty()) {
        // Types into the price column that the grid shows: Price when it is visible, otherwise
        // PriceInc.
        const bool withoutTax = user.Find<Grid>(kLines).FindColumn("Price")->Visible();
        user.TypeCell(kLines, withoutTax ? "Price" : "PriceInc", price).TypeCell(kLines, "Qty", "1");
    }
    return SaveLine(user);
}

Robot& ChangeLine(Robot& user, const QString& column, const QString& text) {
    return SaveLine(user.TypeCell(kLines, column, text));
}

QStringList LinesShown(const Robot& user, const QStringList& columns) {
    QStringList lines = user.Cells(kLines, columns.front());
    for (const QString& column : columns.mid(1)) {
        const QStringList cells = user.Cells(kLines, column);
        for (int line = 0; line < lines.size(); ++line)
            lines[line] += '|' + cells[line];
    }
    return lines;
}

}  // namespace testing_support
