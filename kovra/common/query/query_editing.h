#pragma once

// What the pages of the query builder's visual editor share: the query, which of its selects they show, and the one
// way to change it. A page reads the select that is chosen through Current, and changes the query only inside Apply.

#include <QTreeWidget>
#include <functional>
#include <optional>
#include <vector>

#include "kovra/common/query/query_model.h"
#include "kovra/schema/table_schema.h"
#include "platform/forms/editors/lookup_box.h"

namespace kovra::query {

using namespace platform;

// The line chosen in `list`, or -1.
int Selected(const QTreeWidget& list);

class QueryEditing {
public:
    // `shown` fills every page again from the query; it runs after each change that holds.
    explicit QueryEditing(std::function<void()> shown) : shown_(std::move(shown)) {}

    QueryModel model;
    std::vector<int> path{0};  // the united query, then criteria that hold subqueries
    bool shows = true;         // false while the query is kept as it is written

    QuerySelect& Current();
    const QuerySelect& Current() const;
    bool AtTop() const { return path.size() == 1 && path.front() == 0; }
    bool InUnion() const { return path.size() == 1 && path.front() > 0; }

    // Makes `change` and shows it; a change that throws leaves the query and the choice of select as they were.
    void Apply(const std::function<void()>& change);

    // The fields of the chosen select's tables under their aliases; `withAll` adds "*" and each table's ".*".
    std::vector<QString> FieldChoices(bool withAll) const;
    // The field named in `box`, when it is one of those.
    std::optional<FieldRef> ChosenField(const ComboBox& box) const;
    // The same, refused with "Choose a field first." when there is none, or when it is "*" and `oneField` is asked.
    FieldRef RequiredField(const ComboBox& box, bool oneField = false) const;
    // Takes out of `rows`, which `list` shows line by line, the one chosen there; nothing when none is.
    template <typename Row>
    void RemoveChosen(const QTreeWidget& list, std::vector<Row>& rows) {
        Apply([&] {
            if (const int row = Selected(list); row >= 0)
                rows.erase(rows.begin() + row);
        });
    }

    // A table that is there already comes again under an alias of its own.
    void AddTable(const QString& name);
    // The field as a column, with its table added first where the select lacks it.
    void AddTableField(const QString& table, const QString& field);

private:
    std::function<void()> shown_;
};

// Helpers of the pages.
const TableSchema* FindTable(const QString& name);
std::vector<QString> FieldsOf(const QString& table);
QString Ref(const FieldRef& field);
Choices ToChoices(const std::vector<QString>& texts);
void SetUpList(QTreeWidget& list, const QString& name, const QStringList& headers);
// Shows `rows` in `list`, keeping the current line's place where it can.
void Fill(QTreeWidget& list, const std::vector<QStringList>& rows);

}  // namespace kovra::query
