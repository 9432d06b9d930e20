#pragma once

// Rows of a result while they are in memory, and how their values hash, match and sort.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/text/locale.h"
#include "engine/base/values/native_value.h"

namespace dovudu {

struct Row {
    std::vector<NativeValue> values;
    std::int32_t recordId = 0;  // Of the source record, when the result keeps it.
};

using Rows = std::vector<Row>;

struct SortColumn {
    std::size_t column = 0;
    bool descending = false;
};

// An order that agrees with that of an index on the same columns: NULL comes before every value.
struct SortKey {
    std::vector<SortColumn> columns;
    bool caseInsensitive = false;
};

// Rows with equal keys go by their record IDs, and else stay in order.
void SortRows(Rows& rows, const SortKey& key, const TDOVUDULocale& locale);

// Values that are `=` hash alike whatever their types, but for a boolean against a number. `seed` is the hash of the
// values before this one in a key.
std::size_t HashValue(const NativeValue& value, const TDOVUDULocale& locale, std::size_t seed = 0);
bool HashAlike(const ValueType& first, const ValueType& second);

std::size_t HashValues(std::span<const NativeValue> values, const TDOVUDULocale& locale);
bool SameValues(std::span<const NativeValue> first, std::span<const NativeValue> second, const TDOVUDULocale& locale);

// Makes `target` what a field of its type would hold of `source`: a string is cut and trimmed, and NULL when empty.
// False when the value does not convert.
bool AssignAsField(const NativeValue& source, NativeValue& target);

}  // namespace dovudu
