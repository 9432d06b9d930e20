/*
 * Records the stacking of top-level windows through an event filter on the whole application,
 * installed while the application object is being constructed. Events that bring a window forward
 * move it to the head of one list, and Stacking::FrontFirst hands out a copy of that list.
 */
#include "tests/support/robot/stacking.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace testing_support {
namespace {

class Watch : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::WindowActivate && type != QEvent::ZOrderChange)
            return false;
        // A top-level window is sent a z-order change when it is raised; the program never lowers one.
        if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow())
            ToFront(widget);
        // The filter only looks on; the event goes on to its receiver.
        return false;
    }

    QList<QWidget*> FrontFirst() {
        // A deleted window leaves a null pointer behind, which must not reach the caller.
        std::erase_if(windows_, [](const QPointer<QWidget>& window) { return !window; });
        QList<QWidget*> windows;
        for (const QPointer<QWidget>& window : windows_)
            windows << window.data();
        return windows;
    }

private:
    void ToFront(QWidget* widget) {
        // The old entry goes first, so that a window is listed once.
        std::erase_if(windows_, [widget](const QPointer<QWidget>& window) { return !window || window == widget; });
        windows_.insert(windows_.begin(), widget);
    }

    std::vector<QPointer<QWidget>> windows_;
};

Watch& TheWatch() {
    static Watch watch;
    return watch;
}

// Before any window is shown.
void StartWatching() {
    QCoreApplication::instance()->installEventFilter(&TheWatch());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartWatching)

QList<QWidget*> Stacking::FrontFirst() {
    return TheWatch().FrontFirst();
}

}  // namespace testing_support
