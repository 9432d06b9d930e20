// Which rows of a document list may hold a search's words, found through their table's indexes and the names the
// list shows, without reading the rows.

#include "kovra/procs/search/document_words.h"

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>
#include <set>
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
bool CanHold(const SearchColumn& column, const QString& word) {
    return (!column.longest || word.size() <= *column.longest) &&
           (!column.letters || std::ranges::all_of(word, [&](QChar c) {
               return !c.isLetter() || column.letters->contains(c.toCaseFolded());
           }));
}

bool IsDigits(const QString& word) {
    return !word.isEmpty() && std::ranges::all_of(word, [](QChar c) { return c >= '0' && c <= '9'; });
}

// The most digits that stand side by side in the text of a date by that picture: those of a day and a month of two
// digits and of a year of four.
qsizetype DigitsSideBySide(const QString& picture) {
    const QString text = platform::FormatValue(platform::Date(2026, 12, 28), platform::FieldType::Date, picture);
    qsizetype most = 0;
    for (qsizetype i = 0, run = 0; i < text.size(); ++i)
        most = std::max(most, run = text[i].isDigit() ? run + 1 : 0);
    return most;
}

using NumberRanges = std::vector<std::pair<qint64, qint64>>;

// The ranges of whole numbers from `low` to `high`, neither below 0, whose digits hold the word of digits; none when
// there are more than `most`. A number of L digits holds it after p digits, the first of which is not 0, and before
// the L - p - k digits that follow (k the word's), each range of them being those that only the last differ in.
std::optional<NumberRanges> HoldingDigits(const QString& digits, qint64 low, qint64 high, std::size_t most) {
    NumberRanges ranges;
    const auto k = static_cast<int>(digits.size());
    const qint64 word = digits.toLongLong();
    int longest = 1;
    for (qint64 bound = 10; bound <= high; bound *= 10)
        ++longest;
    const auto power = [](int exponent) {
        qint64 value = 1;
        while (exponent-- > 0)
            value *= 10;
        return value;
    };
    const auto add = [&](qint64 first, qint64 count) {
        const qint64 from = std::max(first, low);
        const qint64 to = std::min(first + count - 1, high);
        if (from <= to)
            ranges.emplace_back(from, to);
        return ranges.size() <= most;
    };
    for (int length = k; length <= longest; ++length) {
        for (int before = 0; before <= length - k; ++before) {
            const qint64 after = power(length - before - k);
            if (before == 0) {
                if ((digits[0] != '0' || length == 1) && !add(word * after, after))
                    return std::nullopt;
                continue;
            }
            for (qint64 lead = power(before - 1); lead < power(before); ++lead) {
                const qint64 first = (lead * power(k) + word) * after;
                if (first > high)
                    break;
                if (!add(first, after))
                    return std::nullopt;
            }
        }
    }
    return ranges;
}

QString TextOf(const platform::Value& value) {
    const QString* text = std::get_if<QString>(&value.Raw());
    return text ? *text : QString();
}

}  // namespace

SearchColumn SearchColumn::TextOf(const TableSchema& table, const QString& column) {
    for (const TableIndex* index : table.Indexes()) {
        if (index->Key().front()->Name() == column && index->Key().front()->Type() == platform::FieldType::String)
            return Text(*index);
    }
    return {};
}

// A word that can be found through the indexes, and where it was found so far: the ids whose names hold it, by the
// index of the documents by that id, and the documents whose own texts may hold it.
struct DocumentWords::Word {
    QString text;
    std::optional<std::string> folded;  // none: no stored text holds it
    std::map<const TableIndex*, std::vector<int>> ids;
    RecordSet records;
};

DocumentWords::DocumentWords(Company& company, CompanyTable& rows, KeptNames kept)
    : company_(company), rows_(rows), kept_(std::move(kept)) {}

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

