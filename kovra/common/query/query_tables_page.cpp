// The tables page of the query builder's visual editor: tables added by name, their aliases, and the joins between
// them.

#include "kovra/common/query/query_pages.h"
#include "kovra/schema/tables.h"
#include "platform/core/errors.h"
#include "platform/forms/window/guard.h"

namespace kovra::query {
namespace {

// Edits the tables of the chosen select: adds and removes them, renames their aliases, and sets or
// clears their joins. The handlers bound in the constructor take what is typed or chosen and
// change the model inside QueryEditing::Apply, and Show fills the list and the boxes from the
// model. A row number of the list serves directly as an index into the select's tables, so Show
// must keep the rows in the tables' order. Fields name their table by alias, so a new alias has to
// be carried into each place that uses the old one.
QString JoinText(JoinKind kind) {
    switch (kind) {
        case JoinKind::Inner: return "Inner";
        case JoinKind::Left: return "Left Outer";
        case JoinKind::Right: return "Right Outer";
        default: return {};
    }
}

}  // namespace

TablesPage::TablesPage(QueryEditing& editing) : EditorPage(editing) {
    SetUpList(lTables, "lTables", {"Table", "Alias", "Join", "On"});
    eJoinKind.SetValue("Inner");
    // Boxes of the query's own names narrow rather than widen the window.
    for (ComboBox* box : {&eTableAlias, &eJoinFrom, &eJoinTo})
        box->SetNarrowable();
    eTableAlias.setToolTip("The table that the alias and the join are for");
    QObject::connect(&lTables, &QTreeWidget::currentItemChanged, &lTables, Guarded([this] {
        // Choosing a row makes its table the one that the alias button acts on. A negative row
        // means that nothing is chosen, and the box keeps its value.
        if (const int row = Selected(lTables); row >= 0)
            eTableAlias.SetValue(editing_.Current().tables[row].Alias());
    }));

    std::vector<QString> tableNames;
    // This box is filled once, here; Show leaves it alone.
    for (const TableSchema* table : CompanyTables())
        tableNames.push_back(table->TableName());
    eTable.SetChoices(ToChoices(tableNames));
    bAddTable.Clicked += [this] {
        if (!FindTable(eTable.AsString()))
            throw UserError("Choose a table first.");
        // The name comes from the schema entry that was found and not from the typed text, so the
        // query holds it as the schema spells it.
        editing_.Apply([&] { editing_.AddTable(FindTable(eTable.AsString())->TableName()); });
        // The next table is typed over this one.
        eTable.Focus();
    };
    bAlias.Clicked += [this] {
        const QString alias = eAlias.Text().trimmed();
        // Empty text is let through on purpose: it takes the alias away, and the table goes by its
        // own name again.
        if (!alias.isEmpty() && !IsPlainName(alias))
            throw UserError("An alias is made of letters, digits and \"_\", and does not start with a digit.");
        editing_.Apply([&] {
            QuerySelect& select = editing_.Current();
            const auto table = std::ranges::find(select.tables, eTableAlias.AsString(), &QueryTable::Alias);
            // This check and the one for a name in use come before the first write, so a refused
            // alias leaves the query as it was.
            if (table == select.tables.end())
                throw UserError("Choose a table first.");
            // Copied now, because table->alias changes below and rename still has to look for the
            // old name.
            const QString old = table->Alias();
            const QString now = alias.isEmpty() ? table->name : alias;
            // Case is ignored, so O and o count as the same name. The table itself is left out of
            // the test, which lets its own alias change from O to o.
            for (const QueryTable& other : select.tables)
                if (&other != &*table && other.Alias().compare(now, Qt::CaseInsensitive) == 0)
                    throw UserError("Another table is called " + now + '.');
            table->alias = alias.compare(table->name, Qt::CaseInsensitive) == 0 ? QString() : alias;
            // Whatever names the table by its old alias follows it.
            auto rename = [&](FieldRef& field) {
                if (field.table.compare(old, Qt::CaseInsensitive) == 0)
                    field.table = now;
            };
            // Any table's pairs may name the renamed one, on either side. When O becomes Ord, O.Id
            // = L.OrderId held by L turns into Ord.Id = L.OrderId.
            for (QueryTable& each : select.tables)
                for (JoinPair& pair : each.on)
                    rename(pair.from), rename(pair.to);
            for (QueryColumn& column : select.columns)
                rename(column.field);
            for (QueryCriterion& criterion : select.criteria)
                rename(criterion.field);
            for (FieldRef& field : select.groupBy)
                rename(field);
            // Sorting uses the first select's aliases. Another select may use the same alias for a
            // different table, so its renaming must not touch the sort list.
            if (editing_.AtTop())
                for (QuerySort& sort : editing_.model.orderBy)
                    rename(sort.field);
            // Show keeps the box's value only while it is among the aliases, so the new one is set
            // here to keep the same table chosen.
            eTableAlias.SetValue(now);
        });
        eAlias.Clear();
    };
    bRemoveTable.Clicked += [this] {
        editing_.Apply([&] {
            QuerySelect& select = editing_.Current();
            const int row = Selected(lTables);
            if (row < 0)
                throw UserError("Choose a table first.");
            select.tables.erase(select.tables.begin() + row);
            // The first table has none before it to join to. With B joined to A, removing A puts B
            // first, and its join would name a table that is gone.
            if (!select.tables.empty())
                select.tables.front().join = JoinKind::None, select.tables.front().on.clear();
        });
    };
    bAddJoin.Clicked += [this] {
        const auto from = editing_.ChosenField(eJoinFrom);
        const auto to = editing_.ChosenField(eJoinTo);
        if (!from || !to)
            throw UserError("Choose the two fields to join.");
        // Aliases are compared, not table names, so a table that stands twice under two aliases
        // can be joined to itself.
        if (from->table.compare(to->table, Qt::CaseInsensitive) == 0)
            throw UserError("A join is between the fields of two tables.");
        editing_.Apply([&] {
            QuerySelect& select = editing_.Current();
            const auto first = std::ranges::find(select.tables, from->table, &QueryTable::Alias);
            const auto second = std::ranges::find(select.tables, to->table, &QueryTable::Alias);
            // The join belongs to whichever of the two tables comes later.
            const bool forward = first < second;
            QueryTable& joined = forward ? *second : *first;
            // The kind replaces the earlier one, while pairs add up: joining the same two tables
            // again adds a condition, which ToSql links with AND.
            joined.join = eJoinKind.AsString() == "Left Outer"    ? JoinKind::Left
                          : eJoinKind.AsString() == "Right Outer" ? JoinKind::Right
                                                                  : JoinKind::Inner;
            joined.on.push_back(forward ? JoinPair{*from, *to} : JoinPair{*to, *from});
        });
        // The next pair of fields is typed over this one.
        eJoinFrom.Focus();
    };
    bClearJoin.Clicked += [this] {
        editing_.Apply([&] {
            const int row = Selected(lTables);
            if (row < 0)
                throw UserError("Choose a table first.");
            QueryTable& table = editing_.Current().tables[row];
            // Kind and pairs go together, since a table without a join holds no pairs. ToSql then
            // writes it after a comma.
            table.join = JoinKind::None;
            table.on.clear();
        });
    };
}

LayoutItem TablesPage::Layout() {
    return Group{
        "Tables",
        Stack{lTables,
              Stack{Across{eTable, bAddTable, "Alias of", eTableAlias, "Alias", eAlias, bAlias, bRemoveTable, Stretch},
                    Across{"Join", eJoinKind, eJoinFrom, "=", eJoinTo, bAddJoin, bClearJoin, Stretch}}}};
}

void TablesPage::Show() {
    const QuerySelect& select = editing_.Current();
    std::vector<QStringList> rows;
    std::vector<QString> aliases;
    for (const QueryTable& table : select.tables) {
        QStringList on;
        for (const JoinPair& pair : table.on)
            on << Ref(pair.from) + " = " + Ref(pair.to);
        rows.push_back({table.name, table.alias, JoinText(table.join), on.join(" and ")});
        aliases.push_back(table.Alias());
    }
    Fill(lTables, rows);
    eTableAlias.SetChoices(ToChoices(aliases));
    // When the chosen alias is gone, the last table takes its place, or an empty value if no
    // tables are left.
    if (std::ranges::find(aliases, eTableAlias.AsString()) == aliases.end())
        eTableAlias.SetValue(aliases.empty() ? Value() : Value(aliases.back()));
    const std::vector<QString> fields = editing_.FieldChoices(false);
    for (ComboBox* box : {&eJoinFrom, &eJoinTo})
        box->SetChoices(ToChoices(fields));
}

}  // namespace kovra::query
