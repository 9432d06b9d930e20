// The visual half of the query builder: the company's tables and fields from the schema, the tree of the query and its
// unions and subqueries, and the pages of tables and joins, columns, criteria, grouping and sorting of the query chosen
// in it. Each change is applied to the QueryModel and reported through Changed; query_builder.cpp turns it into SQL.

#include "kovra/common/query/query_editor.h"

#include <QHeaderView>

#include "kovra/procs/conditions.h"
#include "kovra/schema/tables.h"
#include "platform/core/date_time.h"
#include "platform/core/errors.h"
#include "platform/forms/window/guard.h"
#include "platform/forms/window/layout.h"

namespace kovra::query {
namespace {

const TableSchema* FindTable(const QString& name) {
    for (const TableSchema* table : CompanyTables())
        if (table->TableName().compare(name, Qt::CaseInsensitive) == 0)
            return table;
    return nullptr;
}

QString Ref(const FieldRef& field) {
    return field.table.isEmpty() ? field.field : field.table + '.' + field.field;
}

FieldRef ParseRef(const QString& text) {
    const qsizetype dot = text.indexOf('.');
    return dot < 0 ? FieldRef{{}, text} : FieldRef{text.left(dot), text.mid(dot + 1)};
}

QString JoinText(JoinKind kind) {
    switch (kind) {
        case JoinKind::Inner: return "Inner";
        case JoinKind::Left: return "Left Outer";
        case JoinKind::Right: return "Right Outer";
        default: return {};
    }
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

void Fill(QTreeWidget& list, const std::vector<QStringList>& rows) {
    const int kept = list.indexOfTopLevelItem(list.currentItem());
    list.clear();
    for (const QStringList& row : rows)
        list.addTopLevelItem(new QTreeWidgetItem(row));
    if (list.topLevelItemCount() > 0)
        list.setCurrentItem(list.topLevelItem(std::clamp(kept, 0, list.topLevelItemCount() - 1)));
}

// A slot with arguments that shows what it throws, as Guarded does for one without.
template <typename F>
auto GuardedSlot(F slot) {
    return [slot](auto... args) { Guarded([&] { slot(args...); })(); };
}

Choices ToChoices(const std::vector<QString>& texts) {
    Choices choices;
    for (const QString& text : texts)
        choices.emplace_back(text);
    return choices;
}

}  // namespace

QueryEditor::QueryEditor() : Panel("qbORV") {
    tvMetadata.setObjectName("tvMetadata");
    tvMetadata.setHeaderHidden(true);
    auto* tables = new QTreeWidgetItem(&tvMetadata, {"Tables"});
    for (const TableSchema* table : CompanyTables()) {
        auto* item = new QTreeWidgetItem(tables, {table->TableName()});
        for (const ColumnLayout* column : table->Columns())
            new QTreeWidgetItem(item, {column->column->Name()});
    }
    for (const char* kind : {"Views", "Procedures", "Synonyms"})
        new QTreeWidgetItem(&tvMetadata, {kind});
    tables->setExpanded(true);
    tvMetadata.setMinimumWidth(210);
    auto pick = [this](QTreeWidgetItem* item) {
        if (!item || !item->parent())
            return;
        if (item->parent()->parent() == nullptr && item->parent()->text(0) == "Tables")
            Apply([&] { AddTable(item->text(0)); });
        else if (item->parent()->parent() && item->parent()->parent()->text(0) == "Tables")
            Apply([&] { AddTableField(item->parent()->text(0), item->text(0)); });
    };
    QObject::connect(&tvMetadata, &QTreeWidget::itemActivated, this,
                     GuardedSlot([pick](QTreeWidgetItem* item, int) { pick(item); }));

    tvObjects.setObjectName("tvObjects");
    tvObjects.setHeaderHidden(true);
    tvObjects.setMinimumWidth(210);
    // A click, or Enter on the keyboard's choice, shows that query's parts.
    const auto choose = GuardedSlot([this](QTreeWidgetItem* item, int) {
        const QVariant path = item->data(0, Qt::UserRole);
        if (path.isValid()) {
            std::vector<int> chosen;
            for (const QVariant& step : path.toList())
                chosen.push_back(step.toInt());
            ChooseSelect(chosen);
        }
    });
    QObject::connect(&tvObjects, &QTreeWidget::itemClicked, this, choose);
    QObject::connect(&tvObjects, &QTreeWidget::itemActivated, this, choose);

    SetUpList(lTables, "lTables", {"Table", "Alias", "Join", "On"});
    SetUpList(lColumns, "lColumns", {"Field", "Aggregate", "Alias"});
    SetUpList(lCriteria, "lCriteria", {"Field", "Relation", "Value"});
    SetUpList(lGroupBy, "lGroupBy", {"Group By"});
    SetUpList(lSort, "lSort", {"Sort By", "Direction"});
    const QStringList aggregates = Aggregates();
    const QStringList relations = Relations();
    eAggregate.SetChoices(ToChoices({aggregates.begin(), aggregates.end()}));
    eRelation.SetChoices(ToChoices({relations.begin(), relations.end()}));
    eRelation.SetValue("=");
    eJoinKind.SetValue("Inner");
    eTableAlias.setToolTip("The table that the alias and the join are for");
    lKept.setWordWrap(true);
    lKept.hide();

    QObject::connect(&lTables, &QTreeWidget::currentItemChanged, this, Guarded([this] {
        if (const int row = Selected(lTables); row >= 0)
            eTableAlias.SetValue(Current().tables[row].Alias());
    }));

    std::vector<QString> tableNames;
    for (const TableSchema* table : CompanyTables())
        tableNames.push_back(table->TableName());
    eTable.SetChoices(ToChoices(tableNames));
    bAddTable.Clicked += [this] {
        if (!FindTable(eTable.AsString()))
            throw UserError("Choose a table first.");
        Apply([&] { AddTable(FindTable(eTable.AsString())->TableName()); });
    };
    bAlias.Clicked += [this] {
        const QString alias = eAlias.Text().trimmed();
        if (!alias.isEmpty() && !IsPlainName(alias))
            throw UserError("An alias is made of letters, digits and \"_\", and does not start with a digit.");
        Apply([&] {
            QuerySelect& select = Current();
            const auto table = std::ranges::find(select.tables, eTableAlias.AsString(), &QueryTable::Alias);
            if (table == select.tables.end())
                throw UserError("Choose a table first.");
            const QString old = table->Alias();
            const QString now = alias.isEmpty() ? table->name : alias;
            for (const QueryTable& other : select.tables)
                if (&other != &*table && other.Alias().compare(now, Qt::CaseInsensitive) == 0)
                    throw UserError("Another table is called " + now + '.');
            table->alias = alias.compare(table->name, Qt::CaseInsensitive) == 0 ? QString() : alias;
            // Whatever names the table by its old alias follows it.
            auto rename = [&](FieldRef& field) {
                if (field.table.compare(old, Qt::CaseInsensitive) == 0)
                    field.table = now;
            };
            for (QueryTable& each : select.tables)
                for (JoinPair& pair : each.on)
                    rename(pair.from), rename(pair.to);
            for (QueryColumn& column : select.columns)
                rename(column.field);
            for (QueryCriterion& criterion : select.criteria)
                rename(criterion.field);
            for (FieldRef& field : select.groupBy)
                rename(field);
            if (path_.size() == 1 && path_.front() == 0)
                for (QuerySort& sort : model_.orderBy)
                    rename(sort.field);
            eTableAlias.SetValue(now);
        });
        eAlias.Clear();
    };
    bRemoveTable.Clicked += [this] {
        Apply([&] {
            QuerySelect& select = Current();
            const int row = Selected(lTables);
            if (row < 0)
                throw UserError("Choose a table first.");
            select.tables.erase(select.tables.begin() + row);
            if (!select.tables.empty())
                select.tables.front().join = JoinKind::None, select.tables.front().on.clear();
        });
    };
    bAddJoin.Clicked += [this] {
        const auto from = ChosenField(eJoinFrom);
        const auto to = ChosenField(eJoinTo);
        if (!from || !to)
            throw UserError("Choose the two fields to join.");
        if (from->table.compare(to->table, Qt::CaseInsensitive) == 0)
            throw UserError("A join is between the fields of two tables.");
        Apply([&] {
            QuerySelect& select = Current();
            const auto first = std::ranges::find(select.tables, from->table, &QueryTable::Alias);
            const auto second = std::ranges::find(select.tables, to->table, &QueryTable::Alias);
            // The join belongs to whichever of the two tables comes later.
            const bool forward = first < second;
            QueryTable& joined = forward ? *second : *first;
            joined.join = eJoinKind.AsString() == "Left Outer"    ? JoinKind::Left
                          : eJoinKind.AsString() == "Right Outer" ? JoinKind::Right
                                                                  : JoinKind::Inner;
            joined.on.push_back(forward ? JoinPair{*from, *to} : JoinPair{*to, *from});
        });
    };
    bClearJoin.Clicked += [this] {
        Apply([&] {
            const int row = Selected(lTables);
            if (row < 0)
                throw UserError("Choose a table first.");
            QueryTable& table = Current().tables[row];
            table.join = JoinKind::None;
            table.on.clear();
        });
    };

    bAddColumn.Clicked += [this] {
        const auto field = ChosenField(eColumnField);
        const QString alias = eColumnAlias.Text().trimmed();
        if (!field)
            throw UserError("Choose a field first.");
        if (!alias.isEmpty() && !IsPlainName(alias))
            throw UserError("An alias is made of letters, digits and \"_\", and does not start with a digit.");
        if (field->field == "*" && !eAggregate.AsString().isEmpty())
            throw UserError("Choose one field to total.");
        Apply([&] { Current().columns.push_back({*field, eAggregate.AsString(), alias}); });
        eColumnAlias.Clear();
        eAggregate.Clear();
        // The next field is typed over this one.
        eColumnField.Focus();
    };
    bRemoveColumn.Clicked += [this] {
        Apply([&] {
            const int row = Selected(lColumns);
            if (row >= 0)
                Current().columns.erase(Current().columns.begin() + row);
        });
    };
    cbDistinct.UserChanged += [this] { Apply([&] { Current().distinct = cbDistinct.Checked(); }); };

    bAddCriterion.Clicked += [this] {
        const auto field = ChosenField(eCriterionField);
        if (!field)
            throw UserError("Choose a field first.");
        QueryCriterion criterion{*field, eRelation.AsString().isEmpty() ? "=" : eRelation.AsString(), {}, nullptr};
        ValueOfCriterion(criterion, eValue.Text());
        Apply([&] { Current().criteria.push_back(criterion); });
        eValue.Clear();
    };
    bAddSubquery.Clicked += [this] {
        const auto field = ChosenField(eCriterionField);
        if (!field)
            throw UserError("Choose a field first.");
        Apply([&] {
            QuerySelect& select = Current();
            select.criteria.push_back({*field, "IN", {}, std::make_shared<QuerySelect>()});
            path_.push_back(static_cast<int>(select.criteria.size()) - 1);
        });
    };
    bRemoveCriterion.Clicked += [this] {
        Apply([&] {
            const int row = Selected(lCriteria);
            if (row >= 0)
                Current().criteria.erase(Current().criteria.begin() + row);
        });
    };

    bAddGroup.Clicked += [this] {
        const auto field = ChosenField(eGroupField);
        if (!field || field->field == "*")
            throw UserError("Choose a field first.");
        Apply([&] { Current().groupBy.push_back(*field); });
    };
    bRemoveGroup.Clicked += [this] {
        Apply([&] {
            const int row = Selected(lGroupBy);
            if (row >= 0)
                Current().groupBy.erase(Current().groupBy.begin() + row);
        });
    };

    bAddSort.Clicked += [this] {
        const auto field = ChosenField(eSortField);
        if (!field || field->field == "*")
            throw UserError("Choose a field first.");
        Apply([&] { model_.orderBy.push_back({*field, cbDescending.Checked()}); });
    };
    bRemoveSort.Clicked += [this] {
        Apply([&] {
            const int row = Selected(lSort);
            if (row >= 0)
                model_.orderBy.erase(model_.orderBy.begin() + row);
        });
    };

    bAddUnion.Clicked += [this] {
        if (model_.IsEmpty())
            throw UserError("Add a table to the query first.");
        Apply([&] {
            model_.unions.push_back({.unionAll = cbUnionAll.Checked()});
            path_ = {static_cast<int>(model_.unions.size())};
        });
    };
    cbUnionAll.UserChanged += [this] {
        if (path_.size() == 1 && path_.front() > 0)
            Apply([&] { Current().unionAll = cbUnionAll.Checked(); });
    };
    bRemoveUnion.Clicked += [this] {
        if (path_.size() != 1 || path_.front() == 0)
            throw UserError("Choose a united query in the tree first.");
        Apply([&] {
            model_.unions.erase(model_.unions.begin() + path_.front() - 1);
            path_ = {0};
        });
    };

    auto section = [](const QString& title, QTreeWidget& list, const LayoutItem& editors) {
        return Group{title, Stack{list, editors}};
    };
    // clang-format off
    parts_ = Stack{
        section("Tables", lTables, Stack{
            Across{eTable, bAddTable, "Alias of", eTableAlias, "Alias", eAlias, bAlias, bRemoveTable, Stretch},
            Across{"Join", eJoinKind, eJoinFrom, "=", eJoinTo, bAddJoin, bClearJoin, Stretch}}),
        SideBySide{
            section("Columns", lColumns, Stack{
                Across{eColumnField, eAggregate, "As", eColumnAlias},
                Across{bAddColumn, bRemoveColumn, cbDistinct, Stretch}}),
            section("Criteria", lCriteria, Stack{
                Across{eCriterionField, eRelation, eValue},
                Across{bAddCriterion, bAddSubquery, bRemoveCriterion, Stretch}})},
        SideBySide{
            section("Grouping", lGroupBy, Across{eGroupField, bAddGroup, bRemoveGroup, Stretch}),
            section("Sorting", lSort, Across{eSortField, cbDescending, bAddSort, bRemoveSort, Stretch})},
        Across{bAddUnion, cbUnionAll, bRemoveUnion, Stretch},
    }.ToWidget();
    With(Split{Qt::Horizontal, {
        Split{Qt::Vertical, {tvMetadata, tvObjects}},
        Stack{lKept, parts_},
    }});
    // clang-format on
    Show();
}

void QueryEditor::SetModel(const std::optional<QueryModel>& model) {
    shows_ = model.has_value();
    model_ = model.value_or(QueryModel{});
    path_ = {0};
    Show();
}

void QueryEditor::ChooseSelect(const std::vector<int>& path) {
    path_ = path.empty() ? std::vector<int>{0} : path;
    Show();
}

QuerySelect& QueryEditor::Current() {
    QuerySelect* select = path_.front() == 0 ? &model_.select : &model_.unions.at(path_.front() - 1);
    for (std::size_t step = 1; step < path_.size(); ++step)
        select = select->criteria.at(path_[step]).subquery.get();
    return *select;
}

std::vector<QString> QueryEditor::FieldsOf(const QString& name) const {
    std::vector<QString> fields;
    if (const TableSchema* table = FindTable(name))
        for (const ColumnLayout* column : table->Columns())
            fields.push_back(column->column->Name());
    return fields;
}

std::vector<QString> QueryEditor::CurrentFieldChoices(bool withAll) const {
    std::vector<QString> choices;
    if (withAll)
        choices.push_back("*");
    for (const QueryTable& table : const_cast<QueryEditor*>(this)->Current().tables) {
        if (withAll)
            choices.push_back(table.Alias() + ".*");
        for (const QString& field : FieldsOf(table.name))
            choices.push_back(table.Alias() + '.' + field);
    }
    return choices;
}

std::optional<FieldRef> QueryEditor::ChosenField(const ComboBox& box) const {
    const QString text = box.AsString();
    if (text.isEmpty())
        return std::nullopt;
    const std::vector<QString> offered = CurrentFieldChoices(true);
    if (std::ranges::find(offered, text) == offered.end())
        return std::nullopt;
    return ParseRef(text);
}

void QueryEditor::AddTable(const QString& name) {
    QuerySelect& select = Current();
    QueryTable table{.name = name};
    // A table that is there already comes again under an alias of its own.
    for (int number = 1; std::ranges::any_of(
             select.tables,
             [&](const QueryTable& other) { return other.Alias().compare(table.Alias(), Qt::CaseInsensitive) == 0; });
         ++number)
        table.alias = name + '_' + QString::number(number);
    select.tables.push_back(table);
}

void QueryEditor::AddTableField(const QString& table, const QString& field) {
    QuerySelect& select = Current();
    auto found = std::ranges::find_if(
        select.tables, [&](const QueryTable& each) { return each.name.compare(table, Qt::CaseInsensitive) == 0; });
    if (found == select.tables.end()) {
        AddTable(table);
        found = select.tables.end() - 1;
    }
    select.columns.push_back({{found->Alias(), field}, {}, {}});
}

void QueryEditor::ValueOfCriterion(QueryCriterion& criterion, const QString& text) const {
    FieldType type = FieldType::String;
    for (const QueryTable& table : const_cast<QueryEditor*>(this)->Current().tables) {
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
        default: break;
    }
    criterion.literal = Literal(value);
}

void QueryEditor::Apply(const std::function<void()>& change) {
    if (!shows_)
        throw UserError("This query is kept as it is written on the SQL page. Choose New to build another.");
    const QueryModel before = model_;
    const std::vector<int> path = path_;
    try {
        change();
    } catch (...) {
        model_ = before;
        path_ = path;
        throw;
    }
    Show();
    Changed();
}

void QueryEditor::Show() {
    lKept.setVisible(!shows_);
    lKept.SetText(
        "This query says more than the builder can show. It is kept as it is written on the SQL page, and "
        "runs as it stands.");
    parts_->setEnabled(shows_);
    tvMetadata.setEnabled(shows_);
    ShowTree();
    ShowParts();
}

void QueryEditor::ShowTree() {
    tvObjects.clear();
    auto* unions = new QTreeWidgetItem(&tvObjects, {"UNIONS"});
    new QTreeWidgetItem(&tvObjects, {"CTE"});
    std::function<void(QTreeWidgetItem*, const QuerySelect&, const QString&, QVariantList)> add =
        [&](QTreeWidgetItem* parent, const QuerySelect& select, const QString& caption, QVariantList path) {
            auto* node = new QTreeWidgetItem(parent, {caption});
            node->setData(0, Qt::UserRole, path);
            std::vector<int> steps;
            for (const QVariant& step : path)
                steps.push_back(step.toInt());
            if (steps == path_)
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
                QVariantList inner = path;
                inner.push_back(static_cast<int>(index));
                add(subqueries, *select.criteria[index].subquery, Ref(select.criteria[index].field) + " IN", inner);
            }
        };
    add(unions, model_.select, "Query 1", {0});
    for (std::size_t index = 0; index < model_.unions.size(); ++index)
        add(unions, model_.unions[index],
            QString("Query %1 (%2)").arg(index + 2).arg(model_.unions[index].unionAll ? "UNION ALL" : "UNION"),
            {static_cast<int>(index) + 1});
    tvObjects.expandAll();
}

void QueryEditor::ShowParts() {
    const QuerySelect& select = Current();
    std::vector<QStringList> rows;
    for (const QueryTable& table : select.tables) {
        QStringList on;
        for (const JoinPair& pair : table.on)
            on << Ref(pair.from) + " = " + Ref(pair.to);
        rows.push_back({table.name, table.alias, JoinText(table.join), on.join(" and ")});
    }
    Fill(lTables, rows);
    rows.clear();
    for (const QueryColumn& column : select.columns)
        rows.push_back({Ref(column.field), column.aggregate, column.alias});
    Fill(lColumns, rows);
    rows.clear();
    for (const QueryCriterion& criterion : select.criteria)
        rows.push_back({Ref(criterion.field), criterion.relation,
                        criterion.subquery ? "(" + ToSql(*criterion.subquery).simplified() + ")" : criterion.literal});
    Fill(lCriteria, rows);
    rows.clear();
    for (const FieldRef& field : select.groupBy)
        rows.push_back({Ref(field)});
    Fill(lGroupBy, rows);
    rows.clear();
    for (const QuerySort& sort : model_.orderBy)
        rows.push_back({Ref(sort.field), sort.descending ? "Descending" : "Ascending"});
    Fill(lSort, rows);

    std::vector<QString> aliases;
    for (const QueryTable& table : select.tables)
        aliases.push_back(table.Alias());
    eTableAlias.SetChoices(ToChoices(aliases));
    if (std::ranges::find(aliases, eTableAlias.AsString()) == aliases.end())
        eTableAlias.SetValue(aliases.empty() ? Value() : Value(aliases.back()));
    const std::vector<QString> all = CurrentFieldChoices(true);
    const std::vector<QString> fields = CurrentFieldChoices(false);
    eColumnField.SetChoices(ToChoices(all));
    for (ComboBox* box : {&eJoinFrom, &eJoinTo, &eCriterionField, &eGroupField})
        box->SetChoices(ToChoices(fields));
    // Sorting is of the whole query, by the fields of the first.
    std::vector<QString> sortFields;
    for (const QueryTable& table : model_.select.tables)
        for (const QString& field : FieldsOf(table.name))
            sortFields.push_back(table.Alias() + '.' + field);
    eSortField.SetChoices(ToChoices(sortFields));
    cbDistinct.SetValue(select.distinct);
    cbUnionAll.SetValue(select.unionAll);
    const bool united = path_.size() == 1 && path_.front() > 0;
    bRemoveUnion.setEnabled(united);
}

int QueryEditor::Selected(const QTreeWidget& list) const {
    return list.currentItem() ? list.indexOfTopLevelItem(list.currentItem()) : -1;
}

}  // namespace kovra::query