std::optional<RecordSet> DocumentWords::MayHold(const QStringList& texts, std::span<const SearchColumn> columns) {
    read_.clear();
    std::vector<Word> words;
    words.reserve(texts.size());  // the maps below point into it
    using Name = std::pair<const TableIndex*, const TableColumn<QString>*>;
    std::map<Name, std::vector<Word*>> byName;
    std::map<const TableIndex*, std::vector<Word*>> byText;
    for (const QString& text : texts) {
        std::set<Name> names;
        std::set<const TableIndex*> indexes;
        std::vector<const SearchColumn*> numbers;
        bool found = true;
        for (const SearchColumn& column : columns) {
            if (!CanHold(column, text))
                continue;
            switch (column.shows) {
                case SearchColumn::Shows::Name: names.emplace(column.index, column.name); break;
                case SearchColumn::Shows::Text: indexes.insert(column.index); break;
                case SearchColumn::Shows::Number:
                    if (IsDigits(text))
                        numbers.push_back(&column);
                    else
                        found = false;
                    break;
                case SearchColumn::Shows::Date:
                    found = found && IsDigits(text) && text.size() > DigitsSideBySide(column.picture);
                    break;
                case SearchColumn::Shows::Other: found = false; break;
            }
        }
        if (!found)
            continue;
        Word& word = words.emplace_back(Word{text, Folding().Fold(text)});
        if (!std::ranges::all_of(numbers, [&](const SearchColumn* number) { return FindInNumbers(*number, word); })) {
            words.pop_back();
            continue;
        }
        for (const Name& name : names)
            byName[name].push_back(&word);
        for (const TableIndex* index : indexes)
            byText[index].push_back(&word);
    }
    if (words.empty())
        return std::nullopt;
    for (auto& [name, holders] : byName)
        FindInNames(*name.first, *name.second, holders);
    for (auto& [index, holders] : byText) {
        if (!FindInTexts(*index, holders))
            return std::nullopt;
    }
    return Combined(words);
}

// A document holds every word when, for each word, its id names a row whose name holds it or one of its own texts may
// hold it. Each document has one id of each kind, so where the words are found among the names of the same ids, the ids
// that hold them all are found before their documents are: a search for two words of a customer's name walks the
// documents of the customers that have both, not those of every customer that has either. Each way of finding every
// word is so worked out, while they are few; the documents are those of any way.
namespace {

// Narrows `common`, the records that every set so far has, to those that `records` has too; the first set is taken
// whole.
void KeepCommon(std::optional<RecordSet>& common, RecordSet records) {
    if (common)
        common->Keep(records);
    else
        common = std::move(records);
}

}  // namespace

std::optional<RecordSet> DocumentWords::Combined(std::vector<Word>& words) {
    constexpr std::size_t kMostWays = 64;
    std::size_t ways = 1;
    for (Word& word : words) {
        std::erase_if(word.ids, [](const auto& ids) { return ids.second.empty(); });
        const std::size_t own = word.ids.size() + (word.records.Count() > 0 ? 1 : 0);
        if (own == 0)
            return RecordSet();
        ways = std::min(ways * own, kMostWays + 1);
    }
    if (ways > kMostWays) {
        // Each word's documents, then those that every word has.
        std::optional<RecordSet> all;
        for (Word& word : words) {
            RecordSet records = std::move(word.records);
            for (const auto& [byId, ids] : word.ids) {
                if (!AddRecordsOf(*byId, ids, records))
                    return std::nullopt;
            }
            KeepCommon(all, std::move(records));
        }
        return all;
    }
    RecordSet all;
    // The way that takes, for each word, its choice-th place: an index by id, or its texts after them.
    std::vector<std::size_t> choice(words.size(), 0);
    for (;;) {
        std::map<const TableIndex*, std::vector<int>> ids;
        std::vector<const RecordSet*> texts;
        bool none = false;
        for (std::size_t i = 0; i < words.size() && !none; ++i) {
            if (choice[i] == words[i].ids.size()) {
                texts.push_back(&words[i].records);
                continue;
            }
            const auto& [byId, wordIds] = *std::next(words[i].ids.begin(), std::ptrdiff_t(choice[i]));
            if (const auto [place, added] = ids.emplace(byId, wordIds); !added) {
                std::vector<int> both;
                std::ranges::set_intersection(place->second, wordIds, std::back_inserter(both));
                place->second = std::move(both);
                none = place->second.empty();
            }
        }
        if (!none) {
            std::optional<RecordSet> way;
            for (const auto& [byId, wayIds] : ids) {
                RecordSet records;
                if (!AddRecordsOf(*byId, wayIds, records))
                    return std::nullopt;
                KeepCommon(way, std::move(records));
            }
            for (const RecordSet* records : texts)
                KeepCommon(way, *records);
            all.Add(*way);
        }
        // The next way, as a counter of the words' choices.
        std::size_t i = 0;
        for (; i < words.size(); ++i) {
            const std::size_t own = words[i].ids.size() + (words[i].records.Count() > 0 ? 1 : 0);
            if (++choice[i] < own)
                break;
            choice[i] = 0;
        }
        if (i == words.size())
            return all;
    }
}

