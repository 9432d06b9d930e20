// The columns page of the query builder's visual editor: each column a field of the select's tables, perhaps
// totalled, perhaps renamed, and whether the rows are distinct.

#include "kovra/common/query/query_pages.h"
#include "platform/core/errors.h"

namespace kovra::query {

// A bad entry is refused here before Apply is reached, so neither the query nor the boxes change.
// The boxes are cleared only once Apply has returned, and what was typed survives a refusal.
ColumnsPage::ColumnsPage(QueryEditing& editing) : EditorPage(editing) {
    SetUpList(lColumns, "lColumns", {"Field", "Aggregate", "Alias"});
    eColumnField.SetNarrowable();
    const QStringList aggregates = Aggregates();
    eAggregate.SetChoices(ToChoices({aggregates.begin(), aggregates.end()}));

    bAddColumn.Clicked += [this] {
        const FieldRef field = editing_.RequiredField(eColumnField);
        const QString alias = eColumnAlias.Text().trimmed();
        if (!alias.isEmpty() && !IsPlainName(alias))
            throw UserError("An alias is made of letters, digits and \"_\", and does not start with a digit.");
        // ParseRef turns both "*" and a table's "Orders.*" into the field "*", so this one test
        // keeps an aggregate off either form.
        if (field.field == "*" && !eAggregate.AsString().isEmpty())
            throw UserError("Choose one field to total.");
        editing_.Apply([&] { editing_.Current().columns.push_back({field, eAggregate.AsString(), alias}); });
        eColumnAlias.Clear();
        eAggregate.Clear();
        // The next field is typed over this one.
        eColumnField.Focus();
    };
    bRemoveColumn.Clicked += [this] { editing_.RemoveChosen(lColumns, editing_.Current().columns); };
    cbDistinct.UserChanged += [this] { editing_.Apply([&] { editing_.Current().distinct = cbDistinct.Checked(); }); };
}

LayoutItem ColumnsPage::Layout() {
    return Group{"Columns", Stack{lColumns, Stack{Across{eColumnField, eAggregate, "As", eColumnAlias},
                                                  Across{bAddColumn, bRemoveColumn, cbDistinct, Stretch}}}};
}

// Rows are listed in the order of `select.columns`, unsorted. RemoveChosen depends on this: it
// erases the column at the index of the chosen line, so a row skipped or moved here would make it
// remove another column.
void ColumnsPage::Show() {
    const QuerySelect& select = editing_.Current();
    std::vector<QStringList> rows;
    for (const QueryColumn& column : select.columns)
        rows.push_back({Ref(column.field), column.aggregate, column.alias});
    Fill(lColumns, rows);
    // Passing true offers the starred forms as well, since a column may stand for all fields.
    eColumnField.SetChoices(ToChoices(editing_.FieldChoices(true)));
    cbDistinct.SetValue(select.distinct);
}

}  // namespace kovra::query
