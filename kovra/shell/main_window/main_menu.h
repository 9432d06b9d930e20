#pragma once

#include <map>

#include "kovra/common/office.h"
#include "kovra/shell/main_window/menu_table.h"
#include "platform/forms/controls/menu.h"

class QMenuBar;
class QToolBar;

namespace kovra {

// The menu bar and the toolbar, made from the menu table. An item is enabled when it has something to do: a window
// that is registered, or a command.
class MainMenu {
public:
    MainMenu(QMenuBar& bar, QToolBar& toolbar, WindowHost& host);

    // Gives an item its command. That of an item with a window runs first, and may throw to keep it from opening.
    void On(const QString& name, Action command);

    // Shows what the user of this office may choose. Null when no company is open.
    void PrepareMenuForUser(Office* office);

    QAction& Item(const QString& name) const { return *items_.at(name); }
    QAction* FindItem(const QString& name) const {
        const auto found = items_.find(name);
        return found == items_.end() ? nullptr : found->second;
    }

private:
    void Choose(const MenuEntry& entry);
    bool IsShown(const MenuEntry& entry) const;
    bool IsEnabled(const MenuEntry& entry) const;
    void FollowSettings();
    void ListWindows(Menu& menu);

    WindowHost& host_;
    Office* office_ = nullptr;
    bool archive_ = false;
    std::map<QString, QAction*> items_;
    std::map<QString, Action> commands_;
};

}  // namespace kovra
