#pragma once

// The pages of the query builder's visual editor. Each holds its controls and their layout, makes its changes of the
// query through the shared QueryEditing, and fills its controls from the select that is chosen when Show is called.

#include <QTreeWidget>

#include "kovra/common/query/query_editing.h"
#include "platform/forms/controls/button.h"
#include "platform/forms/editors/check_box.h"
#include "platform/forms/editors/text_edit.h"
#include "platform/forms/window/layout.h"

namespace kovra::query {

// The company's tables and their fields; choosing a table adds it, choosing a field adds it as a column.
class SchemaTree {
public:
    explicit SchemaTree(QueryEditing& editing);

    QTreeWidget tvMetadata;
};

// The query's unions and subqueries, each with its fields and tables; choosing one shows its parts.
class SelectTree {
public:
    SelectTree(QueryEditing& editing, std::function<void(const std::vector<int>&)> choose);

    void Show();

    QTreeWidget tvObjects;

private:
    QueryEditing& editing_;
};

// A page of the editor over the query being edited: laid out once, and shown again after each change.
class EditorPage {
public:
    virtual ~EditorPage() = default;

    virtual LayoutItem Layout() = 0;
    virtual void Show() = 0;

protected:
    explicit EditorPage(QueryEditing& editing) : editing_(editing) {}

    QueryEditing& editing_;
};

// The tables of the select, their aliases and their joins.
class TablesPage : public EditorPage {
public:
    explicit TablesPage(QueryEditing& editing);

    LayoutItem Layout() override;
    void Show() override;

private:
    QTreeWidget lTables;
    ComboBox eTable{"eTable"};
    Button bAddTable{"bAddTable", "Add &Table"};
    ComboBox eTableAlias{"eTableAlias"};
    TextEdit eAlias{"eAlias"};
    Button bAlias{"bAlias", "Set &Alias"};
    Button bRemoveTable{"bRemoveTable", "Remove Table"};
    ComboBox eJoinKind{"eJoinKind", {"Inner", "Left Outer", "Right Outer"}};
    ComboBox eJoinFrom{"eJoinFrom"};
    ComboBox eJoinTo{"eJoinTo"};
    Button bAddJoin{"bAddJoin", "&Join"};
    Button bClearJoin{"bClearJoin", "Clear Join"};
};

// The columns that the select gives, each a field, perhaps totalled, perhaps renamed.
class ColumnsPage : public EditorPage {
public:
    explicit ColumnsPage(QueryEditing& editing);

    LayoutItem Layout() override;
    void Show() override;

private:
    QTreeWidget lColumns;
    ComboBox eColumnField{"eColumnField"};
    ComboBox eAggregate{"eAggregate"};
    TextEdit eColumnAlias{"eColumnAlias"};
    Button bAddColumn{"bAddColumn", "Add &Column"};
    Button bRemoveColumn{"bRemoveColumn", "Remove Column"};
    CheckBox cbDistinct{"cbDistinct", "&Distinct rows"};
};

// The conditions of the select: a field against a typed value, or in a subquery of its own.
class CriteriaPage : public EditorPage {
public:
    explicit CriteriaPage(QueryEditing& editing);

    LayoutItem Layout() override;
    void Show() override;

private:
    // The typed text as a literal of the field's type.
    void ValueOfCriterion(QueryCriterion& criterion, const QString& text) const;

    QTreeWidget lCriteria;
    ComboBox eCriterionField{"eCriterionField"};
    ComboBox eRelation{"eRelation"};
    TextEdit eValue{"eValue"};
    Button bAddCriterion{"bAddCriterion", "Add C&riterion"};
    Button bAddSubquery{"bAddSubquery", "In Su&bquery"};
    Button bRemoveCriterion{"bRemoveCriterion", "Remove Criterion"};
};

// The fields that the select's rows are grouped by.
class GroupingPage : public EditorPage {
public:
    explicit GroupingPage(QueryEditing& editing);

    LayoutItem Layout() override;
    void Show() override;

private:
    QTreeWidget lGroupBy;
    ComboBox eGroupField{"eGroupField"};
    Button bAddGroup{"bAddGroup", "Add &Group"};
    Button bRemoveGroup{"bRemoveGroup", "Remove Group"};
};

// The order of the whole query's rows, by the fields of its first select.
class SortingPage : public EditorPage {
public:
    explicit SortingPage(QueryEditing& editing);

    LayoutItem Layout() override;
    void Show() override;

private:
    QTreeWidget lSort;
    ComboBox eSortField{"eSortField"};
    CheckBox cbDescending{"cbDescending", "D&escending"};  // Alt+G is Add Group
    Button bAddSort{"bAddSort", "Add &Sort"};
    Button bRemoveSort{"bRemoveSort", "Remove Sort"};
};

// The selects united with the first.
class UnionsRow : public EditorPage {
public:
    explicit UnionsRow(QueryEditing& editing);

    LayoutItem Layout() override;
    void Show() override;

private:
    Button bAddUnion{"bAddUnion", "Add &Union"};
    CheckBox cbUnionAll{"cbUnionAll", "Union A&ll"};
    Button bRemoveUnion{"bRemoveUnion", "Remove Union"};
};

}  // namespace kovra::query
