#pragma once

#include <QAction>
#include <QMenu>
#include <utility>

#include "platform/forms/window/control.h"

namespace platform {

// An item of a menu or tool bar. Choosing it first commits the focused editor.
class Command : public QAction, public Remembered {
public:
    Command(const QString& name, const QString& caption, Action action = {});

    // For an item with a tick, after the tick has changed.
    Event<> Chosen;

    Command& SetIcon(const QString& themeName);
    // Gives the item a tick that choosing it turns over.
    Command& SetChecked(bool checked);
    bool Checked() const { return isChecked(); }

    QString StateKey() const override { return objectName() + "_Checked"; }
    QString State() const override { return isChecked() ? "1" : "0"; }
    void SetState(const QString& state) override { SetChecked(state != "0"); }
};

// A pop-up menu, the menu of a button, or a menu of the menu bar.
class Menu : public QMenu {
public:
    explicit Menu(const QString& caption = {});

    // The moment to enable and tick its items.
    Event<> BeforeShow;

    // An item that the menu owns.
    Command& Add(const QString& name, const QString& caption, Action action);
    void Add(Command& command) { addAction(&command); }
    // Items of which exactly one is ticked.
    void AddExclusive(std::initializer_list<Command*> commands);
    void AddSeparator() { addSeparator(); }
    Menu& AddMenu(const QString& caption);

    // Opens on a right click or the menu key in `widget`.
    void PopUpOn(QWidget& widget);
    // Opens as a drop-down of `area` in `widget`: see PlaceBeside. Opened by a key, its first item is highlighted, so
    // that Enter chooses it.
    void OpenBeside(const QWidget& widget, const QRect& area, bool byKey = false);

private:
    bool prepared_ = false;  // BeforeShow has run for the coming show
    QMetaObject::Connection showing_ = connect(this, &QMenu::aboutToShow, this, Guarded([this] {
                                                   if (!std::exchange(prepared_, false))
                                                       BeforeShow();
                                               }));
};

// Where `menu` goes to open under `area` of `widget` (a button, or the point of a click), or over it where there is no
// room below; right-aligned with it where there is none to the right. It stays within the screen, and within the window
// too where it fits there: some windowing systems place a pop-up by its window alone.
QPoint PlaceBeside(const QMenu& menu, const QWidget& widget, const QRect& area);

}  // namespace platform
