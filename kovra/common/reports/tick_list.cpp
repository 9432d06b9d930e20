/*
 * Builds a box of list rows with ticks and lets a report read the ticks back. The operator makes
 * the box under the filter's name, fills it and, given a column, adds a condition on the ticked
 * keys. TickedKeys and TickedRows find the same box through TickListOf by that name, so the name
 * must be unique among the window's tick lists and the filter must already be placed there.
 */
#include "kovra/common/reports/tick_list.h"

#include <cassert>

namespace kovra::Filters {

CheckList& TickListOf(const FilterPanel& filters, const QString& name) {
    auto* list = filters.GetWindow().findChild<CheckList*>(name);
    assert(list);
    return *list;
}

FormLines TickList::operator()(FilterPanel& panel) const {
    auto* box = new CheckList(name);
    const int widest = 40;
    if (keysShown)
        box->SetTabStops({widest});
    // Copies the settings, because it runs again after later shows, when this TickList may be
    // gone. The ListDef is held by reference and must outlive the window.
    const auto fill = [box, &office = panel.GetOffice(), &list = list, keysShown = keysShown, ticked = ticked] {
        box->Clear();
        for (const LookupList::Entry& entry : office.List(list)->Entries()) {
            const QString text = entry.texts.value(0);
            box->Add(keysShown ? text + '\t' + entry.key.AsString() : text, entry.key, ticked);
        }
    };
    fill();
    panel.GetWindow().AfterShow += fill;
    const int character = box->fontMetrics().averageCharWidth();
    // Room for 40 average characters, or 50 with the keys, and below for six rows.
    box->setMinimumWidth((widest + (keysShown ? 10 : 0)) * character);
    box->setMinimumHeight(6 * (box->fontMetrics().height() + 8));
    if (!column.isEmpty()) {
        // Reads the ticks when the conditions are asked for, not now. The keys are taken as
        // integers, so this suits only lists whose keys are whole numbers.
        panel.AddCondition([column = column, box] {
            std::vector<Value> keys;
            for (const Value& key : box->CheckedValues())
                keys.emplace_back(key.AsInteger());
            return Condition::In(column, keys);
        });
    }
    Stack content{box};
    if (!allHint.isEmpty()) {
        content.Add(Buttons{NewIconButton("bAll", "edit-select-all", allHint, [box] { box->CheckAll(true); }),
                            NewIconButton("bNone", "edit-select-none", noneHint, [box] { box->CheckAll(false); }),
                            Stretch});
    }
    return {{Group{title, content}}};
}

std::vector<int> TickedKeys(const FilterPanel& filters, const QString& name) {
    std::vector<int> keys;
    for (const Value& key : TickListOf(filters, name).CheckedValues())
        keys.push_back(key.AsInteger());
    return keys;
}

std::vector<TickedRow> TickedRows(const FilterPanel& filters, const QString& name) {
    const CheckList& list = TickListOf(filters, name);
    std::vector<TickedRow> ticked;
    for (int row = 0; row < list.count(); ++row) {
        // Where the list shows its keys, the text holds them too: "North", a tab and "7", not
        // "North" alone.
        if (list.Checked(row))
            ticked.push_back({list.ValueAt(row).AsInteger(), list.item(row)->text()});
    }
    return ticked;
}

}  // namespace kovra::Filters
