#pragma once

#include <span>

#include "kovra/schema/rights.h"

namespace kovra {

// One line of the menu tree. The entries of a menu follow it, one level deeper.
struct MenuEntry {
    enum Rule {
        kAfterSeparator = 1,
        kNeedsCompany = 2,  // disabled while none is open
        kLiveOnly = 4,      // hidden in an archive company
        kWithWarehouses = 8,
        kWithoutWarehouses = 16,
        kNever = 32,
    };

    int level;
    const char* name;
    const char* caption;
    const Right* right = nullptr;  // without which it is hidden
    const char* window = nullptr;  // its name in the registry; none for a menu, or a command of the main window
    int rules = 0;

    bool Has(int rule) const { return (rules & rule) != 0; }
};
std::span<const MenuEntry> MenuEntries();

// A menu item that is on the toolbar too.
struct ToolbarEntry {
    const char* name;
    const char* icon;
    bool afterSeparator = false;
};
std::span<const ToolbarEntry> ToolbarEntries();

}  // namespace kovra
