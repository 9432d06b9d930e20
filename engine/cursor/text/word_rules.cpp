/*
 * Turns field values and search texts into word lists and compares them through the table's
 * locale. Values pass through TextIndexFilter before they are cut, search texts do not. Both the
 * index's words and the search words go through Distinct, while matching and counting use the
 * value's full list, with its repeats and stop words.
 */
#include "engine/cursor/text/word_rules.h"

#include <algorithm>

#include "engine/base/text/strings.h"
#include "engine/cursor/cursor.h"

namespace dovudu {

// Only references are kept, so what they refer to must outlive this object.
WordRules::WordRules(TDOVUDUCursor& cursor)
    : tableName_(cursor.TableName()), params_(cursor.GetTextIndexParams()), locale_(GetLocale(cursor.LocaleID())) {}

std::vector<std::string> WordRules::IndexedWords(const std::string& fieldName, std::string_view value) const {
    std::vector<std::string> words = Distinct(ValueWords(fieldName, value));
    std::erase_if(words, [this](const std::string& word) { return MatchesAStopWord({word}); });
    return words;
}

std::vector<SearchWord> WordRules::SearchWords(const std::string& fieldName, std::string_view text) const {
    std::vector<SearchWord> words;
    for (std::string& word : Distinct(BuildWordList(tableName_, fieldName, text, params_, true))) {
        // A lone asterisk stays an ordinary word. A prefix skips the stop word test: with THE as a
        // stop word, "THE*" is still wanted, since it can match THEATRE.
        if (word.size() > 1 && word.back() == '*') {
            word.pop_back();
            words.push_back({std::move(word), true});
        } else if (!MatchesAStopWord({word})) {
            words.push_back({std::move(word)});
        }
    }
    return words;
}

bool WordRules::MatchesAStopWord(const SearchWord& word) const {
    return std::ranges::any_of(params_.stopWords, [&](const std::string& stopWord) { return Matches(word, stopWord); });
}

bool WordRules::TextSearch(const std::string& fieldName, std::string_view text, std::string_view value) const {
    const std::vector<TextWord> words = ValueWords(fieldName, value);
    // When no search words are left, as for a text of stop words alone, this is true for every
    // value.
    return std::ranges::all_of(SearchWords(fieldName, text), [&](const SearchWord& wanted) {
        return std::ranges::any_of(words, [&](const TextWord& word) { return Matches(wanted, word.text); });
    });
}

int WordRules::TextOccurs(const std::string& fieldName, std::string_view text, std::string_view value) const {
    const std::vector<TextWord> words = ValueWords(fieldName, value);
    std::ptrdiff_t count = 0;
    for (const SearchWord& wanted : SearchWords(fieldName, text)) {
        // A value word counts once for each wanted word it matches, so "cat*" occurs twice in "cat
        // cats".
        count += std::ranges::count_if(words, [&](const TextWord& word) { return Matches(wanted, word.text); });
    }
    return static_cast<int>(count);
}

std::vector<TextWord> WordRules::ValueWords(const std::string& fieldName, std::string_view value) const {
    if (value.empty()) {
        return {};
    }
    return BuildWordList(tableName_, fieldName, TextIndexFilter(tableName_, fieldName, value), params_, false);
}

std::vector<std::string> WordRules::Distinct(const std::vector<TextWord>& words) const {
    std::vector<std::string> distinct;
    for (const TextWord& word : words) {
        distinct.push_back(UpperCase(UpToTerminator(word.text)));
    }
    std::ranges::sort(distinct, Order());
    // In a sorted list, a word that does not come before its neighbour is equal to it by the
    // locale.
    const auto repeated = std::ranges::unique(distinct, std::not_fn(Order()));
    distinct.erase(repeated.begin(), repeated.end());
    return distinct;
}

bool WordRules::Matches(const SearchWord& wanted, std::string_view word) const {
    // A prefix compares only its own length: CAT as a prefix matches CATS on three characters.
    // Zero compares whole words.
    return locale_.Compare(wanted.text, word, true, wanted.isPrefix ? wanted.text.size() : 0) == 0;
}

}  // namespace dovudu
