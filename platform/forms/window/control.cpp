#include "platform/forms/window/control.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "platform/core/errors.h"
#include "platform/forms/window/window.h"

namespace platform {

KeyPress::KeyPress(const QKeyEvent& event)
    : key(event.modifiers() & ~Qt::KeypadModifier,
          event.key() == Qt::Key_Enter ? Qt::Key_Return : static_cast<Qt::Key>(event.key())),
      text(event.text()) {}

void Control::OnKey(QKeyCombination key, Action action) {
    KeyDown += [this, key, action = std::move(action)](KeyPress& press) {
        if (press.handled || !press.Is(key))
            return;
        press.handled = true;
        Commit();
        action();
    };
}

void Control::Arrive() {
    Enter();
}

void Control::Leave() {
    Commit();
    Exit();
}

void Control::Focus() {
    FocusWidget(Widget());
}

void Control::Refuse(const QString& message) {
    Focus();
    throw UserError(message);
}

QWidget& Control::Widget() {
    return dynamic_cast<QWidget&>(*this);
}

Control* ControlOf(QWidget* widget) {
    Control* outermost = nullptr;
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (auto* control = dynamic_cast<Control*>(widget))
            outermost = control;
    }
    return outermost;
}

void FocusWidget(QWidget& widget) {
    for (QWidget* parent = widget.parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* paged = dynamic_cast<Paged*>(parent))
            paged->ShowPageOf(widget);
    }
    if (Window* window = Window::Of(&widget); window && !window->isVisible())
        window->SetFirstFocus(widget);
    else
        widget.setFocus(Qt::TabFocusReason);  // as if by Tab, so that an editor selects its text
    // A window that is not active, as just after a message's box has gone, gets the focus only when the window manager
    // makes it active again, and then not as by Tab: what is typed next must still go over the text.
    QWidget* editor = &widget;
    while (editor->focusProxy())
        editor = editor->focusProxy();
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && !line->isActiveWindow() && line->window()->isVisible())
        line->selectAll();
}

void CommitFocusedEditor() {
    if (Control* control = ControlOf(QApplication::focusWidget()))
        control->Commit();
}

}  // namespace platform
