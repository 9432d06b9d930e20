#include "platform/forms/grid/word_search.h"

#include <algorithm>
#include <string_view>

#include "platform/forms/grid/grid_column.h"

namespace platform {
namespace {

// Text that is all ASCII, as most of what a list shows is, folds by itself: into `folded`, which is used again. False
// for other text, which a case-blind search folds by the tables.
bool FoldAscii(QStringView text, std::u16string& folded) {
    folded.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return false;
        folded[i] = c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    }
    return true;
}

// Whether a text made only of `letters` (folded), digits and other signs can hold `word` in any case.
bool CanHold(const std::optional<QString>& letters, const QString& word) {
    return !letters ||
           std::ranges::all_of(word, [&](QChar c) { return !c.isLetter() || letters->contains(c.toCaseFolded()); });
}

}  // namespace

WordSearch::WordSearch(const std::vector<GridColumn*>& columns, const QStringList& words)
    : columns_(columns), cells_(columns.size()) {
    std::vector<std::optional<QString>> letters;
    for (const GridColumn* column : columns_)
        letters.push_back(column->LettersShown());
    for (const QString& text : words) {
        Word& word = words_.emplace_back(Word{text});
        word.ascii = FoldAscii(text, word.folded);
        for (int i = 0; i < std::ssize(columns_); ++i) {
            if (columns_[i]->Searched() && CanHold(letters[i], text))
                word.columns.push_back(i);
        }
    }
    std::ranges::stable_sort(words_, {}, [](const Word& word) { return word.columns.size(); });
}

const WordSearch::Cell& WordSearch::CellOf(int column) {
    Cell& cell = cells_[column];
    if (!cell.read) {
        cell.text = columns_[column]->CellText();
        cell.ascii = FoldAscii(cell.text, cell.folded);
        cell.read = true;
    }
    return cell;
}

bool WordSearch::RowHasWords() {
    for (Cell& cell : cells_)
        cell.read = false;
    return std::ranges::all_of(words_, [this](const Word& word) {
        return std::ranges::any_of(word.columns, [&](int column) {
            const Cell& cell = CellOf(column);
            return cell.ascii && word.ascii
                       ? std::u16string_view(cell.folded).find(word.folded) != std::u16string_view::npos
                       : cell.text.contains(word.text, Qt::CaseInsensitive);
        });
    });
}

bool RowHasWords(const std::vector<GridColumn*>& columns, const QStringList& words) {
    return WordSearch(columns, words).RowHasWords();
}

}  // namespace platform
