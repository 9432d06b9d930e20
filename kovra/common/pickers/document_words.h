#pragma once

// Which documents of a search list may hold the words of a search, found through the indexes of their table and the
// names that the list shows, without reading the documents: so that a search for a text that few documents have
// passes the others unread.

#include <functional>
#include <map>
#include <optional>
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
    bool Has(int record) const { return record >= 0 && record < std::ssize(bits_) && bits_[record]; }
    int Count() const { return count_; }
    // Keeps only those that `other` has too.
    void Keep(const RecordSet& other);

private:
    std::vector<bool> bits_;
    int count_ = 0;
};

// A list's columns are matched by their names: those of the document's own texts that an index of its table has, and
// those added here, which show a name of another table's row that an id of the document names. A text whose pieces the
// table keeps is found through them, for a word of three letters or more; any other, in every key of its index. Any
// other column that can hold a word shows what no index finds (a number, a date, a text worked out), and so that word
// finds nothing.
class DocumentWords {
public:
    // Gives each name that the list has kept for an id of that column's table, for as long as its rows stand: a row
    // shows the kept name rather than the table's.
    using KeptNames = std::function<void(const TableColumn<QString>& name,
                                         const std::function<void(int id, const platform::Value& name)>& visit)>;

    DocumentWords(Company& company, CompanyTable& documents, KeptNames kept);

    // A column that shows the `name` of the row that the document's `id` names, through the index by `id`.
    void AddName(const QString& column, const TableIndex& byId, const TableColumn<QString>& name);

    // The documents that may hold every word that can be found so, or none when no word can. A row holds a word when
    // one of the columns shows it, whatever its case, as a list's search has it.
    std::optional<RecordSet> MayHold(const QStringList& words, const std::vector<platform::GridColumn*>& columns);
    // The documents whose id, through `byId`, names no row with a `name` that is not empty, also among the kept names.
    // The names are those that MayHold read, for the same search.
    std::optional<RecordSet> WithoutName(const TableIndex& byId, const TableColumn<QString>& name);

private:
    struct Name {
        const TableIndex* byId;
        const TableColumn<QString>* name;
    };
    struct Word;

    bool FindInNames(const Name& name, std::vector<Word*>& words);
    bool FindInTexts(const TableIndex& index, std::vector<Word*>& words);
    bool AddRecordsOf(const TableIndex& byId, std::vector<int> ids, RecordSet& records);
    // The ids and names of the name's table, read once for a search.
    const std::vector<std::pair<int, QString>>& NamesIn(const TableColumn<QString>& name);

    Company& company_;
    CompanyTable& documents_;
    KeptNames kept_;
    std::map<QString, Name> names_;
    std::map<const TableColumn<QString>*, std::vector<std::pair<int, QString>>> read_;
};

}  // namespace kovra
