#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

class Window;

// Calls Leave and Arrive on the controls of one window.
//
// Qt moves the focus without asking, and from places where no handler may run. So the handlers run afterwards: before
// the next key or click is delivered, or else once the current event has been handled. A refusal moves the focus back
// and swallows that key or click.
class FocusKeeper {
public:
    explicit FocusKeeper(Window& window);

    // False when the control that had the focus kept it, or the next one refused it.
    bool Settle();
    void Reset() { current_ = previous_ = nullptr; }
    // The control that had the focus before the one that has it now.
    QWidget* Previous() const { return previous_; }

private:
    QWidget* Holder() const;
    bool Notify(QWidget* widget, bool leaving, QWidget* fallBack);

    Window& window_;
    QPointer<QWidget> current_;  // has been told that it has the focus
    QPointer<QWidget> previous_;
    bool settling_ = false;
};

}  // namespace platform
