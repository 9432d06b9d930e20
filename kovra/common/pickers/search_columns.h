#pragma once

#include <map>
#include <vector>

#include "kovra/procs/search/search_column.h"
#include "platform/forms/grid/grid_column.h"

namespace kovra {

// What a list's grid columns show, for a search of the list through the indexes of its table: each column by what was
// noted for its name, else as a text of the table that an index of it has first, else as what no index finds. The
// columns that the list's search passes over are left out.
class SearchColumns {
public:
    explicit SearchColumns(const TableSchema& table) : table_(table) {}

    // A column that shows the `name` of the row that the row's `id` names, through the index by `id`.
    void AddName(const QString& column, const TableIndex& byId, const TableColumn<QString>& name);
    // A column that shows a whole number of the row's, the first field of `byNumber`, by `picture`.
    void AddNumber(const QString& column, const TableIndex& byNumber, const QString& picture);
    // A column that shows a date of the row's by its field's picture.
    void AddDate(const QString& column);

    std::vector<SearchColumn> Of(const std::vector<platform::GridColumn*>& columns) const;

private:
    const TableSchema& table_;
    std::map<QString, SearchColumn> noted_;
};

}  // namespace kovra
