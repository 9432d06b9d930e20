#pragma once

// The visual side of the query builder: the company's tables and their fields, the object tree of the query, and the
// parts of the query that is chosen in the tree. Every change is reported through Changed; ToSql of Model() is then the
// query's text.

#include <QTreeWidget>
#include <vector>

#include "kovra/common/query/query_model.h"
#include "platform/forms/controls/button.h"
#include "platform/forms/controls/containers.h"
#include "platform/forms/editors/check_box.h"
#include "platform/forms/editors/label.h"
#include "platform/forms/editors/lookup_box.h"
#include "platform/forms/editors/text_edit.h"

namespace kovra::query {

using namespace platform;

class QueryEditor : public Panel {
public:
    QueryEditor();

    Event<> Changed;

    const QueryModel& Model() const { return model_; }
    // Shows `model`; null when the query cannot be shown, which leaves the builder blank and disabled until New.
    void SetModel(const std::optional<QueryModel>& model);
    bool Shows() const { return shows_; }
    // Where the keyboard starts: the company's tables.
    QWidget& FirstPane() { return tvMetadata; }

    // The query that the parts show: 0 the first, n the n-th united with it; a subquery is reached through the tree.
    void ChooseSelect(const std::vector<int>& path);

private:
    QuerySelect& Current();
    std::vector<QString> FieldsOf(const QString& table) const;
    std::vector<QString> CurrentFieldChoices(bool withAll) const;
    std::optional<FieldRef> ChosenField(const ComboBox& box) const;
    void AddTable(const QString& name);
    void AddTableField(const QString& table, const QString& field);
    void Apply(const std::function<void()>& change);
    void Show();
    void ShowTree();
    void ShowParts();
    int Selected(const QTreeWidget& list) const;
    void ValueOfCriterion(QueryCriterion& criterion, const QString& text) const;

    QueryModel model_;
    std::vector<int> path_{0};  // the united query, then criteria that hold subqueries
    bool shows_ = true;

    QTreeWidget tvMetadata;
    QTreeWidget tvObjects;
    Label lKept{"lKept"};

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

    QTreeWidget lColumns;
    ComboBox eColumnField{"eColumnField"};
    ComboBox eAggregate{"eAggregate"};
    TextEdit eColumnAlias{"eColumnAlias"};
    Button bAddColumn{"bAddColumn", "Add &Column"};
    Button bRemoveColumn{"bRemoveColumn", "Remove Column"};
    CheckBox cbDistinct{"cbDistinct", "&Distinct rows"};

    QTreeWidget lCriteria;
    ComboBox eCriterionField{"eCriterionField"};
    ComboBox eRelation{"eRelation"};
    TextEdit eValue{"eValue"};
    Button bAddCriterion{"bAddCriterion", "Add C&riterion"};
    Button bAddSubquery{"bAddSubquery", "In Su&bquery"};
    Button bRemoveCriterion{"bRemoveCriterion", "Remove Criterion"};

    QTreeWidget lGroupBy;
    ComboBox eGroupField{"eGroupField"};
    Button bAddGroup{"bAddGroup", "Add &Group"};
    Button bRemoveGroup{"bRemoveGroup", "Remove Group"};

    QTreeWidget lSort;
    ComboBox eSortField{"eSortField"};
    CheckBox cbDescending{"cbDescending", "D&escending"};  // Alt+G is Add Group
    Button bAddSort{"bAddSort", "Add &Sort"};
    Button bRemoveSort{"bRemoveSort", "Remove Sort"};

    Button bAddUnion{"bAddUnion", "Add &Union"};
    CheckBox cbUnionAll{"cbUnionAll", "Union A&ll"};
    Button bRemoveUnion{"bRemoveUnion", "Remove Union"};

    QWidget* parts_ = nullptr;
};

}  // namespace kovra::query
