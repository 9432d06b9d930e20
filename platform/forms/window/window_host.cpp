/*
 * Keeps child windows as subwindows of an MDI area, putting a frame around each one that passes
 * its close box on to the window instead of closing by itself. Open places the window in a frame,
 * lets it show itself, and ties the end of the frame to the window's AfterClose. No list of
 * windows is stored: Windows() reads them off the frames on each call and leaves out those no
 * longer open. The shortcuts, the cascade of new windows and CloseAll work from what that reading
 * gives.
 */
#include "platform/forms/window/window_host.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <algorithm>

#include "platform/forms/look/theme.h"

namespace platform {
namespace {

// A closed window stays in its frame until the frame's deleteLater runs; the IsOpen test keeps it
// out of the lists meanwhile. A null frame gives null.
Window* WindowIn(const QMdiSubWindow* frame) {
    auto* window = frame ? dynamic_cast<Window*>(frame->widget()) : nullptr;
    return window && window->IsOpen() ? window : nullptr;
}

}  // namespace

class WindowHost::Frame : public QMdiSubWindow {
public:
    // Each frame's menu would claim the keys that close a window, so that with two windows open none of them would
    // have them; the host closes the front one instead.
    Frame() {
        for (QAction* action : systemMenu() ? systemMenu()->actions() : QList<QAction*>()) {
            // In the widget context the key works only while the menu itself has the focus, which
            // leaves it free for the host's own shortcut.
            if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4)))
                action->setShortcutContext(Qt::WidgetShortcut);
        }
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        // Refused whatever the window answers: the frame goes away through AfterClose, once the
        // window has really closed.
        event->ignore();
        if (Window* window = WindowIn(this))
            window->CloseBoxPressed();
    }
};

WindowHost::WindowHost() {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setActivationOrder(ActivationHistoryOrder);
    // Otherwise activating a window while a maximized one is in front would maximize it too.
    setOption(DontMaximizeSubWindowOnActivation);
    setBackground(CurrentScheme().body);

    const auto onKeys = [this](std::initializer_list<QKeyCombination> keys, auto action) {
        for (const QKeyCombination key : keys) {
            auto* shortcut = new QShortcut(key, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, Guarded(action));
        }
    };
    onKeys({Qt::CTRL | Qt::Key_F6, Qt::CTRL | Qt::Key_Tab}, [this] { BringNextForward(1); });
    // Qt reports Tab with Shift held as Key_Backtab, so that is the key to name here.
    onKeys({Qt::CTRL | Qt::SHIFT | Qt::Key_F6, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab},
           [this] { BringNextForward(-1); });
    onKeys({Qt::CTRL | Qt::Key_F4}, [this] {
        if (Window* window = ActiveWindow())
            window->CloseBoxPressed();
    });
}

WindowHost::~WindowHost() {
    // Done here, while the host's own members still exist; the base class would delete its
    // children after they are gone.
    qDeleteAll(subWindowList());
}

void WindowHost::Open(std::unique_ptr<Window> owned) {
    Window& window = *owned;
    auto frame = std::make_unique<Frame>();
    // The frame owns the window from here. Until release() below, the unique_ptr destroys both if
    // OpenIn throws or the window is not open afterwards.
    frame->setWidget(owned.release());
    frame->hide();
    addSubWindow(frame.get());
    frame->move(NextPlace());
    window.OpenIn(viewport()->rect(), false);
    if (!window.IsOpen())
        return;
    window.AfterClose += [this, frame = frame.release()] {
        // Not deleted at once, since this handler is called from the window that the frame owns.
        frame->deleteLater();
        // The history runs from the earliest activated to the latest, so activating them in turn
        // keeps that order and ends with the window that was last in front.
        for (QMdiSubWindow* other : subWindowList(ActivationHistoryOrder)) {
            if (WindowIn(other))
                setActiveSubWindow(other);
        }
        WindowsChanged();
    };
    BringForward(window);
    WindowsChanged();
}

// Cascades by the height of a title bar: at 30 pixels with four windows open the next goes to
// (120, 120), and with six open it starts again at the corner.
QPoint WindowHost::NextPlace() const {
    constexpr int kPlaces = 6;
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QPoint(step, step) * (static_cast<int>(Windows().size()) % kPlaces);
}

void WindowHost::BringForward(Window& window) {
    // The cast holds for windows shown through Open, whose parent is their frame.
    auto* frame = static_cast<QMdiSubWindow*>(window.parentWidget());
    if (frame->isMinimized())
        frame->showNormal();
    setActiveSubWindow(frame);
}

void WindowHost::BringNextForward(int step) {
    const std::vector<Window*> windows = Windows();
    if (windows.empty())
        return;
    const auto active = std::ranges::find(windows, ActiveWindow());
    const auto count = static_cast<std::ptrdiff_t>(windows.size());
    // With no active window, -1 or 0 makes a step forward land on the first window and a step back
    // on the last. Adding count keeps the remainder from being negative: of three windows, one
    // back from index 0 is (-1 + 3) % 3 = 2.
    const std::ptrdiff_t at = active == windows.end() ? (step > 0 ? -1 : 0) : active - windows.begin();
    BringForward(*windows[((at + step) % count + count) % count]);
}

std::vector<Window*> WindowHost::Windows() const {
    std::vector<Window*> windows;
    for (const QMdiSubWindow* frame : subWindowList()) {
        if (Window* window = WindowIn(frame))
            windows.push_back(window);
    }
    return windows;
}

Window* WindowHost::ActiveWindow() const {
    return WindowIn(currentSubWindow());
}

void WindowHost::CloseAll() {
    // Read afresh on each turn, as closing one window may close others. An exception from Close
    // leaves the loop with the remaining windows open.
    for (auto windows = Windows(); !windows.empty(); windows = Windows()) {
        BringForward(*windows.back());
        windows.back()->Close();
    }
    // The closed windows' frames are still waiting for deleteLater. Deleting them now would pull a
    // window from under its own handler, if one had called this.
    qDeleteAll(subWindowList());
}

void WindowHost::SetBackground(const QColor& colour, const QPixmap& picture) {
    picture_ = picture;
    setBackground(colour);
    viewport()->update();
}

void WindowHost::paintEvent(QPaintEvent* event) {
    // The base paints the background, so it must come before the picture.
    QMdiArea::paintEvent(event);
    QPainter painter(viewport());
    style()->drawItemPixmap(&painter, viewport()->rect(), Qt::AlignCenter, picture_);
}

}  // namespace platform
