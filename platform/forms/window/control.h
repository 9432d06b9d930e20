#pragma once

#include <QKeyCombination>
#include <QString>

#include "platform/core/event.h"
#include "platform/forms/window/guard.h"

class QKeyEvent;
class QWidget;

namespace platform {

// A key on its way to a control. A handler that sets `handled` stops it there.
struct KeyPress {
    explicit KeyPress(const QKeyEvent& event);

    // The number pad counts as the main keys, and its Enter as Qt::Key_Return.
    bool Is(QKeyCombination other) const { return key == other; }

    QKeyCombination key;
    QString text;
    bool handled = false;
};

// What a window knows of a widget that takes the focus. A class derives from a Qt widget and from this.
//
// When the focus moves within a window, the window calls Leave() on the control that had it and Arrive() on the one
// that gets it. Either may throw to refuse: the focus then goes back, or stays where the handler put it. Neither is
// called when a dialog or another window takes the focus. Of controls inside one another, such as a grid and its cell
// editor, the window sees only the outermost.
class Control {
public:
    virtual ~Control() = default;

    Event<> Enter;
    Event<> Exit;
    // After the window has seen the key, and before the widget does.
    Event<KeyPress&> KeyDown;

    // Handles one key, after committing what has been typed.
    void OnKey(QKeyCombination key, Action action);

    // Hands over what has been typed; throws when that is refused. Buttons, commands and function keys call it first.
    virtual void Commit() {}
    // Drops what has been typed. Cancel buttons call it.
    virtual void Discard() {}
    // True for a key that nobody may take from the control just now, such as Enter while its list is dropped down.
    virtual bool WantsKey(const KeyPress&) const { return false; }
    virtual void Arrive();
    virtual void Leave();

    // Takes the focus, turning to the page that the control is on. Exit and Enter follow after the current event.
    void Focus();
    // Fails a check: takes the focus and throws a UserError.
    [[noreturn]] void Refuse(const QString& message);

    QWidget& Widget();
};

// The outermost control that holds `widget`, or null.
Control* ControlOf(QWidget* widget);

// Gives `widget` the focus, turning to the page that it is on.
void FocusWidget(QWidget& widget);

// Commits the control that has the focus, if any; throws when it refuses.
void CommitFocusedEditor();

// Something whose state a window can keep between runs; see Window::Remember.
class Remembered {
public:
    virtual ~Remembered() = default;

    // Its name and the property that is kept: "cbShowAll_Checked".
    virtual QString StateKey() const = 0;
    virtual QString State() const = 0;
    virtual void SetState(const QString& state) = 0;
};

// A container that shows one page at a time.
class Paged {
public:
    virtual ~Paged() = default;
    virtual void ShowPageOf(QWidget& descendant) = 0;
};

}  // namespace platform
