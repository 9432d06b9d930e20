#pragma once

// A filter: a list of customers or suppliers to tick, with buttons that tick or untick them all.

#include "kovra/common/reports/filter_panel.h"
#include "kovra/procs/company.h"

namespace kovra {

struct AccountPicker {
    QString name;  // of the list
    const TableIndex& order;
    // Each line's text, from the account's row.
    std::function<QString(const Dataset& account)> text;
    const Column<int>& id;
    QString hint;  // of the buttons, after "Select all " and "Unselect all "
    std::vector<int> tabStops;

    FormLines operator()(FilterPanel& panel) const;
};

// The ids of the ticked lines, in the order of the list.
std::vector<int> TickedAccounts(const FilterPanel& panel, const QString& name);
// That the account column is one of them. There must be at least one.
Condition OneOf(const QString& column, const std::vector<int>& ids);

}  // namespace kovra
