#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text/locale.h"
#include "engine/storage/text_words.h"

namespace dovudu {

class TDOVUDUCursor;

// One word of a search text, in upper case. A prefix was written with a final asterisk.
struct SearchWord {
    std::string text;
    bool isPrefix = false;
};

// How one table cuts text into words and matches them: whatever their case, and by the table's locale.
// A light view of an open cursor, made where it is needed.
class WordRules {
public:
    explicit WordRules(TDOVUDUCursor& cursor);

    // The words of a field's value that the index holds: in upper case, sorted, each once, no stop words.
    std::vector<std::string> IndexedWords(const std::string& fieldName, std::string_view value) const;
    // What a value must contain to match a search text: its words, each once, but for whole stop words.
    std::vector<SearchWord> SearchWords(const std::string& fieldName, std::string_view text) const;
    bool MatchesAStopWord(const SearchWord& word) const;

    // Whether the value contains all the search words, and how often they occur in it.
    bool TextSearch(const std::string& fieldName, std::string_view text, std::string_view value) const;
    int TextOccurs(const std::string& fieldName, std::string_view text, std::string_view value) const;

    const TDOVUDULocale& Locale() const { return locale_; }
    // The order of the word lists.
    auto Order() const {
        return [this](std::string_view first, std::string_view second) {
            return locale_.Compare(first, second, true) < 0;
        };
    }

private:
    std::vector<TextWord> ValueWords(const std::string& fieldName, std::string_view value) const;
    std::vector<std::string> Distinct(const std::vector<TextWord>& words) const;
    bool Matches(const SearchWord& wanted, std::string_view word) const;

    const std::string& tableName_;
    const TextIndexParams& params_;
    const TDOVUDULocale& locale_;
};

}  // namespace dovudu
