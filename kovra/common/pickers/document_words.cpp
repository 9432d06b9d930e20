#include "kovra/common/pickers/document_words.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <unordered_map>

#include "engine/components/data/key_walks.h"
#include "kovra/procs/company.h"
#include "platform/core/ansi.h"

namespace kovra {
namespace {

// Folds Windows-1252 text as a search without case folds each character (QString::contains): each byte to the lowest
// byte whose character folds to the same, so that the bytes of a folded word stand in the folded bytes of a text
// exactly where the word stands in the text, whatever their case.
class AnsiFold {
public:
    AnsiFold() {
        std::unordered_map<char16_t, char> lowest;
        for (int byte = 255; byte >= 0; --byte) {
            const char c = static_cast<char>(byte);
            lowest[platform::FromAnsi({&c, 1}).front().toCaseFolded().unicode()] = c;
        }
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            folded_[byte] = lowest.at(platform::FromAnsi({&c, 1}).front().toCaseFolded().unicode());
        }
        lowest_ = std::move(lowest);
    }

    void Fold(std::string_view text, std::string& folded) const {
        folded.resize(text.size());
        std::ranges::transform(text, folded.begin(), [this](char c) { return folded_[static_cast<unsigned char>(c)]; });
    }
    // None when a character of the word folds to none that Windows-1252 has: no stored text can hold it.
    std::optional<std::string> Fold(const QString& word) const {
        std::string folded;
        for (const QChar c : word) {
            const auto found = lowest_.find(c.toCaseFolded().unicode());
            if (found == lowest_.end())
                return std::nullopt;
            folded += found->second;
        }
        return folded;
    }

private:
    std::array<char, 256> folded_{};
    std::unordered_map<char16_t, char> lowest_;
};

const AnsiFold& Folding() {
    static const AnsiFold kFold;
    return kFold;
}

// As the list's search decides which columns to look for a word in.
bool CanHold(const platform::GridColumn& column, const QString& word) {
    const std::optional<QString> letters = column.LettersShown();
    return column.Searched() && (!letters || std::ranges::all_of(word, [&](QChar c) {
               return !c.isLetter() || letters->contains(c.toCaseFolded());
           }));
}

const TableIndex* IndexByText(const TableSchema& table, const QString& column) {
    for (const TableIndex* index : table.Indexes()) {
        if (index->Key().front()->Name() == column && index->Key().front()->Type() == platform::FieldType::String)
            return index;
    }
    return nullptr;
}

QString TextOf(const platform::Value& value) {
    const QString* text = std::get_if<QString>(&value.Raw());
    return text ? *text : QString();
}

}  // namespace

void RecordSet::Add(int record) {
    if (record < 0)
        return;
    if (record >= std::ssize(bits_))
        bits_.resize(std::size_t(record) + 1 + std::size_t(record) / 4);
    if (!bits_[record]) {
        bits_[record] = true;
        ++count_;
    }
}

void RecordSet::Add(const RecordSet& other) {
    for (int record = 0; record < std::ssize(other.bits_); ++record) {
        if (other.bits_[record])
            Add(record);
    }
}

void RecordSet::Keep(const RecordSet& other) {
    count_ = 0;
    for (int record = 0; record < std::ssize(bits_); ++record) {
        bits_[record] = bits_[record] && other.Has(record);
        count_ += bits_[record] ? 1 : 0;
    }
}

// A word that can be found through the indexes, and the documents found for it so far.
struct DocumentWords::Word {
    QString text;
    std::optional<std::string> folded;  // none: no stored text holds it
    RecordSet records;
};

DocumentWords::DocumentWords(Company& company, CompanyTable& documents, KeptNames kept)
    : company_(company), documents_(documents), kept_(std::move(kept)) {}

void DocumentWords::AddName(const QString& column, const TableIndex& byId, const TableColumn<QString>& name) {
    names_[column] = {&byId, &name};
}

const std::vector<std::pair<int, QString>>& DocumentWords::NamesIn(const TableColumn<QString>& name) {
    const auto read = read_.find(&name);
    if (read != read_.end())
        return read->second;
    std::vector<std::pair<int, QString>>& names = read_[&name];
    const TableSchema& table = name.Table();
    if (Records all = company_.All(table)) {
        // As a list's names are read: an id takes the first row that has it.
        const AnyColumn& key = *static_cast<const TableIndex&>(table).Key().front();
        platform::Dataset& data = all.Data();
        data.ForEach([&] { names.emplace_back(data.FieldOf(key).AsInteger(), all.Get(name)); });
    }
    return names;
}