void DocumentWords::FindInNames(const TableIndex& byId, const TableColumn<QString>& name, std::vector<Word*>& words) {
    std::map<Word*, std::vector<int>> ids;
    const auto look = [&](int id, const QString& text) {
        for (Word* word : words) {
            if (text.contains(word->text, Qt::CaseInsensitive))
                ids[word].push_back(id);
        }
    };
    kept_(name, [&](int id, const platform::Value& value) { look(id, TextOf(value)); });
    for (const auto& [id, text] : NamesIn(name))
        look(id, text);
    for (Word* word : words) {
        std::vector<int>& found = word->ids[&byId];
        found.insert(found.end(), ids[word].begin(), ids[word].end());
        std::ranges::sort(found);
        found.erase(std::ranges::unique(found).begin(), found.end());
    }
}

bool DocumentWords::FindInTexts(const TableIndex& index, std::vector<Word*>& words) {
    std::erase_if(words, [](const Word* word) { return !word->folded; });
    // The table's index of pieces gives the documents whose text may hold a word of three letters or more; any other
    // word is looked for in every key.
    std::erase_if(words, [&](Word* word) {
        const auto records = dovudu::RecordsWithPieces(rows_, index.Key().front()->Name(), *word->folded);
        if (records) {
            for (const int record : *records)
                word->records.Add(record);
        }
        return records.has_value();
    });
    if (words.empty())
        return true;
    std::string folded;
    return dovudu::ForEachKeyText(rows_, index.Name(), [&](std::string_view text, int record) {
        Folding().Fold(text, folded);
        for (Word* word : words) {
            if (folded.find(*word->folded) != std::string::npos)
                word->records.Add(record);
        }
    });
}

bool DocumentWords::FindInNumbers(const SearchColumn& number, Word& word) {
    // Checked on numbers of every length and sign: a picture that pads, groups or rounds them shows other digits.
    constexpr qint64 kShown[] = {0, 7, 10, 305, 1234567, 2147483647, -1, -98, -2147483647};
    constexpr std::size_t kMostRanges = 256;
    if (!std::ranges::all_of(kShown, [&](qint64 shown) {
            return platform::FormatValue(shown, platform::FieldType::Integer, number.picture) == QString::number(shown);
        }))
        return false;
    const auto bounds = dovudu::LowestAndHighestNumbers(rows_, number.index->Name());
    if (!bounds)
        return false;
    const auto [lowest, highest] = *bounds;
    // A number below 0 shows its digits after the sign.
    auto ranges = HoldingDigits(word.text, std::max<qint64>(lowest, 0), highest, kMostRanges);
    const auto negative = HoldingDigits(word.text, std::max<qint64>(-highest, 1), -lowest, kMostRanges);
    if (!ranges || !negative || ranges->size() + negative->size() > kMostRanges)
        return false;
    for (const auto& [from, to] : *negative)
        ranges->emplace_back(-to, -from);
    const auto add = [&](int record) { word.records.Add(record); };
    return std::ranges::all_of(*ranges, [&](const auto& range) {
        return dovudu::ForEachRecordOfNumbers(rows_, number.index->Name(), range.first, range.second, add);
    });
}

bool DocumentWords::AddRecordsOf(const TableIndex& byId, const std::vector<int>& ids, RecordSet& records) {
    const auto add = [&](int record) { records.Add(record); };
    for (std::size_t first = 0, last = 0; first < ids.size(); first = ++last) {
        while (last + 1 < ids.size() && ids[last + 1] <= ids[last] + 1)
            ++last;
        if (!dovudu::ForEachRecordOfNumbers(rows_, byId.Name(), ids[first], ids[last], add))
            return false;
    }
    return true;
}

std::optional<RecordSet> DocumentWords::WithoutRow(const TableIndex& byId, const TableColumn<QString>& name) {
    std::map<int, bool> found;  // whether every look at the id found its row; a kept null name is a row not found
    const auto note = [&](int id, bool row) {
        const auto [place, added] = found.emplace(id, row);
        place->second = place->second && row;
    };
    kept_(name, [&](int id, const platform::Value& value) { note(id, !value.IsNull()); });
    for (const auto& entry : NamesIn(name))
        note(entry.first, true);
    // The documents of the ids between those that surely have a row, and of none.
    RecordSet records;
    const auto add = [&](int record) { records.Add(record); };
    qint64 from = LLONG_MIN;
    for (const auto& [id, hasRow] : found) {
        if (!hasRow)
            continue;
        if (from <= qint64(id) - 1 && !dovudu::ForEachRecordOfNumbers(rows_, byId.Name(), from, qint64(id) - 1, add))
            return std::nullopt;
        from = qint64(id) + 1;
    }
    if (!dovudu::ForEachRecordOfNumbers(rows_, byId.Name(), from, LLONG_MAX, add))
        return std::nullopt;
    return records;
}

}  // namespace kovra
