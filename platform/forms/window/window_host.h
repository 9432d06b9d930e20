#pragma once

#include <QMdiArea>
#include <QPixmap>
#include <memory>
#include <vector>

#include "platform/core/event.h"
#include "platform/forms/window/window.h"

namespace platform {

// The client area of a main window, which holds its child windows. Ctrl+F6 and Ctrl+Tab bring the next one forward,
// with Shift the one before, and Ctrl+F4 closes the front one, wherever the focus is in the main window.
class WindowHost : public QMdiArea {
public:
    WindowHost();
    ~WindowHost() override;

    // A child window has opened or closed.
    Event<> WindowsChanged;

    // Shows `window` and keeps it until it has closed. Throws when its BeforeShow does.
    void Open(std::unique_ptr<Window> window);
    void BringForward(Window& window);
    // In the order of Windows(), round from the last to the first; `step` is 1 or -1.
    void BringNextForward(int step);

    // The open windows, oldest first.
    std::vector<Window*> Windows() const;
    Window* ActiveWindow() const;

    // Closes and destroys every window; throws, leaving the rest open, when one refuses. Not for a child's own
    // handlers.
    void CloseAll();

    // The picture is centred; it may be null.
    void SetBackground(const QColor& colour, const QPixmap& picture = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Frame;

    QPoint NextPlace() const;

    QPixmap picture_;
};

}  // namespace platform
