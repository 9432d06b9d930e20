// The criteria page of the query builder's visual editor: a field compared with a value typed in its own type, or
// looked for in a subquery that the tree then shows.

#include "kovra/common/query/query_pages.h"
#include "kovra/procs/conditions.h"
#include "platform/core/date_time.h"
#include "platform/core/errors.h"

namespace kovra::query {

CriteriaPage::CriteriaPage(QueryEditing& editing) : EditorPage(editing) {
    SetUpList(lCriteria, "lCriteria", {"Field", "Relation", "Value"});
    eCriterionField.SetNarrowable();
    const QStringList relations = Relations();
    eRelation.SetChoices(ToChoices({relations.begin(), relations.end()}));
    eRelation.SetValue("=");

    bAddCriterion.Clicked += [this] {
        // An emptied relation box counts as "=", so a criterion always has a relation.
        QueryCriterion criterion{editing_.RequiredField(eCriterionField),
                                 eRelation.AsString().isEmpty() ? "=" : eRelation.AsString(),
                                 {},
                                 nullptr};
        // The value is converted before Apply, while the criterion is still a local copy, so a
        // refused value has not touched the query.
        try {
            ValueOfCriterion(criterion, eValue.Text());
        } catch (const UserError& error) {
            // A value that the field's type refuses is typed again in its own box.
            eValue.Refuse(error.Message());
        }
        editing_.Apply([&] { editing_.Current().criteria.push_back(criterion); });
        eValue.Clear();
        // The next criterion's field is typed over this one.
        eCriterionField.Focus();
    };
    // The relation and value boxes play no part here: the relation is "IN" and the value is an
    // empty select. Its index is added to the path inside the same change, so the redraw that
    // follows shows the new subquery. With two criteria present, the new one has index 2 and path
    // {0} becomes {0, 2}.
    bAddSubquery.Clicked += [this] {
        const FieldRef field = editing_.RequiredField(eCriterionField);
        editing_.Apply([&] {
            QuerySelect& select = editing_.Current();
            select.criteria.push_back({field, "IN", {}, std::make_shared<QuerySelect>()});
            editing_.path.push_back(static_cast<int>(select.criteria.size()) - 1);
        });
    };
    // The path ends at the select whose criteria are listed, so removing one, even with its
    // subquery, never takes away the select on show.
    bRemoveCriterion.Clicked += [this] { editing_.RemoveChosen(lCriteria, editing_.Current().criteria); };
}

LayoutItem CriteriaPage::Layout() {
    return Group{"Criteria", Stack{lCriteria, Stack{Across{eCriterionField, eRelation, eValue},
                                                    Across{bAddCriterion, bAddSubquery, bRemoveCriterion, Stretch}}}};
}

// One row for each criterion, in the vector's order, because RemoveChosen erases by line number. A
// subquery's SQL is squeezed by simplified() into a single line to fit its cell.
void CriteriaPage::Show() {
    std::vector<QStringList> rows;
    for (const QueryCriterion& criterion : editing_.Current().criteria)
        rows.push_back({Ref(criterion.field), criterion.relation,
                        criterion.subquery ? "(" + ToSql(*criterion.subquery).simplified() + ")" : criterion.literal});
    Fill(lCriteria, rows);
    // The starred forms are not offered, as a comparison needs one field.
    eCriterionField.SetChoices(ToChoices(editing_.FieldChoices(false)));
}

// Finds the field's type in the schema, reads the text as that type and stores the result as an
// SQL literal. It throws UserError, leaving `literal` unset, when the text does not fit.
void CriteriaPage::ValueOfCriterion(QueryCriterion& criterion, const QString& text) const {
    // A field that the schema does not know keeps this type, and its text is taken as typed.
    FieldType type = FieldType::String;
    for (const QueryTable& table : editing_.Current().tables) {
        // Tables are matched by alias, because the same table may be there twice: for
        // "Orders_1.Total" only the entry with alias Orders_1 is looked at, and its real name then
        // finds the schema. A field without a table is looked for in all of them.
        if (table.Alias().compare(criterion.field.table, Qt::CaseInsensitive) != 0 && !criterion.field.table.isEmpty())
            continue;
        if (const TableSchema* schema = FindTable(table.name))
            for (const ColumnLayout* column : schema->Columns())
                if (column->column->Name().compare(criterion.field.field, Qt::CaseInsensitive) == 0)
                    type = column->column->Type();
    }
    const QString typed = text.trimmed();
    Value value = text;
    switch (type) {
        case FieldType::SmallInt:
        case FieldType::Word:
        case FieldType::Integer:
        case FieldType::AutoInc:
        case FieldType::LargeInt:
        case FieldType::Float:
        case FieldType::Currency: {
            bool ok = false;
            const double number = typed.toDouble(&ok);
            if (!ok)
                throw UserError('"' + text + "\" is not a number.");
            value = number;
            break;
        }
        case FieldType::Boolean:
            if (typed.compare("True", Qt::CaseInsensitive) != 0 && typed.compare("False", Qt::CaseInsensitive) != 0)
                throw UserError("Type True or False.");
            value = typed.compare("True", Qt::CaseInsensitive) == 0;
            break;
        case FieldType::Date: {
            const auto date = ParseDate(typed);
            if (!date)
                throw UserError('"' + text + "\" is not a date.");
            value = *date;
            break;
        }
        // Other types keep the untrimmed text, so spaces around a string count in the comparison.
        default: break;
    }
    criterion.literal = Literal(value);
}

}  // namespace kovra::query
