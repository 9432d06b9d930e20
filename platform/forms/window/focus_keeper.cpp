#include "platform/forms/window/focus_keeper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

#include "platform/forms/window/prompts.h"
#include "platform/forms/window/window.h"

namespace platform {
namespace {

// The first button or label of the window that the user can reach and that has this accelerator.
template <typename Widget>
Widget* FindByAccelerator(const Window& window, const QKeySequence& key) {
    for (Widget* widget : window.findChildren<Widget*>()) {
        if (widget->isVisible() && widget->isEnabled() && QKeySequence::mnemonic(widget->text()) == key)
            return widget;
    }
    return nullptr;
}

// Where several have one accelerator Qt would only offer each in turn. It is the window's before the menu bar's, and a
// button's before a label's.
bool RouteSharedAccelerator(const QKeySequence& key) {
    const Window* window = Window::Of(QApplication::focusWidget());
    if (!window)
        return false;
    if (auto* button = FindByAccelerator<QPushButton>(*window, key)) {
        QShortcutEvent sole(key, 0);
        return QApplication::sendEvent(button, &sole);
    }
    const auto* label = FindByAccelerator<QLabel>(*window, key);
    if (!label || !label->buddy())
        return false;
    label->buddy()->setFocus(Qt::ShortcutFocusReason);
    return true;
}

// Watches all input: settles the focus first, and shows keys to the window and the control before the widget.
// Alt with a letter is a command, never typing, also where no window of ours has the focus.
class InputRouter : public QObject {
public:
    InputRouter() : QObject(qApp) {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this] { RunLater(*this, SettleFocusedWindow); });
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Shortcut) {
            const auto& shortcut = static_cast<QShortcutEvent&>(*event);
            return shortcut.isAmbiguous() && RouteSharedAccelerator(shortcut.key());
        }
        if ((type != QEvent::KeyPress && type != QEvent::MouseButtonPress) || !receiver->isWidgetType() ||
            QApplication::activePopupWidget())
            return false;
        auto* widget = static_cast<QWidget*>(receiver);
        Window* window = Window::Of(widget);
        const bool open = window && window->IsOpen();
        if (type == QEvent::MouseButtonPress)
            return open && RoutePress(*window, widget);
        // A key that nobody takes comes by again for each parent.
        const bool first = widget == QApplication::focusWidget() || (!QApplication::focusWidget() && widget == window);
        if (!first || retyping_)
            return false;
        auto& key = static_cast<QKeyEvent&>(*event);
        // A message's box has the window that asked for its parent, but the keys typed into it are the box's: a key
        // held down must not ask the question again over itself.
        const bool ours = open && widget->window() == window->window();
        if (ours && RouteKey(*window, widget, key))
            return true;
        return TypesUnderAlt(key) && Retype(widget, key);
    }

private:
    static void SettleFocusedWindow() {
        if (Window* window = Window::Of(QApplication::focusWidget()))
            window->SettleFocus();
    }

    static bool RoutePress(Window& window, const QPointer<QWidget>& widget) {
        const int prompts = PromptCount();
        if (!window.SettleFocus() || !widget)
            return true;
        if (PromptCount() == prompts)
            return false;
        // A dialog came between this press and its release.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->click();
        return true;
    }

    // Alt with a letter that no button, label or menu has taken would type the letter into a box.
    static bool TypesUnderAlt(const QKeyEvent& event) {
        const Qt::KeyboardModifiers held = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        return held == Qt::AltModifier && !event.text().isEmpty() && event.text().front().isPrint();
    }

    // Hands the key on without its text, for those that look at the key itself.
    bool Retype(QWidget* widget, const QKeyEvent& event) {
        QKeyEvent plain(event.type(), event.key(), event.modifiers(), event.nativeScanCode(), event.nativeVirtualKey(),
                        event.nativeModifiers(), QString(), event.isAutoRepeat(), event.count());
        const QScopedValueRollback again(retyping_, true);
        QApplication::sendEvent(widget, &plain);
        return true;
    }

    static bool RouteKey(Window& window, const QPointer<QWidget>& widget, const QKeyEvent& event) {
        if (!window.SettleFocus() || !widget)
            return true;
        KeyPress press(event);
        if (const auto* focused = dynamic_cast<Control*>(widget.data()); focused && focused->WantsKey(press))
            return false;
        const bool done = Guard([&] {
            window.KeyDown(press);
            if (Control* control = press.handled ? nullptr : ControlOf(widget))
                control->KeyDown(press);
        });
        return !done || press.handled || !widget;
    }

    bool retyping_ = false;
};

}  // namespace

FocusKeeper::FocusKeeper(Window& window) : window_(window) {
    static QPointer<InputRouter> router;
    if (!router)
        router = new InputRouter;
}

QWidget* FocusKeeper::Holder() const {
    QWidget* focus = window_.focusWidget();
    Control* control = ControlOf(focus);
    return control ? &control->Widget() : focus;
}

bool FocusKeeper::Settle() {
    const QWidget* modal = QApplication::activeModalWidget();
    if (settling_ || !window_.IsOpen() || (modal && modal != window_.window()) || Holder() == current_)
        return true;
    const QScopedValueRollback busy(settling_, true);
    const QPointer<QWidget> previous = current_;
    if (!Notify(previous, true, previous) || (previous && Holder() == previous))
        return false;
    current_ = Holder();
    previous_ = previous;
    return !window_.IsOpen() || Notify(current_, false, previous);
}

bool FocusKeeper::Notify(QWidget* widget, bool leaving, QWidget* fallBack) {
    auto* control = dynamic_cast<Control*>(widget);
    if (!control)
        return true;
    const QWidget* holder = Holder();
    return Guard([&] {
        try {
            leaving ? control->Leave() : control->Arrive();
        } catch (...) {
            if (fallBack && Holder() == holder)
                FocusWidget(*fallBack);
            current_ = Holder();
            throw;
        }
    });
}

}  // namespace platform
