/*
 * Offers accounts as a list to tick and turns the ticks into a query condition. The list is built
 * under a name, TickedAccounts finds it again in the window by that same name, and OneOf joins the
 * ids into one condition, so an empty selection has to be dealt with between those two calls.
 */
#include "kovra/reports/lists/account_picker.h"

#include "kovra/procs/company/datasets.h"

namespace kovra {

FormLines AccountPicker::operator()(FilterPanel& panel) const {
    auto* list = new CheckList(name);
    list->SetTabStops(tabStops);
    list->setUniformItemSizes(true);
    list->setMinimumSize(60 * list->fontMetrics().averageCharWidth(), 16 * list->fontMetrics().height());
    CompanyTable accounts(panel.GetOffice().Books(), order);
    accounts.Open();
    for (const Dataset& account : accounts.Rows())
        list->Add(text(account), account.Get(id));
    Button* all = NewIconButton("bAll", "edit-select-all", "Select all " + hint, [list] { list->CheckAll(true); });
    Button* none =
        NewIconButton("bNone", "edit-select-none", "Unselect all " + hint, [list] { list->CheckAll(false); });
    return {{Across{list, Stack{all, none, Stretch}}}};
}

std::vector<int> TickedAccounts(const FilterPanel& panel, const QString& name) {
    // The cast to a reference throws if the list of that name is not a CheckList.
    const auto& list = dynamic_cast<const CheckList&>(*panel.GetWindow().findChild<QListWidget*>(name));
    std::vector<int> ids;
    for (const Value& id : list.CheckedValues())
        ids.push_back(id.AsInteger());
    return ids;
}

Condition OneOf(const QString& column, const std::vector<int>& ids) {
    Conditions any;
    for (const int id : ids)
        any << Equals(column, id);
    return AnyOf(any);
}

}  // namespace kovra
