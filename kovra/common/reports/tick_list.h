#pragma once

// A filter of many codes at once: the rows of a list, each with a tick.

#include "kovra/common/lookups/lists.h"
#include "kovra/common/reports/filter_panel.h"

namespace kovra::Filters {

// The list's rows in its own order, each showing its first column, with the key as a second column when `keysShown`.
// With a column, the rows of the report are those of the ticked keys: none ticked gives none. The rows are read again
// each time the window is shown, each starting as `ticked` says.
struct TickList {
    QString name;
    QString title;
    const ListDef& list;
    QString column;
    bool keysShown = false;
    bool ticked = false;  // how each row starts
    QString allHint;      // when given, with buttons that tick and untick every row
    QString noneHint;

    FormLines operator()(FilterPanel& panel) const;
};

// The keys of the ticked rows of that list, in its order.
std::vector<int> TickedKeys(const FilterPanel& filters, const QString& name);

struct TickedRow {
    int key;
    QString text;  // as the list shows it
};
std::vector<TickedRow> TickedRows(const FilterPanel& filters, const QString& name);

// The list itself, to refuse it, say.
CheckList& TickListOf(const FilterPanel& filters, const QString& name);

}  // namespace kovra::Filters
