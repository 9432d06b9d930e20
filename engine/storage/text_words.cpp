/*
 * Splits text into words with their offsets, using one set of characters that end a word and
 * another that may stand in it. BuildWordList puts each finished word to the token hook, but does
 * not call TextIndexFilter: a caller that wants the text hook applied runs that first and passes
 * on its result. Without hooks, text and words go through unchanged.
 */
#include "engine/storage/text_words.h"

#include "engine/base/text/strings.h"
#include "engine/storage/engine_manager.h"

namespace dovudu {
namespace {

// A failing handler must not keep a record from being written, so both filters fall back to the unfiltered text.
bool TextIndexTokenFilter(const std::string& tableName, const std::string& fieldName, const std::string& word) {
    bool include = true;
    if (const auto& hook = EngineManager().hooks.onTextIndexTokenFilter) {
        try {
            hook(tableName, fieldName, word, include);
        } catch (const std::exception&) {
            // The hook may have cleared the flag before it threw, so the flag is not consulted
            // here.
            return true;
        }
    }
    return include;
}

TextIndexParams MakeDefaultParams() {
    TextIndexParams params{.stopWords = {"A",   "AN",   "AND",  "BE",    "FOR",  "HOW", "IN",   "IS",
                                         "IT",  "OF",   "ON",   "OR",    "THAT", "THE", "THIS", "TO",
                                         "WAS", "WHAT", "WHEN", "WHICH", "WHY",  "WILL"}};
    for (int code = 1; code < 256; ++code) {
        // Punctuation lands in neither set, so by default "it's" is indexed as "its".
        params.spaceChars[code] = code <= ' ' || IsSpace(static_cast<char>(code));
        params.includeChars[code] = IsAlphaNumeric(static_cast<char>(code));
    }
    return params;
}

}  // namespace

const TextIndexParams& GetDefaultTextIndexParams() {
    static const TextIndexParams kDefaults = MakeDefaultParams();
    return kDefaults;
}

std::string TextIndexFilter(const std::string& tableName, const std::string& fieldName, std::string_view text) {
    std::string filtered(text);
    if (const auto& hook = EngineManager().hooks.onTextIndexFilter) {
        try {
            hook(tableName, fieldName, filtered);
        } catch (const std::exception&) {
            // Copied afresh from the argument, since the hook may have changed its string halfway
            // before throwing.
            return std::string(text);
        }
    }
    return filtered;
}

std::vector<TextWord> BuildWordList(const std::string& tableName, const std::string& fieldName, std::string_view text,
                                    const TextIndexParams& params, bool partialWords) {
    std::vector<TextWord> words;
    TextWord word{};
    const auto endWord = [&] {
        if (!word.text.empty() && TextIndexTokenFilter(tableName, fieldName, word.text)) {
            words.push_back(word);
        }
        // Cleared for refused words too, or their letters would run into the next word.
        word.text.clear();
    };
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        // A plain char may be signed, and bytes above 127 would then give a negative index.
        const auto code = static_cast<unsigned char>(text[offset]);
        const bool wildcard = partialWords && code == '*';
        if (params.spaceChars[code] && !wildcard) {
            // A word at kMaxWordLength drops further characters but goes on to the next space: 70
            // letters give one word of 60, not a second one of 10.
            endWord();
        } else if ((params.includeChars[code] || wildcard) && word.text.size() < kMaxWordLength) {
            if (word.text.empty()) {
                word.offset = static_cast<int>(offset);
            }
            word.text += text[offset];
        }
    }
    // No space need follow the last word.
    endWord();
    return words;
}

}  // namespace dovudu
