/*
 * Sorts the menu's entries into the categories offered for the toolbar, and lists the toolbar as
 * designed. The menu is a flat table in which each entry has a level, so parents are worked out
 * from the order of the entries.
 */
#include "kovra/shell/main_window/toolbar_items.h"

#include <QString>
#include <algorithm>
#include <ranges>

namespace kovra {
namespace {

// The menus, and the submenus of System, that have a category of their own.
constexpr std::pair<const char*, const char*> kMenuCategories[] = {
    {"mFile", "File"},       {"mDebtors", "Customers"}, {"mCreditors", "Suppliers"},
    {"mStock", "Stock"},     {"mProjects", "Projects"}, {"mCodes", "Codes"},
    {"mSystem", "System"},   {"mSecurity", "Security"}, {"mArchiveMenu", "Archiving"},
    {"mHelp", "Help"},       {"mWindows", "Window"},    {"smReportSetup", "Report Setup"},
    {"mXero", "Accounting"},
};

const char* CategoryOfMenu(const char* name) {
    const auto* found =
        std::ranges::find_if(kMenuCategories, [&](const auto& pair) { return qstrcmp(pair.first, name) == 0; });
    return found == std::end(kMenuCategories) ? nullptr : found->second;
}

bool OpensMenu(const MenuEntry& entry) {
    // The entry must be an element of the table itself, not a copy, since its neighbour is read.
    // An entry at level 1 followed by one at level 2 opens a submenu.
    return &entry != &MenuEntries().back() && (&entry + 1)->level > entry.level;
}

QString CategoryOf(const MenuEntry& entry, const std::vector<const char*>& path) {
    if (entry.level == 0 && qstrcmp(entry.name, "mWindows") == 0)
        return "Window";
    if (entry.level == 0 || OpensMenu(entry))
        return "Menus";
    // Searches from the innermost menu outwards, so an item in smReportSetup within mSystem falls
    // under "Report Setup", not "System".
    for (const char* menu : path | std::views::reverse) {
        if (const char* category = CategoryOfMenu(menu))
            return category;
    }
    return "Default";
}

}  // namespace

const QStringList& ToolbarCategories() {
    static const QStringList categories{"Default",  "File",   "Customers",    "Suppliers", "Stock",
                                        "Projects", "Codes",  "System",       "Security",  "Archiving",
                                        "Help",     "Window", "Report Setup", "Menus",     "Accounting"};
    return categories;
}

std::vector<const MenuEntry*> ItemsOf(const QString& category) {
    std::vector<const MenuEntry*> items;
    if (category == "Default") {
        // Every toolbar entry needs a menu entry of the same name, as the search result is
        // dereferenced unchecked.
        for (const ToolbarEntry& tool : ToolbarEntries())
            items.push_back(&*std::ranges::find_if(
                MenuEntries(), [&](const MenuEntry& e) { return qstrcmp(e.name, tool.name) == 0; }));
        return items;
    }
    std::vector<const char*> path;
    for (const MenuEntry& entry : MenuEntries()) {
        // Cuts the path back to the entry's ancestors: for a level 1 entry, only the top menu's
        // name remains.
        path.resize(entry.level);
        if (!entry.Has(MenuEntry::kNever) && CategoryOf(entry, path) == category)
            items.push_back(&entry);
        // Entries left out of the result are added too, so that the items beneath them keep a
        // correct path.
        path.push_back(entry.name);
    }
    return items;
}

QStringList DesignedToolbar() {
    QStringList items;
    for (const ToolbarEntry& tool : ToolbarEntries()) {
        if (tool.afterSeparator)
            items << kToolbarSeparator;
        items << tool.name;
    }
    return items;
}

}  // namespace kovra
