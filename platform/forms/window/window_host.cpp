#include "platform/forms/window/window_host.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QStyle>

#include "platform/forms/look/theme.h"

namespace platform {
namespace {

Window* WindowIn(const QMdiSubWindow* frame) {
    auto* window = frame ? dynamic_cast<Window*>(frame->widget()) : nullptr;
    return window && window->IsOpen() ? window : nullptr;
}

}  // namespace

class WindowHost::Frame : public QMdiSubWindow {
protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (Window* window = WindowIn(this))
            window->CloseBoxPressed();
    }
};

WindowHost::WindowHost() {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setActivationOrder(ActivationHistoryOrder);
    setOption(DontMaximizeSubWindowOnActivation);
    setBackground(CurrentScheme().body);
}

WindowHost::~WindowHost() {
    qDeleteAll(subWindowList());
}

void WindowHost::Open(std::unique_ptr<Window> owned) {
    Window& window = *owned;
    auto frame = std::make_unique<Frame>();
    frame->setWidget(owned.release());
    frame->hide();
    addSubWindow(frame.get());
    frame->move(NextPlace());
    window.OpenIn(viewport()->rect(), false);
    if (!window.IsOpen())
        return;
    window.AfterClose += [this, frame = frame.release()] {
        frame->deleteLater();
        for (QMdiSubWindow* other : subWindowList(ActivationHistoryOrder)) {
            if (WindowIn(other))
                setActiveSubWindow(other);
        }
        WindowsChanged();
    };
    BringForward(window);
    WindowsChanged();
}

QPoint WindowHost::NextPlace() const {
    constexpr int kPlaces = 6;
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QPoint(step, step) * (static_cast<int>(Windows().size()) % kPlaces);
}

void WindowHost::BringForward(Window& window) {
    auto* frame = static_cast<QMdiSubWindow*>(window.parentWidget());
    if (frame->isMinimized())
        frame->showNormal();
    setActiveSubWindow(frame);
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
    for (auto windows = Windows(); !windows.empty(); windows = Windows()) {
        BringForward(*windows.back());
        windows.back()->Close();
    }
    qDeleteAll(subWindowList());
}

void WindowHost::SetBackground(const QColor& colour, const QPixmap& picture) {
    picture_ = picture;
    setBackground(colour);
    viewport()->update();
}

void WindowHost::paintEvent(QPaintEvent* event) {
    QMdiArea::paintEvent(event);
    QPainter painter(viewport());
    style()->drawItemPixmap(&painter, viewport()->rect(), Qt::AlignCenter, picture_);
}

}  // namespace platform
