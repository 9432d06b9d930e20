// The pages of the query builder's visual editor that shape the rows: grouping the select's, sorting the whole
// query's, and the selects united with the first.

#include "kovra/common/query/query_pages.h"
#include "platform/core/errors.h"

namespace kovra::query {

// Shows and changes the chosen select's grouping, the whole query's sorting and the list of united
// selects. The constructors bind the controls, and their handlers change the model inside
// QueryEditing::Apply; Show goes the other way and fills the controls from the model. The pages
// know nothing of each other and meet only in the shared QueryEditing, whose path tells which
// select is the current one.
GroupingPage::GroupingPage(QueryEditing& editing) : EditorPage(editing) {
    SetUpList(lGroupBy, "lGroupBy", {"Group By"});
    eGroupField.SetNarrowable();
    bAddGroup.Clicked += [this] {
        const FieldRef field = editing_.RequiredField(eGroupField, true);
        editing_.Apply([&] { editing_.Current().groupBy.push_back(field); });
        // The next field is typed over this one.
        eGroupField.Focus();
    };
    bRemoveGroup.Clicked += [this] { editing_.RemoveChosen(lGroupBy, editing_.Current().groupBy); };
}

LayoutItem GroupingPage::Layout() {
    return Group{"Grouping", Stack{lGroupBy, Across{eGroupField, bAddGroup, bRemoveGroup, Stretch}}};
}

void GroupingPage::Show() {
    std::vector<QStringList> rows;
    for (const FieldRef& field : editing_.Current().groupBy)
        rows.push_back({Ref(field)});
    Fill(lGroupBy, rows);
    eGroupField.SetChoices(ToChoices(editing_.FieldChoices(false)));
}

SortingPage::SortingPage(QueryEditing& editing) : EditorPage(editing) {
    SetUpList(lSort, "lSort", {"Sort By", "Direction"});
    eSortField.SetNarrowable();
    bAddSort.Clicked += [this] {
        const FieldRef field = editing_.RequiredField(eSortField, true);
        // Goes to the model and not to Current(), so the same sort list is changed whichever
        // select is chosen in the tree.
        editing_.Apply([&] { editing_.model.orderBy.push_back({field, cbDescending.Checked()}); });
        // The next field is typed over this one.
        eSortField.Focus();
    };
    bRemoveSort.Clicked += [this] { editing_.RemoveChosen(lSort, editing_.model.orderBy); };
}

LayoutItem SortingPage::Layout() {
    return Group{"Sorting", Stack{lSort, Across{eSortField, cbDescending, bAddSort, bRemoveSort, Stretch}}};
}

void SortingPage::Show() {
    std::vector<QStringList> rows;
    for (const QuerySort& sort : editing_.model.orderBy)
        rows.push_back({Ref(sort.field), sort.descending ? "Descending" : "Ascending"});
    Fill(lSort, rows);
    // Sorting is of the whole query, by the fields of the first.
    std::vector<QString> fields;
    // Fields are offered under the table's alias, or its name when it has none: Orders with the
    // alias O gives O.Id.
    for (const QueryTable& table : editing_.model.select.tables)
        for (const QString& field : FieldsOf(table.name))
            fields.push_back(table.Alias() + '.' + field);
    eSortField.SetChoices(ToChoices(fields));
}

UnionsRow::UnionsRow(QueryEditing& editing) : EditorPage(editing) {
    bAddUnion.Clicked += [this] {
        if (editing_.model.IsEmpty())
            throw UserError("Add a table to the query first.");
        editing_.Apply([&] {
            editing_.model.unions.push_back({.unionAll = cbUnionAll.Checked()});
            // The size is read after the push, so the first union gets the path {1}, while 0
            // stands for the first select. The new select is chosen at once, ready to be filled.
            editing_.path = {static_cast<int>(editing_.model.unions.size())};
        });
    };
    cbUnionAll.UserChanged += [this] {
        // Outside a union the tick changes nothing in the model; bAddUnion reads it when it makes
        // the next one.
        if (editing_.InUnion())
            editing_.Apply([&] { editing_.Current().unionAll = cbUnionAll.Checked(); });
    };
    bRemoveUnion.Clicked += [this] {
        if (!editing_.InUnion())
            throw UserError("Choose a united query in the tree first.");
        editing_.Apply([&] {
            // Paths count unions from 1 and the vector counts from 0, so path {2} erases
            // unions[1]. A 0 would point before the start, hence the InUnion test above.
            editing_.model.unions.erase(editing_.model.unions.begin() + editing_.path.front() - 1);
            // The old path would now lead to the next union or past the end, so the choice goes
            // back to the first select.
            editing_.path = {0};
        });
    };
}

LayoutItem UnionsRow::Layout() {
    return Across{bAddUnion, cbUnionAll, bRemoveUnion, Stretch};
}

void UnionsRow::Show() {
    cbUnionAll.SetValue(editing_.Current().unionAll);
    bRemoveUnion.setEnabled(editing_.InUnion());
}

}  // namespace kovra::query
