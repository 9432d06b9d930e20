/*
 * Walks the backward-linked chains that a table's members form as they are constructed, and
 * returns them in order of declaration.
 */
#include "kovra/schema/table_schema.h"

#include <algorithm>

namespace kovra {

std::vector<const ColumnLayout*> TableSchema::Columns() const {
    std::vector<const ColumnLayout*> columns;
    for (const ColumnLayout* column = lastColumn_; column; column = column->previous)
        columns.push_back(column);
    // The walk begins at the column declared last, so the list is turned round to give record
    // order.
    std::ranges::reverse(columns);
    return columns;
}

std::vector<const TableIndex*> TableSchema::Indexes() const {
    std::vector<const TableIndex*> indexes;
    for (const TableIndex* index = lastIndex_; index; index = index->previous_)
        indexes.push_back(index);
    std::ranges::reverse(indexes);
    return indexes;
}

}  // namespace kovra
