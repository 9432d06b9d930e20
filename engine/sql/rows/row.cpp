#include "engine/sql/rows/row.h"

#include <algorithm>
#include <bit>

#include "engine/base/expr/eval/evaluator.h"
#include "engine/base/values/conversions.h"
#include "engine/base/values/date_time.h"

namespace dovudu {
namespace {

std::partial_ordering CompareForSorting(const NativeValue& first, const NativeValue& second, bool caseInsensitive,
                                        const TDOVUDULocale& locale) {
    if (first.isNull || second.isNull) {
        return second.isNull <=> first.isNull;
    }
    if (first.dataType == DataType::String) {
        return locale.Compare(first.bytes, second.bytes, caseInsensitive) <=> 0;
    }
    return CompareValues(first, second, locale);
}

std::uint64_t BitsOf(double number) {
    return number == 0 ? 0 : std::bit_cast<std::uint64_t>(number);
}

std::uint64_t Fingerprint(const NativeValue& value, const TDOVUDULocale& locale) {
    switch (value.dataType) {
        case DataType::String:
        case DataType::Blob: return locale.Hash(value.bytes);
        case DataType::Bytes:
        case DataType::VarBytes:
            // Fields of different lengths are filled up with zeros.
            return std::hash<std::string_view>{}({value.bytes.data(), value.bytes.find_last_not_of('\0') + 1});
        case DataType::Float: return BitsOf(value.real);
        case DataType::Bcd: return BitsOf(Currency{value.integer}.ToDouble());
        case DataType::Date: return BitsOf(static_cast<double>(value.integer) * kMSecsPerDay);
        default: return BitsOf(static_cast<double>(value.integer));
    }
}

// Spreads every bit over the whole word.
std::uint64_t Mix(std::uint64_t bits) {
    bits = (bits ^ bits >> 32) * 0x9E37'79B9'7F4A'7C15;
    bits = (bits ^ bits >> 29) * 0xBF58'476D'1CE4'E5B9;
    return bits ^ bits >> 32;
}

}  // namespace

void SortRows(Rows& rows, const SortKey& key, const TDOVUDULocale& locale) {
    std::ranges::stable_sort(rows, [&](const Row& first, const Row& second) {
        for (const auto [column, descending] : key.columns) {
            const auto order =
                CompareForSorting(first.values[column], second.values[column], key.caseInsensitive, locale);
            if (std::is_lt(order) || std::is_gt(order)) {
                return std::is_lt(order) != descending;
            }
        }
        return first.recordId < second.recordId;
    });
}

std::size_t HashValue(const NativeValue& value, const TDOVUDULocale& locale, std::size_t seed) {
    return Mix(seed * 31 + (value.isNull ? 1 : Fingerprint(value, locale)));
}

bool HashAlike(const ValueType& first, const ValueType& second) {
    return (first.dataType == DataType::Boolean) == (second.dataType == DataType::Boolean);
}

std::size_t HashValues(std::span<const NativeValue> values, const TDOVUDULocale& locale) {
    std::size_t hash = 0;
    for (const NativeValue& value : values) {
        hash = HashValue(value, locale, hash);
    }
    return hash;
}

bool SameValues(std::span<const NativeValue> first, std::span<const NativeValue> second, const TDOVUDULocale& locale) {
    return std::ranges::equal(first, second, [&](const NativeValue& left, const NativeValue& right) {
        return ComparisonHolds(eoEQ, left, right, locale);
    });
}

bool AssignAsField(const NativeValue& source, NativeValue& target) {
    if (!ConvertExpression(source, target)) {
        return false;
    }
    if (target.dataType == DataType::String && target.subType != SubType::FixedChar) {
        target.bytes.erase(target.bytes.find_last_not_of(' ') + 1);
    }
    if (target.IsText() && target.bytes.empty()) {
        target.SetNull();
    }
    return true;
}

}  // namespace dovudu
