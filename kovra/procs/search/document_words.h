#pragma once

// Which rows of a list may hold the words of a search, found through the indexes of their table and the names that
// the list shows, without reading the rows: so that a search for a text that few rows have passes the others unread.

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "kovra/procs/company/datasets.h"
#include "kovra/procs/search/record_set.h"
#include "kovra/procs/search/search_column.h"

namespace kovra {

class Company;

// A text whose pieces the table keeps is found through them, for a word of three letters or more; any other, in every
// key of its index. A name is looked for in the rows of its table and in the names that the list has kept. A word of
// digits is found in a number through its index, and cannot stand in a date that shows fewer digits side by side. Any
// other column that can hold a word shows what no index finds (a shorter number in a date, a text worked out), and so
// that word finds nothing.
class DocumentWords {
public:
    // Gives each name that the list has kept for an id of that column's table, for as long as its rows stand: a row
    // shows the kept name rather than the table's. A null name is kept for an id that names no row.
    using KeptNames = std::function<void(const TableColumn<QString>& name,
                                         const std::function<void(int id, const platform::Value& name)>& visit)>;

    DocumentWords(Company& company, CompanyTable& rows, KeptNames kept);

    // The rows that may hold every word that can be found so, or none when no word can. A row holds a word when one
    // of the columns shows it, whatever its case, as a list's search has it.
    std::optional<RecordSet> MayHold(const QStringList& words, std::span<const SearchColumn> columns);
    // The rows whose id, through `byId`, may name no row of the `name`'s table, as the kept names and those that
    // MayHold read for the same search tell: a row whose name is empty is a row all the same.
    std::optional<RecordSet> WithoutRow(const TableIndex& byId, const TableColumn<QString>& name);

private:
    struct Word;

    void FindInNames(const TableIndex& byId, const TableColumn<QString>& name, std::vector<Word*>& words);
    bool FindInTexts(const TableIndex& index, std::vector<Word*>& words);
    // False where the index cannot be walked, or the word stands in too many numbers to look for each.
    bool FindInNumbers(const SearchColumn& number, Word& word);
    // The rows that may hold every word, from where each was found; none where an index cannot be walked.
    std::optional<RecordSet> Combined(std::vector<Word>& words);
    // `ids` in ascending order.
    bool AddRecordsOf(const TableIndex& byId, const std::vector<int>& ids, RecordSet& records);
    // The ids and names of the name's table, read once for a search.
    const std::vector<std::pair<int, QString>>& NamesIn(const TableColumn<QString>& name);

    Company& company_;
    CompanyTable& rows_;
    KeptNames kept_;
    std::map<const TableColumn<QString>*, std::vector<std::pair<int, QString>>> read_;
};

}  // namespace kovra
