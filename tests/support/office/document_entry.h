#pragma once

#include "tests/support/robot/robot.h"

// How a clerk fills in the lines of the document window that is in front, whatever its kind. Items are chosen in the
// real stock search, so the fixture needs RegisterPickers.
//
//     Run("fOrder").Fill("eDebtorId", "Acme");
//     EnterLine(user, "Slate", "12.5");
//     EXPECT_THAT(LinesShown(user, {"Description", "Qty"}), ElementsAre("Slate|12.50"));
namespace testing_support {

inline constexpr char kLines[] = "gOrder";

// Leaves the focus on the product of an empty line at the end. Entering the grid saves the header.
Robot& StartLine(Robot& user);
// In the search dialog that is in front: finds the row with this text and takes it.
Robot& Pick(Robot& user, const QString& text);
// Starts a line and chooses its item.
Robot& StartItem(Robot& user, const QString& description);
// Leaves the line by the keyboard, which saves it. Unless a message is waiting, no new line is left open.
Robot& SaveLine(Robot& user);

// Each of these types a whole line and saves it. An item with one shade needs none.
Robot& EnterLine(Robot& user, const QString& description, const QString& qty, const QString& shade = {});
Robot& EnterTextLine(Robot& user, const QString& text, const QString& price = {});

// Types over one cell of the current line, and saves the line.
Robot& ChangeLine(Robot& user, const QString& column, const QString& text);

// These columns of each line on screen, joined by "|".
QStringList LinesShown(const Robot& user, const QStringList& columns);

}  // namespace testing_support
