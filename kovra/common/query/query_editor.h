#pragma once

// The visual side of the query builder: the company's tables and their fields, the object tree of the query, and the
// parts of the query that is chosen in the tree. Every change is reported through Changed; ToSql of Model() is then the
// query's text.

#include <vector>

#include "kovra/common/query/query_pages.h"
#include "platform/forms/controls/containers.h"
#include "platform/forms/editors/label.h"

namespace kovra::query {

using namespace platform;

class QueryEditor : public Panel {
public:
    QueryEditor();

    Event<> Changed;

    const QueryModel& Model() const { return editing_.model; }
    // Shows `model`; null when the query cannot be shown, which leaves the builder blank and disabled until New.
    void SetModel(const std::optional<QueryModel>& model);
    bool Shows() const { return editing_.shows; }
    // Where the keyboard starts: the company's tables.
    QWidget& FirstPane() { return schema_.tvMetadata; }

    // The query that the parts show: 0 the first, n the n-th united with it; a subquery is reached through the tree.
    void ChooseSelect(const std::vector<int>& path);

private:
    void Show();

    QueryEditing editing_{[this] {
        Show();
        Changed();
    }};

    SchemaTree schema_{editing_};
    SelectTree selects_{editing_, [this](const std::vector<int>& path) { ChooseSelect(path); }};
    Label lKept{"lKept"};
    TablesPage tables_{editing_};
    ColumnsPage columns_{editing_};
    CriteriaPage criteria_{editing_};
    GroupingPage grouping_{editing_};
    SortingPage sorting_{editing_};
    UnionsRow unions_{editing_};

    QWidget* parts_ = nullptr;
};

}  // namespace kovra::query
