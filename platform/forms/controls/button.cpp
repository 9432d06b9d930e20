/*
 * Brings a mouse click, an accelerator and the Return key onto one path: the clicked signal runs
 * Press, which settles or discards the focused editor and then opens the menu or raises Clicked.
 * The event handlers note beforehand how the press came about, in mouseDown_, clickedInto_ and
 * cameFrom_, so these must be set before the click and cleared only after it. Once a menu is set,
 * the size hint and the painting make room for its arrow.
 */
#include "platform/forms/controls/button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/forms/controls/menu.h"
#include "platform/forms/look/theme.h"
#include "platform/forms/window/prompts.h"
#include "platform/forms/window/window.h"

namespace platform {
namespace {

constexpr int kArrowWidth = 18;

}  // namespace

Button::Button(const QString& name, const QString& caption, Action action)
    : QPushButton(IconForCaption(caption), caption) {
    setObjectName(name);
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (action)
        Clicked += std::move(action);
    connect(this, &QPushButton::clicked, this, &Button::Press);
}

void Button::Press() {
    Window* window = Window::Of(this);
    // A click has moved the focus here before the press could see where it was.
    const QPointer<QWidget> cameFrom = mouseDown_ ? (clickedInto_ && window ? window->PreviousFocus() : nullptr)
                                                  : std::exchange(cameFrom_, nullptr).data();
    // Comparing this count before and after tells whether a question was refused during the press,
    // however deep in the handlers that happened.
    const int refusals = RefusalCount();
    // A handler of Clicked may delete the button, so members are touched after Guard only if this
    // pointer still holds.
    const QPointer<Button> self(this);
    Guard([&] {
        if (window && cancels_)
            window->DiscardEditor();
        else if (window && !window->SettleFocus())
            return;
        else if (window)
            window->CommitEditor();
        // A split button comes here only for its main part or Return; its arrow and the Down key
        // call OpenMenu directly and skip the editor handling above.
        if (menu_ && !split_)
            OpenMenu();
        else
            Clicked();
    });
    // The window may not be active again yet: the window manager gives it back the focus after the question's box has
    // gone, and then to the control that this sets.
    if (self && RefusalCount() != refusals && QWidget::window()->focusWidget() == this && cameFrom &&
        cameFrom != this && cameFrom->isVisible() && cameFrom->isEnabled())
        cameFrom->setFocus(Qt::OtherFocusReason);
}

Button& Button::SetIcon(const QString& themeName) {
    setIcon(ThemeIcon(themeName));
    return *this;
}

Button& Button::SetHint(const QString& hint) {
    setToolTip(hint);
    return *this;
}

Button& Button::SetCancels() {
    cancels_ = true;
    // A click must leave the focus in the editor, or leaving it would commit it.
    setFocusPolicy(Qt::TabFocus);
    return *this;
}

void Button::SetAlert(bool alert) {
    // Starts from an empty palette, so that passing false drops the alert colour and the button
    // inherits its colours again.
    QPalette colours;
    if (alert)
        colours.setColor(QPalette::ButtonText, AlertColour());
    setPalette(colours);
}

Button& Button::SetDropDown(Menu& menu) {
    // Only a pointer is kept, so the menu must live as long as the button can open it.
    menu_ = &menu;
    // Ties the menu to this widget, so that Qt also finds the shortcuts of its commands while it
    // is closed.
    addAction(menu.menuAction());
    // sizeHint grows with menu_, and the layout has to ask for it again.
    updateGeometry();
    return *this;
}

Button& Button::SetSplitMenu(Menu& menu) {
    split_ = true;
    return SetDropDown(menu);
}

void Button::OpenMenu() {
    menu_->OpenBeside(*this, rect(), !mouseDown_);
}

QRect Button::ArrowRect() const {
    return {width() - kArrowWidth, 0, kArrowWidth, height()};
}

QSize Button::sizeHint() const {
    QSize hint = QPushButton::sizeHint();
    // A hint 24 high gives a button 26 wide without a caption, or 44 with a menu's arrow beside
    // it.
    if (text().isEmpty())
        hint.setWidth(hint.height() + 2);
    return hint + QSize(menu_ ? kArrowWidth : 0, 0);
}

bool Button::event(QEvent* event) {
    if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->isAmbiguous())
        return QPushButton::event(event);
    // Qt would click after a pause, in which the next keys would go astray.
    if (!cancels_ && focusPolicy() != Qt::NoFocus) {
        // Must be read before setFocus moves the focus. The click below runs Press at once, which
        // takes this value and empties it.
        cameFrom_ = QApplication::focusWidget();
        setFocus(Qt::ShortcutFocusReason);
    }
    click();
    return true;
}

void Button::keyPressEvent(QKeyEvent* event) {
    const KeyPress press(*event);
    if (press.Is(Qt::Key_Return))
        click();
    else if (menu_ && press.Is(Qt::Key_Down))
        OpenMenu();
    else
        QPushButton::keyPressEvent(event);
}

void Button::mousePressEvent(QMouseEvent* event) {
    mouseDown_ = true;
    if (split_ && ArrowRect().contains(event->pos())) {
        // mouseDown_ is true during this call, so the menu opens without a preselected item. It is
        // reset here because the base class never sees this press and no click follows from it.
        OpenMenu();
        mouseDown_ = false;
    } else {
        QPushButton::mousePressEvent(event);
    }
}

void Button::mouseReleaseEvent(QMouseEvent* event) {
    const QPointer<Button> self(this);  // the click may close its window
    // The base class emits clicked from in here, so Press still finds mouseDown_ and clickedInto_
    // as the mouse press left them.
    QPushButton::mouseReleaseEvent(event);
    if (self)
        mouseDown_ = clickedInto_ = false;
}

void Button::focusInEvent(QFocusEvent* event) {
    clickedInto_ = event->reason() == Qt::MouseFocusReason;
    QPushButton::focusInEvent(event);
}

void Button::paintEvent(QPaintEvent* event) {
    if (!menu_)
        return QPushButton::paintEvent(event);
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // In a button 100 wide the arrow's strip starts at 82: the label is centred in what lies left
    // of it, and the arrow is drawn from 85 to 94.
    option.rect.setRight(ArrowRect().left());
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
    option.rect = ArrowRect().adjusted(3, 0, -5, 0);
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, option);
    if (split_) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(ArrowRect().left(), 5, ArrowRect().left(), height() - 6);
    }
}

Button* NewButton(const QString& name, const QString& caption, Action action) {
    // The button has no parent yet; whoever places it in a window gives it an owner.
    return new Button(name, caption, std::move(action));
}

Button* NewIconButton(const QString& name, const QString& icon, const QString& hint, Action action) {
    return &NewButton(name, {}, std::move(action))->SetIcon(icon).SetHint(hint);
}

}  // namespace platform
