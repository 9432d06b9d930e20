#pragma once

// Which documents of a search list may hold the words of a search, found through the indexes of their table and the
// names that the list shows, without reading the documents: so that a search for a text that few documents have
// passes the others unread.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "kovra/procs/company/datasets.h"
#include "kovra/schema/table_schema.h"
#include "platform/forms/grid/grid_column.h"

namespace kovra {

class Company;

// Documents, by their numbers in the table's file, as the walks of its keys give them.
class RecordSet {
public:
    void Add(int record);
    void Add(const RecordSet& other);
    bool Has(int record) const {
        return record >= 0 && std::size_t(record) / kBits < words_.size() &&
               (words_[std::size_t(record) / kBits] >> (std::size_t(record) % kBits) & 1) != 0;
    }
    int Count() const { return count_; }
    // Keeps only those that `other` has too.
    void Keep(const RecordSet& other);

private:
    static constexpr std::size_t kBits = 64;

    // A table of a million documents gives sets of a million bits, which are joined a word at a time.
    std::vector<std::uint64_t> words_;
    int count_ = 0;
};

// A list's columns are matched by their names: those of the document's own texts that an index of its table has, and
// those added here, which show a name of another table's row that an id of the document names, a number of the
// document's, or a date. A text whose pieces the table keeps is found through them, for a word of three letters or
// more; any other, in every key of its index. A word of digits is found in a number through its index, and cannot
// stand in a date that shows fewer digits side by side. Any other column that can hold a word shows what no index
// finds (a shorter number in a date, a text worked out), and so that word finds nothing.
class DocumentWords {
public:
    // Gives each name that the list has kept for an id of that column's table, for as long as its rows stand: a row
    // shows the kept name rather than the table's.
    using KeptNames = std::function<void(const TableColumn<QString>& name,
                                         const std::function<void(int id, const platform::Value& name)>& visit)>;

    DocumentWords(Company& company, CompanyTable& documents, KeptNames kept);

    // A column that shows the `name` of the row that the document's `id` names, through the index by `id`.
    void AddName(const QString& column, const TableIndex& byId, const TableColumn<QString>& name);
    // A column that shows a whole number of the document's, the first field of `byNumber`, by `picture`: a word of
    // digits is found through that index, where the picture shows a number's digits as they are.
    void AddNumber(const QString& column, const TableIndex& byNumber, const QString& picture);
    // A column that shows a date of the document's by its field's picture: a word of more digits than that shows
    // side by side cannot stand in it.
    void AddDate(const QString& column);

    // The documents that may hold every word that can be found so, or none when no word can. A row holds a word when
    // one of the columns shows it, whatever its case, as a list's search has it.
    std::optional<RecordSet> MayHold(const QStringList& words, const std::vector<platform::GridColumn*>& columns);
    // The documents whose id, through `byId`, may name no row of the `name`'s table, as the kept names and those that
    // MayHold read for the same search tell: a row whose name is empty is a row all the same.
    std::optional<RecordSet> WithoutRow(const TableIndex& byId, const TableColumn<QString>& name);

private:
    struct Name {
        const TableIndex* byId;
        const TableColumn<QString>* name;
    };
    struct Number {
        const TableIndex* byNumber;
        QString picture;
    };
    struct Word;

    void FindInNames(const Name& name, std::vector<Word*>& words);
    bool FindInTexts(const TableIndex& index, std::vector<Word*>& words);
    // False where the index cannot be walked, or the word stands in too many numbers to look for each.
    bool FindInNumbers(const Number& number, Word& word);
    // The documents that may hold every word, from where each was found; none where an index cannot be walked.
    std::optional<RecordSet> Combined(std::vector<Word>& words);
    // `ids` in ascending order.
    bool AddRecordsOf(const TableIndex& byId, const std::vector<int>& ids, RecordSet& records);
    // The ids and names of the name's table, read once for a search.
    const std::vector<std::pair<int, QString>>& NamesIn(const TableColumn<QString>& name);

    Company& company_;
    CompanyTable& documents_;
    KeptNames kept_;
    std::map<QString, Name> names_;
    std::map<QString, Number> numbers_;
    std::set<QString> dates_;
    std::map<const TableColumn<QString>*, std::vector<std::pair<int, QString>>> read_;
};

}  // namespace kovra
