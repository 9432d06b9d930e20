#include "platform/forms/controls/menu.h"

#include <QAbstractScrollArea>
#include <QActionGroup>

#include "platform/forms/look/theme.h"

namespace platform {

Command::Command(const QString& name, const QString& caption, Action action)
    : QAction(IconForCaption(caption), caption) {
    setObjectName(name);
    if (action)
        Chosen += std::move(action);
    connect(this, &QAction::triggered, this, Guarded([this] {
                CommitFocusedEditor();
                Chosen();
            }));
}

Command& Command::SetIcon(const QString& themeName) {
    setIcon(ThemeIcon(themeName));
    return *this;
}

Command& Command::SetChecked(bool checked) {
    setCheckable(true);
    setChecked(checked);
    return *this;
}

Command& Menu::Add(const QString& name, const QString& caption, Action action) {
    auto* command = new Command(name, caption, std::move(action));
    command->setParent(this);
    addAction(command);
    return *command;
}

void Menu::AddExclusive(std::initializer_list<Command*> commands) {
    auto* group = new QActionGroup(this);
    for (Command* command : commands) {
        command->setCheckable(true);
        addAction(group->addAction(command));
    }
}

Menu& Menu::AddMenu(const QString& caption) {
    auto* menu = new Menu(caption);
    menu->setParent(this, menu->windowFlags());
    addMenu(menu);
    return *menu;
}

void Menu::PopUpOn(QWidget& widget) {
    widget.addAction(menuAction());
    widget.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&widget, &QWidget::customContextMenuRequested, this, [this, &widget](const QPoint& place) {
        const auto* area = qobject_cast<QAbstractScrollArea*>(&widget);
        popup((area ? area->viewport() : &widget)->mapToGlobal(place));
    });
}

}  // namespace platform
