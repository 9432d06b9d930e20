#pragma once

#include <QStringList>
#include <vector>

#include "kovra/shell/main_window/menu_table.h"

namespace kovra {

// The categories under which the toolbar's customisation offers the menu's items, in the order shown. "Default" holds
// the toolbar's own items, "Menus" the menus and submenus; every other item is under the menu it is in.
const QStringList& ToolbarCategories();
std::vector<const MenuEntry*> ItemsOf(const QString& category);

// The toolbar as designed: item names, with "-" for a separator.
QStringList DesignedToolbar();
inline constexpr char kToolbarSeparator[] = "-";

}  // namespace kovra
