// The two trees at the side of the query builder's visual editor: the company's tables, and the query's selects.

#include "kovra/common/query/query_pages.h"
#include "kovra/schema/tables.h"
#include "platform/forms/window/guard.h"

namespace kovra::query {
namespace {

// A slot with arguments that shows what it throws, as Guarded does for one without.
template <typename F>
auto GuardedSlot(F slot) {
    // Builds the two trees and passes on what is chosen in them. The schema tree is filled once,
    // and activating a table or field there changes the query through QueryEditing::Apply. The
    // select tree is built anew from the model by Show; its query nodes carry their path as item
    // data, and choosing one hands that path to the callback given to the constructor. The slots
    // of both trees are wrapped here, so that a signal's arguments reach a guarded call that takes
    // none.
    return [slot](auto... args) { Guarded([&] { slot(args...); })(); };
}

}  // namespace

SchemaTree::SchemaTree(QueryEditing& editing) {
    tvMetadata.setObjectName("tvMetadata");
    tvMetadata.setHeaderHidden(true);
    auto* tables = new QTreeWidgetItem(&tvMetadata, {"Tables"});
    for (const TableSchema* table : CompanyTables()) {
        auto* item = new QTreeWidgetItem(tables, {table->TableName()});
        for (const ColumnLayout* column : table->Columns())
            new QTreeWidgetItem(item, {column->column->Name()});
    }
    // These roots get no children, and `pick` passes over items without a parent, so activating
    // them does nothing.
    for (const char* kind : {"Views", "Procedures", "Synonyms"})
        new QTreeWidgetItem(&tvMetadata, {kind});
    tables->setExpanded(true);
    tvMetadata.setMinimumWidth(210);
    // `editing` is held by reference and must outlive the tree's connection.
    auto pick = [&editing](QTreeWidgetItem* item) {
        if (!item || !item->parent())
            return;
        // Depth tells the two apart: a table has the "Tables" root as its parent, a field has it
        // as its grandparent. Id under Orders calls AddTableField("Orders", "Id"). A change to the
        // tree's levels or to that caption has to be made here too.
        if (item->parent()->parent() == nullptr && item->parent()->text(0) == "Tables")
            editing.Apply([&] { editing.AddTable(item->text(0)); });
        else if (item->parent()->parent() && item->parent()->parent()->text(0) == "Tables")
            editing.Apply([&] { editing.AddTableField(item->parent()->text(0), item->text(0)); });
    };
    QObject::connect(&tvMetadata, &QTreeWidget::itemActivated, &tvMetadata,
                     GuardedSlot([pick](QTreeWidgetItem* item, int) { pick(item); }));
}

SelectTree::SelectTree(QueryEditing& editing, std::function<void(const std::vector<int>&)> choose) : editing_(editing) {
    tvObjects.setObjectName("tvObjects");
    tvObjects.setHeaderHidden(true);
    tvObjects.setMinimumWidth(210);
    // A click, or Enter on the keyboard's choice, shows that query's parts.
    const auto chosen = GuardedSlot([choose = std::move(choose)](QTreeWidgetItem* item, int) {
        const QVariant path = item->data(0, Qt::UserRole);
        // Only query nodes carry a path. FIELDS, FROM and the items below them give an invalid
        // value and are passed over.
        if (path.isValid()) {
            std::vector<int> steps;
            for (const QVariant& step : path.toList())
                steps.push_back(step.toInt());
            // The steps are a copy by now, which matters because choosing may lead to Show, and
            // that deletes `item` with the rest of the tree.
            choose(steps);
        }
    });
    QObject::connect(&tvObjects, &QTreeWidget::itemClicked, &tvObjects, chosen);
    QObject::connect(&tvObjects, &QTreeWidget::itemActivated, &tvObjects, chosen);
}

void SelectTree::Show() {
    // Deletes the items, so no pointer to one may be kept from one Show to the next. What was
    // expanded is lost as well, hence expandAll at the end.
    tvObjects.clear();
    auto* unions = new QTreeWidgetItem(&tvObjects, {"UNIONS"});
    new QTreeWidgetItem(&tvObjects, {"CTE"});
    // A std::function, because the lambda calls itself for subqueries and needs a name to do so.
    // It captures by reference and is used only while Show runs.
    std::function<void(QTreeWidgetItem*, const QuerySelect&, const QString&, QVariantList)> add =
        [&](QTreeWidgetItem* parent, const QuerySelect& select, const QString& caption, QVariantList path) {
            auto* node = new QTreeWidgetItem(parent, {caption});
            node->setData(0, Qt::UserRole, path);
            std::vector<int> steps;
            for (const QVariant& step : path)
                steps.push_back(step.toInt());
            // The old current item is gone, so the chosen select is found again by its path.
            // Setting it here sends neither itemClicked nor itemActivated, so `choose` is not
            // called.
            if (steps == editing_.path)
                tvObjects.setCurrentItem(node);
            auto* fields = new QTreeWidgetItem(node, {"FIELDS"});
            for (const QueryColumn& column : select.columns)
                new QTreeWidgetItem(fields,
                                    {(column.aggregate.isEmpty() ? Ref(column.field)
                                                                 : column.aggregate + '(' + Ref(column.field) + ')') +
                                     (column.alias.isEmpty() ? QString() : " AS " + column.alias)});
            auto* from = new QTreeWidgetItem(node, {"FROM"});
            for (const QueryTable& table : select.tables)
                new QTreeWidgetItem(from, {table.name + (table.alias.isEmpty() ? QString() : " " + table.alias)});
            auto* subqueries = new QTreeWidgetItem(node, {"Subqueries in Expressions"});
            for (std::size_t index = 0; index < select.criteria.size(); ++index) {
                if (!select.criteria[index].subquery)
                    continue;
                // The step is the index among all criteria, not among the subqueries. If the first
                // query's criterion 0 is a plain value and criterion 1 a subquery, that subquery's
                // path is {0, 1}.
                QVariantList inner = path;
                inner.push_back(static_cast<int>(index));
                add(subqueries, *select.criteria[index].subquery, Ref(select.criteria[index].field) + " IN", inner);
            }
        };
    const QueryModel& model = editing_.model;
    add(unions, model.select, "Query 1", {0});
    // unions[0] is captioned "Query 2" and has the path {1}, since "Query 1" with the path {0} is
    // the first select.
    for (std::size_t index = 0; index < model.unions.size(); ++index)
        add(unions, model.unions[index],
            QString("Query %1 (%2)").arg(index + 2).arg(model.unions[index].unionAll ? "UNION ALL" : "UNION"),
            {static_cast<int>(index) + 1});
    tvObjects.expandAll();
}

}  // namespace kovra::query
