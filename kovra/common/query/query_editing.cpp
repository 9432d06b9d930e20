/*
 * Keeps the query being edited and carries out the changes that the pages ask for. A path of
 * indexes leads to the chosen select; the pages read it through Current and alter it inside Apply,
 * which then has them all filled again. Fields travel as "alias.field" text: FieldChoices writes
 * it, a combo box holds it, and ChosenField checks it against the same choices before splitting
 * it. Lines in the lists stand for vector indexes, so Fill and Selected must agree on their order.
 */
#include "kovra/common/query/query_editing.h"

#include <QHeaderView>

#include "kovra/schema/tables.h"
#include "platform/core/errors.h"

namespace kovra::query {
namespace {

// Splits at the first dot: "Orders.Total" gives table "Orders" and field "Total", while "*" has no
// dot and gets an empty table.
FieldRef ParseRef(const QString& text) {
    const qsizetype dot = text.indexOf('.');
    return dot < 0 ? FieldRef{{}, text} : FieldRef{text.left(dot), text.mid(dot + 1)};
}

}  // namespace

// The first step picks the united query, 0 for the main select and n for unions[n - 1]; each later
// one is a criterion's index. Path {0, 2} is the subquery of the main select's third criterion.
// The path must not be empty, and every step after the first must name a criterion that holds a
// subquery.
const QuerySelect& QueryEditing::Current() const {
    const QuerySelect* select = path.front() == 0 ? &model.select : &model.unions.at(path.front() - 1);
    for (std::size_t step = 1; step < path.size(); ++step)
        select = select->criteria.at(path[step]).subquery.get();
    return *select;
}

QuerySelect& QueryEditing::Current() {
    return const_cast<QuerySelect&>(std::as_const(*this).Current());
}

// The path is copied along with the query because a change may move it, as adding a subquery does,
// and it must fit the query it is restored with. `shown_` runs after the try block, so an error
// while drawing does not undo the change.
void QueryEditing::Apply(const std::function<void()>& change) {
    if (!shows)
        throw UserError("This query is kept as it is written on the SQL page. Choose New to build another.");
    const QueryModel before = model;
    const std::vector<int> chosen = path;
    try {
        change();
    } catch (...) {
        model = before;
        path = chosen;
        throw;
    }
    shown_();
}

std::vector<QString> QueryEditing::FieldChoices(bool withAll) const {
    std::vector<QString> choices;
    if (withAll)
        choices.push_back("*");
    for (const QueryTable& table : Current().tables) {
        if (withAll)
            choices.push_back(table.Alias() + ".*");
        for (const QString& field : FieldsOf(table.name))
            choices.push_back(table.Alias() + '.' + field);
    }
    return choices;
}

// The match is exact, case included; half-typed text gives none.
std::optional<FieldRef> QueryEditing::ChosenField(const ComboBox& box) const {
    const QString text = box.AsString();
    if (text.isEmpty())
        return std::nullopt;
    const std::vector<QString> offered = FieldChoices(true);
    if (std::ranges::find(offered, text) == offered.end())
        return std::nullopt;
    return ParseRef(text);
}

FieldRef QueryEditing::RequiredField(const ComboBox& box, bool oneField) const {
    const std::optional<FieldRef> field = ChosenField(box);
    if (!field || (oneField && field->field == "*"))
        throw UserError("Choose a field first.");
    return *field;
}

// The first free number is taken: adding Orders three times gives Orders, Orders_1 and Orders_2.
// This neither keeps a copy nor redraws, so it belongs inside a change given to Apply, as does
// AddTableField.
void QueryEditing::AddTable(const QString& name) {
    QuerySelect& select = Current();
    QueryTable table{.name = name};
    for (int number = 1; std::ranges::any_of(
             select.tables,
             [&](const QueryTable& other) { return other.Alias().compare(table.Alias(), Qt::CaseInsensitive) == 0; });
         ++number)
        table.alias = name + '_' + QString::number(number);
    select.tables.push_back(table);
}

void QueryEditing::AddTableField(const QString& table, const QString& field) {
    QuerySelect& select = Current();
    auto found = std::ranges::find_if(
        select.tables, [&](const QueryTable& each) { return each.name.compare(table, Qt::CaseInsensitive) == 0; });
    // AddTable may move the vector's storage, which invalidates `found`, so it is set again to the
    // new last table.
    if (found == select.tables.end()) {
        AddTable(table);
        found = select.tables.end() - 1;
    }
    select.columns.push_back({{found->Alias(), field}, {}, {}});
}

const TableSchema* FindTable(const QString& name) {
    for (const TableSchema* table : CompanyTables())
        if (table->TableName().compare(name, Qt::CaseInsensitive) == 0)
            return table;
    return nullptr;
}

std::vector<QString> FieldsOf(const QString& name) {
    std::vector<QString> fields;
    if (const TableSchema* table = FindTable(name))
        for (const ColumnLayout* column : table->Columns())
            fields.push_back(column->column->Name());
    return fields;
}

QString Ref(const FieldRef& field) {
    return field.table.isEmpty() ? field.field : field.table + '.' + field.field;
}

Choices ToChoices(const std::vector<QString>& texts) {
    Choices choices;
    for (const QString& text : texts)
        choices.emplace_back(text);
    return choices;
}

void SetUpList(QTreeWidget& list, const QString& name, const QStringList& headers) {
    list.setObjectName(name);
    list.setHeaderLabels(headers);
    list.setRootIsDecorated(false);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.header()->setStretchLastSection(true);
    list.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list.setMinimumHeight(50);
}

// The line number is read before clear() drops the items. Removing the last of three lines keeps
// 2, which is clamped to 1, the new last line; with no current line, -1 becomes 0.
void Fill(QTreeWidget& list, const std::vector<QStringList>& rows) {
    const int kept = list.indexOfTopLevelItem(list.currentItem());
    list.clear();
    for (const QStringList& row : rows)
        list.addTopLevelItem(new QTreeWidgetItem(row));
    if (list.topLevelItemCount() > 0)
        list.setCurrentItem(list.topLevelItem(std::clamp(kept, 0, list.topLevelItemCount() - 1)));
}

int Selected(const QTreeWidget& list) {
    return list.currentItem() ? list.indexOfTopLevelItem(list.currentItem()) : -1;
}

}  // namespace kovra::query
