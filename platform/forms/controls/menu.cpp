/*
 * Gives menus their commands and opens them beside a widget. A chosen command first commits the
 * focused editor and then raises Chosen. Context menus and drop-down buttons both open through
 * OpenBeside, which lets the menu settle its items, has PlaceBeside find a spot on the screen and,
 * when opened by key, selects the first usable item.
 */
#include "platform/forms/controls/menu.h"

#include <QAbstractScrollArea>
#include <QActionGroup>
#include <QScreen>
#include <algorithm>

#include "platform/forms/look/theme.h"

namespace platform {

Command::Command(const QString& name, const QString& caption, Action action)
    : QAction(IconForCaption(caption), caption) {
    setObjectName(name);
    if (action)
        Chosen += std::move(action);
    connect(this, &QAction::triggered, this, Guarded([this] {
                // Choosing from a menu or by shortcut need not take the focus from the editor, so
                // its text is committed here. If that throws, Chosen is not raised.
                CommitFocusedEditor();
                Chosen();
            }));
}

Command& Command::SetIcon(const QString& themeName) {
    setIcon(ThemeIcon(themeName));
    return *this;
}

Command& Command::SetChecked(bool checked) {
    // Qt shows a tick only on a checkable action. Setting it from the program does not trigger the
    // action, so Chosen stays quiet.
    setCheckable(true);
    setChecked(checked);
    return *this;
}

// A menu that opened empty had no size, and X11 never maps a window again once it had none: the menu could not be seen
// after that, even with items.
Menu::Menu(const QString& caption) : QMenu(caption) {
    setMinimumSize(1, 1);
}

Command& Menu::Add(const QString& name, const QString& caption, Action action) {
    auto* command = new Command(name, caption, std::move(action));
    // addAction does not take ownership; as a child, the command lives exactly as long as its
    // menu.
    command->setParent(this);
    addAction(command);
    return *command;
}

void Menu::AddExclusive(std::initializer_list<Command*> commands) {
    // The group makes ticking one command untick the others. It belongs to the menu, but the
    // commands keep their owners.
    auto* group = new QActionGroup(this);
    for (Command* command : commands) {
        command->setCheckable(true);
        addAction(group->addAction(command));
    }
}

Menu& Menu::AddMenu(const QString& caption) {
    auto* menu = new Menu(caption);
    // The flags must be passed along, or setParent would turn the popup into a plain child widget
    // inside its parent.
    menu->setParent(this, menu->windowFlags());
    addMenu(menu);
    return *menu;
}

void Menu::PopUpOn(QWidget& widget) {
    widget.addAction(menuAction());
    widget.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&widget, &QWidget::customContextMenuRequested, this, [this, &widget](const QPoint& place) {
        const auto* area = qobject_cast<QAbstractScrollArea*>(&widget);
        // Scroll areas report the place relative to their viewport, other widgets relative to
        // themselves.
        OpenBeside(area ? *area->viewport() : widget, QRect(place, QSize(1, 1)));
    });
}

void Menu::OpenBeside(const QWidget& widget, const QRect& area, bool byKey) {
    // Its items must be settled before its size is known.
    if (!Guard([this] { BeforeShow(); }))
        return;
    prepared_ = true;
    popup(PlaceBeside(*this, widget, area));
    prepared_ = false;
    // Read only now, as BeforeShow may have changed the items.
    const QList<QAction*> items = actions();
    const auto first = std::ranges::find_if(
        items, [](const QAction* item) { return item->isVisible() && item->isEnabled() && !item->isSeparator(); });
    if (byKey && first != items.end())
        setActiveAction(*first);
}

QPoint PlaceBeside(const QMenu& menu, const QWidget& widget, const QRect& area) {
    const QRect anchor(widget.mapToGlobal(area.topLeft()), area.size());
    const QSize size = menu.sizeHint();
    const QRect screen = widget.screen()->availableGeometry();
    const QRect window = screen & widget.window()->frameGeometry();
    // Prefers to stay within the visible part of the window, and uses the whole screen if the menu
    // does not fit there.
    const QRect room = window.width() >= size.width() && window.height() >= size.height() ? window : screen;

    QPoint place(anchor.left(), anchor.bottom() + 1);
    if (place.x() + size.width() > room.right() + 1)
        place.setX(anchor.right() + 1 - size.width());
    if (place.y() + size.height() > room.bottom() + 1)
        place.setY(anchor.top() - size.height());
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow; a menu wider than the room then starts at its left edge.
    place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    return place;
}

}  // namespace platform
