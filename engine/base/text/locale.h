#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dovudu {

// For each sort position, the character that takes it.
using TDOVUDULocaleCharMap = std::array<char, 256>;

// How a locale writes numbers, dates and times. The defaults are those of locale 0.
struct TDOVUDULocaleSettings {
    std::string CurrencyString;
    char ThousandSeparator = ',';
    char DecimalSeparator = '.';
    char DateSeparator = '-';
    std::string ShortDateFormat = "yyyy-mm-dd";
    char TimeSeparator = ':';
    std::string ShortTimeFormat = "hh:mm";
    std::string LongTimeFormat = "hh:mm:ss";
};

// How the strings of a table compare. Index order is stored, so the rules are compiled in and must never change.
//
// Locale 0, "ANSI Standard", is plain byte order. The others sort punctuation before digits before letters, ignore
// accents, and let case decide (lower first) only between strings that are otherwise equal.
class TDOVUDULocale {
public:
    enum class Collation { Bytes, Western, PhoneBook };

    TDOVUDULocale(int id, std::string name, std::string shortName, Collation collation, TDOVUDULocaleSettings settings);

    int ID() const { return id_; }
    const std::string& Name() const { return name_; }
    const std::string& ShortName() const { return shortName_; }
    const TDOVUDULocaleSettings& Settings() const { return settings_; }
    const TDOVUDULocaleCharMap& GetCharMap() const { return charMap_; }

    // -1, 0 or 1. A `compareLength` other than 0 cuts both strings to that many characters first.
    int Compare(std::string_view first, std::string_view second, bool caseInsensitive = false,
                std::size_t compareLength = 0) const;
    int CompareChar(char first, char second) const { return Compare({&first, 1}, {&second, 1}); }
    // Strings that compare equal hash alike. It is never stored.
    std::size_t Hash(std::string_view text) const;

private:
    int id_;
    std::string name_;
    std::string shortName_;
    Collation collation_;
    TDOVUDULocaleSettings settings_;
    TDOVUDULocaleCharMap charMap_;
};

// The ANSI locale, then the others by name.
std::span<const TDOVUDULocale> LocaleList();

// The locale with that ID; the ANSI locale for an unknown one.
const TDOVUDULocale& GetLocale(int localeId);

bool IsValidLocale(int localeId);
bool IsValidLocaleConstant(std::string_view name);
int ConvertLocaleConstantToID(std::string_view name);  // 0 for an unknown name
std::string ConvertIDToLocaleConstant(int localeId);   // empty for an unknown ID

}  // namespace dovudu
