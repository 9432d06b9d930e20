#pragma once

// What a list shows in one of its columns, as far as a search for words in the list goes: the windows describe their
// columns so, and the search finds through the indexes of the list's table which rows may hold the words.

#include <QString>
#include <optional>

#include "kovra/schema/table_schema.h"

namespace kovra {

struct SearchColumn {
    enum class Shows {
        Text,    // a text of the row's own, the first field of `index`
        Name,    // the `name` of another table's row, which the row's id names: `index` is the rows' index by that id
        Number,  // a whole number of the row's, the first field of `index`, by `picture`
        Date,    // a date of the row's, by `picture`
        Other,   // what no index finds: a text worked out, a date shown by a handler of its own
    };

    Shows shows = Shows::Other;
    const TableIndex* index = nullptr;
    const TableColumn<QString>* name = nullptr;
    QString picture;
    // Where the column can tell: the most characters that it shows, and the only letters (case-folded).
    std::optional<int> longest;
    std::optional<QString> letters;

    static SearchColumn Text(const TableIndex& byText) { return {.shows = Shows::Text, .index = &byText}; }
    static SearchColumn NameThrough(const TableIndex& byId, const TableColumn<QString>& name) {
        return {.shows = Shows::Name, .index = &byId, .name = &name};
    }
    static SearchColumn Number(const TableIndex& byNumber, const QString& picture) {
        return {.shows = Shows::Number, .index = &byNumber, .picture = picture};
    }
    static SearchColumn Date(const QString& picture) { return {.shows = Shows::Date, .picture = picture}; }
    // A text of the table's that an index of it has first, by the column's name; otherwise what no index finds.
    static SearchColumn TextOf(const TableSchema& table, const QString& column);
};

}  // namespace kovra
