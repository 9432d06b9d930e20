#pragma once

#include <QHash>
#include <map>

#include "platform/report/expression/term.h"
#include "platform/report/layout/block.h"

namespace platform::report {

// Values by row and column, both in the order they first appear. Numbers that share a cell are added up.
class CrossTable {
public:
    void Add(const QString& row, const QString& column, const Value& value);

    // As wide as the item at most: the columns that do not fit follow beneath.
    Block Draw(const Item& item, FieldType type) const;

private:
    using Table = std::vector<QStringList>;

    struct Headings {
        QStringList names;
        QHash<QString, qsizetype> places;

        qsizetype PlaceOf(const QString& name);
    };

    Table Texts(const Item& item, FieldType type) const;

    Headings rows_;
    Headings columns_;
    std::map<std::pair<qsizetype, qsizetype>, Value> cells_;
};

}  // namespace platform::report
