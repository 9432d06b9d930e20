#include "engine/base/text/locale.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/base/text/strings.h"

namespace dovudu {
namespace {

using Collation = TDOVUDULocale::Collation;
using enum TDOVUDULocale::Collation;

constexpr int kFirstPrintable = 32;

// A character sorts as one letter or, like the sharp s, as two.
struct Weight {
    std::uint16_t first = 0;
    std::uint16_t second = 0;
};
using Weights = std::array<Weight, 256>;

struct Equivalence {
    std::string_view lowerCharacters;
    std::string_view sortsAs;
};

constexpr Equivalence kWesternLetters[] = {
    {"\xE0\xE1\xE2\xE3\xE4\xE5", "a"},
    {"\xE6", "ae"},
    {"\xE7", "c"},
    {"\xF0", "d"},
    {"\xE8\xE9\xEA\xEB", "e"},
    {"\xEC\xED\xEE\xEF", "i"},
    {"\xF1", "n"},
    {"\xF2\xF3\xF4\xF5\xF6\xF8", "o"},
    {"\x9C", "oe"},
    {"\x9A", "s"},
    {"\xDF", "ss"},
    {"\xFE", "th"},
    {"\xF9\xFA\xFB\xFC", "u"},
    {"\xFD\xFF", "y"},
    {"\x9E", "z"},
};
constexpr Equivalence kPhoneBookLetters[] = {{"\xE4", "ae"}, {"\xF6", "oe"}, {"\xFC", "ue"}};

constexpr std::uint16_t PlainWeight(char c) {
    const char lower = LowerChar(c);
    const bool alphanumeric = IsNumeric(lower) || (lower >= 'a' && lower <= 'z');
    return static_cast<std::uint16_t>(static_cast<unsigned char>(lower) + (alphanumeric ? 257 : 1));
}

constexpr void Equate(Weights& weights, std::span<const Equivalence> equivalences) {
    for (const auto& [characters, sortsAs] : equivalences) {
        const Weight weight{PlainWeight(sortsAs[0]), sortsAs.size() > 1 ? PlainWeight(sortsAs[1]) : std::uint16_t{0}};
        for (const char c : characters) {
            weights[static_cast<unsigned char>(c)] = weight;
            weights[static_cast<unsigned char>(UpperChar(c))] = weight;
        }
    }
}

constexpr Weights MakeWeights(Collation collation) {
    Weights weights;
    for (std::size_t code = 0; code < weights.size(); ++code) {
        weights[code] = {PlainWeight(static_cast<char>(code))};
    }
    Equate(weights, kWesternLetters);
    if (collation == PhoneBook) {
        Equate(weights, kPhoneBookLetters);
    }
    return weights;
}

constexpr Weights kWesternWeights = MakeWeights(Western);
constexpr Weights kPhoneBookWeights = MakeWeights(PhoneBook);

// Yields the weights of a string one by one, and 0 after the last.
class WeightReader {
public:
    WeightReader(const Weights& weights, std::string_view text) : weights_(weights), text_(text) {}

