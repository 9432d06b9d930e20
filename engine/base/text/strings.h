#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.h"

// Helpers for the engine's text, which is Windows-1252. None depends on the machine's locale.
namespace dovudu {

constexpr bool IsAlpha(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (byte >= 128 && byte < 255);
}
constexpr bool IsNumeric(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsAlphaNumeric(char c) {
    return IsAlpha(c) || IsNumeric(c);
}

// Allowed inside an identifier, but not at its start.
constexpr bool IsNonLeading(char c) {
    return c == '!' || c == '$' || c == '@';
}

// The default word separators of a full-text index, beside the blank and the control characters.
constexpr bool IsSpace(char c) {
    return std::string_view("*+,-./:;<=>\\`").find(c) != std::string_view::npos;
}

constexpr char UpperChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
    }
    if (byte == 0xFF) {
        return '\x9F';
    }
    if (byte == 0x9A || byte == 0x9C || byte == 0x9E) {
        return static_cast<char>(byte - 0x10);
    }
    return byte >= 0xE0 && byte != 0xF7 ? static_cast<char>(byte - 0x20) : c;
}

constexpr char LowerChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
    }
    if (byte == 0x9F) {
        return '\xFF';
    }
    if (byte == 0x8A || byte == 0x8C || byte == 0x8E) {
        return static_cast<char>(byte + 0x10);
    }
    return byte >= 0xC0 && byte <= 0xDE && byte != 0xD7 ? static_cast<char>(byte + 0x20) : c;
}

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// Equal but for case: the comparison of all names.
bool SameText(std::string_view first, std::string_view second);

// Without the blanks and control characters at both ends.
std::string_view Trim(std::string_view text);

// The text up to its first zero byte.
constexpr std::string_view UpToTerminator(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// Takes the text before the first separator, and the separator, off `value`; all of it when there is none.
std::string_view Extract(std::string_view& value, char separator);
std::vector<std::string> StringToList(std::string_view value, char separator);

std::string CharSetToString(const TDOVUDUCharSet& set);
TDOVUDUCharSet StringToCharSet(std::string_view value);

std::string StripCRLFs(std::string_view value);

// Counts and replaces occurrences that do not overlap, from the left. An empty search text occurs nowhere.
int OccursString(std::string_view search, std::string_view value);
std::string ReplaceString(std::string_view search, std::string_view replacement, std::string_view value);

// The value as an SQL string literal; control characters are written as +#code.
std::string ConvertToLiteral(std::string_view value);

// A decimal integer with an optional sign, and nothing else but leading blanks.
std::optional<std::int64_t> TryStrToInteger(std::string_view text);

}  // namespace dovudu
