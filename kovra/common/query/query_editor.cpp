// The visual half of the query builder: the company's tables and fields from the schema, the tree of the query and its
// unions and subqueries, and the pages of tables and joins, columns, criteria, grouping and sorting of the query chosen
// in it (query_pages.h). Each change is applied to the QueryModel and reported through Changed; query_builder.cpp
// turns it into SQL.

#include "kovra/common/query/query_editor.h"

#include "platform/forms/window/layout.h"

namespace kovra::query {

QueryEditor::QueryEditor() : Panel("qbORV") {
    lKept.setWordWrap(true);
    lKept.hide();
    // clang-format off
    parts_ = Stack{
        tables_.Layout(),
        SideBySide{columns_.Layout(), criteria_.Layout()},
        SideBySide{grouping_.Layout(), sorting_.Layout()},
        unions_.Layout(),
    }.ToWidget();
    With(Split{Qt::Horizontal, {
        Split{Qt::Vertical, {schema_.tvMetadata, selects_.tvObjects}},
        Stack{lKept, parts_},
    }});
    // clang-format on
    Show();
}

void QueryEditor::SetModel(const std::optional<QueryModel>& model) {
    editing_.shows = model.has_value();
    editing_.model = model.value_or(QueryModel{});
    editing_.path = {0};
    Show();
}

void QueryEditor::ChooseSelect(const std::vector<int>& path) {
    editing_.path = path.empty() ? std::vector<int>{0} : path;
    Show();
}

void QueryEditor::Show() {
    lKept.setVisible(!editing_.shows);
    lKept.SetText(
        "This query says more than the builder can show. It is kept as it is written on the SQL page, and "
        "runs as it stands.");
    parts_->setEnabled(editing_.shows);
    schema_.tvMetadata.setEnabled(editing_.shows);
    selects_.Show();
    for (EditorPage* page :
         std::initializer_list<EditorPage*>{&tables_, &columns_, &criteria_, &grouping_, &sorting_, &unions_})
        page->Show();
}

}  // namespace kovra::query
