#include "engine/base/text/strings.h"

#include <algorithm>
#include <charconv>

namespace dovudu {
namespace {

bool IsControl(char c) {
    return static_cast<unsigned char>(c) < ' ';
}

bool IsBlankOrControl(char c) {
    return c == ' ' || IsControl(c);
}

}  // namespace

std::string UpperCase(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), UpperChar);
    return result;
}

std::string LowerCase(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), LowerChar);
    return result;
}

bool SameText(std::string_view first, std::string_view second) {
    return std::ranges::equal(first, second, {}, UpperChar, UpperChar);
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlankOrControl(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlankOrControl(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view Extract(std::string_view& value, char separator) {
    const std::string_view piece = value.substr(0, value.find(separator));
    value.remove_prefix(std::min(value.size(), piece.size() + 1));
    return piece;
}

std::vector<std::string> StringToList(std::string_view value, char separator) {
    std::vector<std::string> pieces;
    while (!value.empty()) {
        pieces.emplace_back(Extract(value, separator));
    }
    return pieces;
}

std::string CharSetToString(const TDOVUDUCharSet& set) {
    std::string result;
    for (std::size_t code = 1; code < set.size(); ++code) {
        if (set[code]) {
            result += static_cast<char>(code);
        }
    }
    return result;
}

TDOVUDUCharSet StringToCharSet(std::string_view value) {
    TDOVUDUCharSet set;
    for (const unsigned char code : value) {
        set.set(code);
    }
    return set;
}

std::string StripCRLFs(std::string_view value) {
    std::string result(value);
    std::erase_if(result, [](char c) { return c == '\r' || c == '\n'; });
    return result;
}

int OccursString(std::string_view search, std::string_view value) {
    if (search.empty()) {
        return 0;
    }
    int count = 0;
    for (auto at = value.find(search); at != value.npos; at = value.find(search, at + search.size())) {
        ++count;
    }
    return count;
}

std::string ReplaceString(std::string_view search, std::string_view replacement, std::string_view value) {
    std::string result;
    for (auto at = value.find(search); !search.empty() && at != value.npos; at = value.find(search)) {
        result.append(value.substr(0, at)).append(replacement);
        value.remove_prefix(at + search.size());
    }
    return result.append(value);
}

std::string ConvertToLiteral(std::string_view value) {
    std::string result = "'";
    bool open = true;
    for (const char c : value) {
        if (IsControl(c)) {
            result += open ? "'+#" : "+#";
            result += std::to_string(c);
        } else {
            result += open ? "" : "+'";
            result.append(c == '\'' ? 2 : 1, c);
        }
        open = !IsControl(c);
    }
    return open ? result + '\'' : result;
}

std::optional<std::int64_t> TryStrToInteger(std::string_view text) {
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
    if (text.size() > 1 && text[0] == '+' && IsNumeric(text[1])) {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
}

}  // namespace dovudu
