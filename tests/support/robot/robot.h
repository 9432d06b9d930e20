#pragma once

#include <QString>
#include <QStringList>

#include "platform/forms/window/prompts.h"
#include "platform/forms/window/window.h"
#include "tests/support/robot/stage.h"

namespace testing_support {

inline constexpr platform::Reply Yes = platform::Reply::Yes;
inline constexpr platform::Reply No = platform::Reply::No;

// A user, who works on real windows with real key and mouse events.
//
//     user.Type("eDebtorId", "Acme").Click("bFinalise").Answer("Finalise this order to an invoice ?", Yes);
//
// Each verb returns when the program is idle or waits for the user, so a test reads on through message boxes and modal
// dialogs. Controls are looked for in the front window, by name, else by caption or label. A verb that cannot be done
// (no such control, a disabled one, an unanswered message in the way) throws, and so fails the test.
class Robot {
public:
    Robot();
    virtual ~Robot() = default;

    // Runs program code that may open a dialog or show a message.
    Robot& Do(platform::Action action);
    Robot& Show(platform::Window& window);

    // Keyboard
    Robot& Type(const QString& control, const QString& text);  // over its text; the focus stays in it
    Robot& Fill(const QString& control, const QString& text);  // the same, then Tab
    Robot& Keys(const QString& text);                          // wherever the focus is
    // While a message waits, a key goes to the message's window, as a key held down repeats into it; answer it with
    // Answer.
    Robot& Press(QKeyCombination key, int times = 1);
    Robot& Focus(const QString& control);

    // Mouse
    Robot& Click(const QString& control);
    Robot& ClickAt(QWidget& widget, QPoint place, Qt::MouseButton button = Qt::LeftButton);
    Robot& DoubleClickAt(QWidget& widget, QPoint place);
    Robot& Check(const QString& control, bool checked = true);
    // An item of a radio group, drop-down, list or set of tabs; in a check list it turns the tick over.
    Robot& Choose(const QString& control, const QString& item);
    // An item of one of the front window's pop-up or button menus, by name or caption.
    Robot& Command(const QString& item);
    // An item of the main window's menu bar: "Customers/Orders". Each menu on the way opens and must be seen whole.
    Robot& Menu(const QString& path);
    Robot& CloseBox();

    // Grids; a column is given by its name or caption
    Robot& GoToCell(const QString& grid, const QString& column);                       // in the current row
    Robot& TypeCell(const QString& grid, const QString& column, const QString& text);  // the editor stays open
    Robot& ClickCell(const QString& grid, int line, const QString& column);
    Robot& ClickRow(const QString& grid, const QString& text);  // the first row on screen with a cell of that text
    Robot& DoubleClickRow(const QString& grid, const QString& text);
    QString Cell(const QString& grid, const QString& column) const;  // of the current row; a tick is "[x]" or "[ ]"
    QStringList Cells(const QString& grid, const QString& column) const;  // of the lines on screen
    QStringList Rows(const QString& grid) const;                          // each line's cells, joined by "|"
    QString FocusedColumn(const QString& grid) const;

    // Prompts
    Robot& Answer(const QString& text, platform::Reply reply);
    Robot& Dismiss(const QString& text) { return Answer(text, platform::Reply::Ok); }
    Robot& AnswerPath(const std::optional<QString>& path);
    const platform::PathRequest* PathAsked() const;  // the file dialog that is waiting, if any
    // Lets timers run until the condition holds.
    Robot& WaitUntil(const std::function<bool()>& condition);

    // Looking
    QString Message() const;  // empty when none is waiting
    QString MessageTitle() const;
    platform::Window* FrontWindow() const;
    QString Title() const;  // of the front window; empty when there is none
    QString Text(const QString& control) const;
    QStringList Items(const QString& control) const;  // of a drop-down or a list
    bool Checked(const QString& control) const;
    bool Enabled(const QString& control) const;
    bool Visible(const QString& control) const;
    QString Focused() const;  // the control's name
    // The letters that more than one visible control of the front window answers to under Alt, as
    // "Alt+C: &Cancel, &Close"; empty when each has its own.
    QString SharedAccelerators() const;

    template <typename T = QWidget>
    T& Find(const QString& control) const {
        auto* found = dynamic_cast<T*>(&FindWidget(control));
        if (!found)
            Fail('"' + control + "\" is another kind of control");
        return *found;
    }

    // Saves the front top-level window as NAME.png in the folder $KOVRA_SCREENSHOTS; does nothing without it.
    Robot& Screenshot(const QString& name);

    [[noreturn]] void Fail(const QString& problem) const;

private:
    QWidget* TopLevel() const;
    QWidget* Search(const QString& control) const;
    QWidget& FindWidget(const QString& control) const;
    QWidget& Usable(const QString& control);
    Robot& SendKey(QKeyCombination key, const QString& text);
    Robot& Trigger(QAction* action, const QString& item);
    Robot& CloseMenus();
    // Fails when the menu that has just opened is not all on the screen.
    void CheckMenuPlace();

    Stage stage_;
};

}  // namespace testing_support