    int Next() {
        if (pending_ != 0 || text_.empty()) {
            return std::exchange(pending_, 0);
        }
        const char c = text_.front();
        text_.remove_prefix(1);
        const Weight& weight = weights_[static_cast<unsigned char>(c)];
        upper_ = UpperChar(c) == c;  // So that upper-cased strings never differ in case.
        pending_ = weight.second;
        return weight.first;
    }
    bool Upper() const { return upper_; }

private:
    const Weights& weights_;
    std::string_view text_;
    int pending_ = 0;
    bool upper_ = false;
};

template <typename T>
int Order(T first, T second) {
    return (first > second) - (first < second);
}

int CompareByWeights(const Weights& weights, std::string_view first, std::string_view second, bool caseInsensitive) {
    WeightReader left(weights, first);
    WeightReader right(weights, second);
    int caseOrder = 0;
    for (;;) {
        const int leftWeight = left.Next();
        const int rightWeight = right.Next();
        if (leftWeight != rightWeight) {
            return Order(leftWeight, rightWeight);
        }
        if (leftWeight == 0) {
            return caseInsensitive ? 0 : caseOrder;
        }
        if (caseOrder == 0) {
            caseOrder = Order(left.Upper(), right.Upper());
        }
    }
}

int CompareUpperCased(std::string_view first, std::string_view second) {
    const std::size_t common = std::min(first.size(), second.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (first[i] != second[i] && UpperChar(first[i]) != UpperChar(second[i])) {
            return Order<unsigned char>(UpperChar(first[i]), UpperChar(second[i]));
        }
    }
    return Order(first.size(), second.size());
}

TDOVUDULocaleSettings Formats(std::string currency, char decimalSeparator, std::string dateFormat, bool twelveHours) {
    return {.CurrencyString = std::move(currency),
            .ThousandSeparator = decimalSeparator == '.' ? ',' : '.',
            .DecimalSeparator = decimalSeparator,
            .DateSeparator = dateFormat[dateFormat.find_first_not_of("dMy")],
            .ShortDateFormat = dateFormat,
            .ShortTimeFormat = twelveHours ? "h:mm AMPM" : "hh:mm",
            .LongTimeFormat = twelveHours ? "h:mm:ss AMPM" : "hh:mm:ss"};
}

std::vector<TDOVUDULocale> PopulateLocales() {
    const std::string euro = "\x80";
    return {
        {0, "ANSI Standard", "ANSI", Bytes, {}},
        {0x0413, "Dutch (Netherlands)", "NLD", Western, Formats(euro, ',', "d-M-yyyy", false)},
        {0x0C09, "English (Australia)", "ENA", Western, Formats("$", '.', "d/MM/yyyy", true)},
        {0x1009, "English (Canada)", "ENC", Western, Formats("$", '.', "dd/MM/yyyy", true)},
        {0x1809, "English (Ireland)", "ENI", Western, Formats(euro, '.', "dd/MM/yyyy", false)},
        {0x1409, "English (New Zealand)", "ENZ", Western, Formats("$", '.', "d/MM/yyyy", true)},
        {0x1C09, "English (South Africa)", "ENS", Western, Formats("R", '.', "yyyy/MM/dd", true)},
        {0x0809, "English (United Kingdom)", "ENG", Western, Formats("\xA3", '.', "dd/MM/yyyy", false)},
        {0x0409, "English (United States)", "ENU", Western, Formats("$", '.', "M/d/yyyy", true)},
        {0x040C, "French (France)", "FRA", Western, Formats(euro, ',', "dd/MM/yyyy", false)},
        {0x10407, "German (German Phone Book)", "DEP", PhoneBook, Formats(euro, ',', "dd.MM.yyyy", false)},
        {0x0407, "German (Germany)", "DEU", Western, Formats(euro, ',', "dd.MM.yyyy", false)},
        {0x0410, "Italian (Italy)", "ITA", Western, Formats(euro, ',', "dd/MM/yyyy", false)},
        {0x0416, "Portuguese (Brazil)", "PTB", Western, Formats("R$", ',', "dd/MM/yyyy", false)},
        {0x0816, "Portuguese (Portugal)", "PTG", Western, Formats(euro, ',', "dd-MM-yyyy", false)},
    };
}

const TDOVUDULocale* FindLocale(std::string_view name) {
    const auto locales = LocaleList();
    const auto found = std::ranges::find_if(locales, [name](const auto& one) { return SameText(one.Name(), name); });
    return found == locales.end() ? nullptr : &*found;
}

}  // namespace

TDOVUDULocale::TDOVUDULocale(int id, std::string name, std::string shortName, Collation collation,
                             TDOVUDULocaleSettings settings)
    : id_(id),
      name_(std::move(name)),
      shortName_(std::move(shortName)),
      collation_(collation),
      settings_(std::move(settings)) {
    std::iota(charMap_.begin(), charMap_.end(), 0);
    std::stable_sort(charMap_.begin() + kFirstPrintable, charMap_.end(),
                     [this](char first, char second) { return CompareChar(first, second) < 0; });
}

int TDOVUDULocale::Compare(std::string_view first, std::string_view second, bool caseInsensitive,
                           std::size_t compareLength) const {
    if (compareLength != 0) {
        first = first.substr(0, compareLength);
        second = second.substr(0, compareLength);
    }
    if (collation_ == Bytes) {
        return caseInsensitive ? CompareUpperCased(first, second) : Order(first.compare(second), 0);
    }
    return CompareByWeights(collation_ == Western ? kWesternWeights : kPhoneBookWeights, first, second,
                            caseInsensitive);
}

std::size_t TDOVUDULocale::Hash(std::string_view text) const {
    if (collation_ == Bytes) {
        return std::hash<std::string_view>{}(text);
    }
    WeightReader reader(collation_ == Western ? kWesternWeights : kPhoneBookWeights, text);
    std::size_t hash = 0;
    while (const int weight = reader.Next()) {
        hash = hash * 1021 + static_cast<std::size_t>(weight);
    }
    return hash;
}

std::span<const TDOVUDULocale> LocaleList() {
    static const std::vector<TDOVUDULocale> locales = PopulateLocales();
    return locales;
}

const TDOVUDULocale& GetLocale(int localeId) {
    const auto locales = LocaleList();
    const auto found = std::ranges::find(locales, localeId, &TDOVUDULocale::ID);
    return found == locales.end() ? locales.front() : *found;
}

bool IsValidLocale(int localeId) {
    return GetLocale(localeId).ID() == localeId;
}

bool IsValidLocaleConstant(std::string_view name) {
    return FindLocale(name) != nullptr;
}

int ConvertLocaleConstantToID(std::string_view name) {
    const TDOVUDULocale* locale = FindLocale(name);
    return locale ? locale->ID() : 0;
}

std::string ConvertIDToLocaleConstant(int localeId) {
    return IsValidLocale(localeId) ? GetLocale(localeId).Name() : "";
}

}  // namespace dovudu
