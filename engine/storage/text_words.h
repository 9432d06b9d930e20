#pragma once

// How text is cut into the words of a full-text index.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.h"

namespace dovudu {

inline constexpr std::size_t kMaxWordLength = 60;

// A character in neither set is dropped without ending the word.
struct TextIndexParams {
    std::vector<std::string> stopWords;
    TDOVUDUCharSet spaceChars;
    TDOVUDUCharSet includeChars;

    bool operator==(const TextIndexParams&) const = default;
};

const TextIndexParams& GetDefaultTextIndexParams();

// The text to index for a field's value: the value itself, unless the application's hook replaces it.
std::string TextIndexFilter(const std::string& tableName, const std::string& fieldName, std::string_view text);

struct TextWord {
    std::string text;
    int offset;  // of its first character, from 0

    bool operator==(const TextWord&) const = default;
};

// The words in the order of the text, less those that the application's hook refuses. Repeated words and stop words
// stay. With `partialWords` an asterisk is part of a word.
std::vector<TextWord> BuildWordList(const std::string& tableName, const std::string& fieldName, std::string_view text,
                                    const TextIndexParams& params, bool partialWords);

}  // namespace dovudu
