/*
 * Turns a list's grid columns into descriptions that a search through indexes can use. The Add
 * methods note a description under a column's name, a later note replacing an earlier one, and Of
 * looks the columns up by that name, so the notes must be in place before it runs.
 */
#include "kovra/common/pickers/search_columns.h"

namespace kovra {

void SearchColumns::AddName(const QString& column, const TableIndex& byId, const TableColumn<QString>& name) {
    noted_[column] = SearchColumn::NameThrough(byId, name);
}

void SearchColumns::AddNumber(const QString& column, const TableIndex& byNumber, const QString& picture) {
    noted_[column] = SearchColumn::Number(byNumber, picture);
}

void SearchColumns::AddDate(const QString& column) {
    // Only the kind is noted here; Of takes the picture from the bound field.
    noted_[column] = {.shows = SearchColumn::Shows::Date};
}

std::vector<SearchColumn> SearchColumns::Of(const std::vector<platform::GridColumn*>& columns) const {
    std::vector<SearchColumn> described;
    for (const platform::GridColumn* column : columns) {
        if (!column->Searched())
            continue;
        const auto noted = noted_.find(column->Name());
        SearchColumn& shown = described.emplace_back(
            noted == noted_.end() ? SearchColumn::TextOf(table_, column->Name()) : noted->second);
        // A date's picture is its field's, unless the field shows it through a handler of its own.
        if (shown.shows == SearchColumn::Shows::Date) {
            const platform::Field* field = column->BoundField();
            shown = field && !field->OnGetText ? SearchColumn::Date(field->DisplayFormat()) : SearchColumn();
        }
        // Set last, because the date case above replaces the whole description and would wipe both
        // values.
        shown.longest = column->LongestShown();
        shown.letters = column->LettersShown();
    }
    return described;
}

}  // namespace kovra