std::optional<RecordSet> DocumentWords::MayHold(const QStringList& texts,
                                                const std::vector<platform::GridColumn*>& columns) {
    read_.clear();
    std::vector<Word> words;
    words.reserve(texts.size());  // the maps below point into it
    std::map<const Name*, std::vector<Word*>> byName;
    std::map<const TableIndex*, std::vector<Word*>> byText;
    for (const QString& text : texts) {
        std::vector<const Name*> names;
        std::vector<const TableIndex*> indexes;
        bool found = true;
        for (const platform::GridColumn* column : columns) {
            if (!CanHold(*column, text))
                continue;
            if (const auto name = names_.find(column->Name()); name != names_.end())
                names.push_back(&name->second);
            else if (const TableIndex* index = IndexByText(documents_.Schema(), column->Name()))
                indexes.push_back(index);
            else
                found = false;
        }
        if (!found)
            continue;
        Word& word = words.emplace_back(Word{text, Folding().Fold(text)});
        for (const Name* name : names)
            byName[name].push_back(&word);
        for (const TableIndex* index : indexes)
            byText[index].push_back(&word);
    }
    if (words.empty())
        return std::nullopt;
    for (auto& [name, holders] : byName) {
        if (!FindInNames(*name, holders))
            return std::nullopt;
    }
    for (auto& [index, holders] : byText) {
        if (!FindInTexts(*index, holders))
            return std::nullopt;
    }
    RecordSet all = std::move(words.front().records);
    for (std::size_t i = 1; i < words.size(); ++i)
        all.Keep(words[i].records);
    return all;
}

bool DocumentWords::FindInNames(const Name& name, std::vector<Word*>& words) {
    std::map<Word*, std::vector<int>> ids;
    const auto look = [&](int id, const QString& text) {
        for (Word* word : words) {
            if (text.contains(word->text, Qt::CaseInsensitive))
                ids[word].push_back(id);
        }
    };
    kept_(*name.name, [&](int id, const platform::Value& value) { look(id, TextOf(value)); });
    for (const auto& [id, text] : NamesIn(*name.name))
        look(id, text);
    return std::ranges::all_of(words, [&](Word* word) { return AddRecordsOf(*name.byId, ids[word], word->records); });
}

bool DocumentWords::FindInTexts(const TableIndex& index, std::vector<Word*>& words) {
    std::erase_if(words, [](const Word* word) { return !word->folded; });
    // The table's index of pieces gives the documents whose text may hold a word of three letters or more; any other
    // word is looked for in every key.
    std::erase_if(words, [&](Word* word) {
        const auto records = dovudu::RecordsWithPieces(documents_, index.Key().front()->Name(), *word->folded);
        if (records) {
            for (const int record : *records)
                word->records.Add(record);
        }
        return records.has_value();
    });
    if (words.empty())
        return true;
    std::string folded;
    return dovudu::ForEachKeyText(documents_, index.Name(), [&](std::string_view text, int record) {
        Folding().Fold(text, folded);
        for (Word* word : words) {
            if (folded.find(*word->folded) != std::string::npos)
                word->records.Add(record);
        }
    });
}

bool DocumentWords::AddRecordsOf(const TableIndex& byId, std::vector<int> ids, RecordSet& records) {
    std::ranges::sort(ids);
    const auto add = [&](int record) { records.Add(record); };
    for (std::size_t first = 0, last = 0; first < ids.size(); first = ++last) {
        while (last + 1 < ids.size() && ids[last + 1] <= ids[last] + 1)
            ++last;
        if (!dovudu::ForEachRecordOfNumbers(documents_, byId.Name(), ids[first], ids[last], add))
            return false;
    }
    return true;
}

std::optional<RecordSet> DocumentWords::WithoutName(const TableIndex& byId, const TableColumn<QString>& name) {
    std::map<int, bool> named;  // whether every name that the id may show is not empty
    const auto note = [&](int id, const QString& text) {
        const auto [place, added] = named.emplace(id, !text.isEmpty());
        place->second = place->second && !text.isEmpty();
    };
    kept_(name, [&](int id, const platform::Value& value) { note(id, TextOf(value)); });
    for (const auto& [id, text] : NamesIn(name))
        note(id, text);
    // The documents of the ids between those that surely have a name, and of none.
    RecordSet records;
    const auto add = [&](int record) { records.Add(record); };
    qint64 from = LLONG_MIN;
    for (const auto& [id, hasName] : named) {
        if (!hasName)
            continue;
        if (from <= qint64(id) - 1 &&
            !dovudu::ForEachRecordOfNumbers(documents_, byId.Name(), from, qint64(id) - 1, add))
            return std::nullopt;
        from = qint64(id) + 1;
    }
    if (!dovudu::ForEachRecordOfNumbers(documents_, byId.Name(), from, LLONG_MAX, add))
        return std::nullopt;
    return records;
}

}  // namespace kovra
