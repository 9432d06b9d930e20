/*
 * Builds the menu bar and the toolbar from flat tables and decides which items the user sees and
 * can choose. The constructor makes an action for each entry and keeps it by name, On attaches
 * commands, and Choose runs an entry's command before its window. PrepareMenuForUser has to be
 * called again whenever the office changes, since the other methods use the pointer that it
 * stores, and after On, since a plain item is enabled by having a command.
 */
#include "kovra/shell/main_window/main_menu.h"

#include <QMenuBar>
#include <QToolBar>
#include <cassert>

#include "kovra/procs/settings.h"
#include "kovra/schema/tables.h"
#include "platform/forms/look/theme.h"
#include "platform/forms/window/window_host.h"

namespace kovra {
namespace {

constexpr int kWarehouseRules = MenuEntry::kWithWarehouses | MenuEntry::kWithoutWarehouses;

bool HasSubmenu(const MenuEntry& entry) {
    // The table is one array, so the entry after this one in memory is the next line of the tree.
    // The last entry has none after it and must be ruled out first.
    return &entry != &MenuEntries().back() && (&entry + 1)->level > entry.level;
}

// Qt reads a single & as the mark of a shortcut letter, so "Parts & Labour" has to become "Parts
// && Labour" to be shown as it is.
QString Literal(QString caption) {
    return caption.replace('&', "&&");
}

}  // namespace

MainMenu::MainMenu(QMenuBar& bar, QToolBar& toolbar, WindowHost& host) : host_(host) {
    std::vector<Menu*> path;
    for (const MenuEntry& entry : MenuEntries()) {
        // Cuts the path back to the menus above this entry. After an item at level 2, an entry at
        // level 1 leaves just the top menu. An entry may be at most one level below the menu
        // before it, or resize would add null menus.
        path.resize(entry.level);
        if (entry.Has(MenuEntry::kAfterSeparator))
            path.back()->AddSeparator();

        QAction*& item = items_[entry.name];
        if (path.empty()) {
            auto* menu = new Menu(entry.caption);
            menu->setParent(&bar, menu->windowFlags());
            menu->BeforeShow += [this] { FollowSettings(); };
            item = bar.addMenu(path.emplace_back(menu));
        } else if (HasSubmenu(entry)) {
            item = path.emplace_back(&path.back()->AddMenu(entry.caption))->menuAction();
        } else {
            item = &path.back()->Add(entry.name, entry.caption, [this, &entry] { Choose(entry); });
        }
        item->setObjectName(entry.name);
    }

    auto& windows = static_cast<Menu&>(*Item("mWindows").menu());
    windows.BeforeShow += [this, &windows] { ListWindows(windows); };

    for (const ToolbarEntry& tool : ToolbarEntries()) {
        if (tool.afterSeparator)
            toolbar.addSeparator();
        Item(tool.name).setIcon(ThemeIcon(tool.icon));
        toolbar.addAction(&Item(tool.name));
    }
}

void MainMenu::On(const QString& name, Action command) {
    assert(items_.contains(name));
    commands_[name] = std::move(command);
}

void MainMenu::Choose(const MenuEntry& entry) {
    if (const auto command = commands_.find(entry.name); command != commands_.end())
        command->second();
    if (entry.window)
        office_->Run(entry.window);
}

void MainMenu::PrepareMenuForUser(Office* office) {
    office_ = office;
    archive_ = office && office->Books().Setting(System.DatabaseType) == "ARCH";
    for (const MenuEntry& entry : MenuEntries()) {
        Item(entry.name).setVisible(IsShown(entry));
        Item(entry.name).setEnabled(IsEnabled(entry));
    }
    // IsShown hides an entry with a right while there is no office, which must not happen to the
    // item that opens a company.
    if (!office)
        Item("mOpenCompany").setVisible(true);
}

bool MainMenu::IsShown(const MenuEntry& entry) const {
    if (entry.Has(MenuEntry::kNever) || (archive_ && entry.Has(MenuEntry::kLiveOnly)))
        return false;
    if (!office_)
        return !entry.right;
    Company& company = office_->Books();
    // An entry with neither flag skips this test. With kWithWarehouses alone it is shown when the
    // setting is true, and with kWithoutWarehouses alone when it is false.
    if (entry.Has(kWarehouseRules) && company.Setting(System.UseWarehouse) != entry.Has(MenuEntry::kWithWarehouses))
        return false;
    return !entry.right || company.TestAccess(*entry.right);
}

// The window is looked at first, so an entry that has both a window and a command stays disabled
// while its window is not registered.
bool MainMenu::IsEnabled(const MenuEntry& entry) const {
    if (entry.window)
        return office_ && office_->Has(entry.window);
    if (Item(entry.name).menu())
        return office_ || !entry.Has(MenuEntry::kNeedsCompany);
    return commands_.contains(entry.name);
}

// The settings may have been changed at any workstation since the menus were prepared.
void MainMenu::FollowSettings() {
    if (!office_)
        return;
    for (const MenuEntry& entry : MenuEntries()) {
        if (entry.Has(kWarehouseRules))
            Item(entry.name).setVisible(IsShown(entry));
    }
    Item("mPeiCodes").setText(Literal(GetPeiCaption(office_->Books())));
}

void MainMenu::ListWindows(Menu& menu) {
    menu.clear();
    for (Window* window : host_.Windows()) {
        // The QPointer turns null if the window is destroyed before its item is chosen, and the
        // item then does nothing.
        menu.Add(window->objectName(), Literal(window->windowTitle()),
                 [this, open = QPointer(window)] {
                     if (open)
                         host_.BringForward(*open);
                 })
            .SetChecked(window == host_.ActiveWindow());
    }
}

}  // namespace kovra
