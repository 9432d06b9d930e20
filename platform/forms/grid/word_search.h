#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace platform {

class GridColumn;

// Whether each of `words` stands in one of `columns`, in the row that their fields show, whatever its case. A list
// reads many rows for one search, so the words are folded once, and each is looked for only in the columns whose text
// can hold its letters: a word of letters costs nothing in a row's numbers and dates. A row is given up at the first
// word that none of its columns holds, the word held by fewest columns being tried first, and each column's text is
// made at most once a row, when a word is first looked for in it.
class WordSearch {
public:
    WordSearch(const std::vector<GridColumn*>& columns, const QStringList& words);

    bool IsEmpty() const { return words_.empty(); }
    // Of the row that the columns' fields show now.
    bool RowHasWords();

private:
    struct Word {
        QString text;
        std::u16string folded;
        bool ascii = false;
        std::vector<int> columns;  // those that can hold it, by their place in `columns_`
    };
    struct Cell {
        bool read = false;
        QString text;
        std::u16string folded;
        bool ascii = false;
    };

    const Cell& CellOf(int column);

    std::vector<GridColumn*> columns_;
    std::vector<Word> words_;
    std::vector<Cell> cells_;  // of the row being matched
};

// The same for one row.
bool RowHasWords(const std::vector<GridColumn*>& columns, const QStringList& words);

}  // namespace platform
