#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/enums.h"
#include "engine/base/expr/token.h"
#include "engine/sql/rows/hash_chains.h"
#include "engine/sql/rows/row.h"

namespace dovudu {

// Different rows of values, all of one width, numbered from 0 as they are met.
class RowSet {
public:
    explicit RowSet(const TDOVUDULocale& locale) : locale_(&locale) {}

    // The number of the row, and whether it is new.
    std::pair<std::size_t, bool> Insert(std::span<const NativeValue> row);
    std::optional<std::size_t> Find(std::span<const NativeValue> row) const;

    const TDOVUDULocale& Locale() const { return *locale_; }
    // The values of all rows, one row after the other.
    std::span<const NativeValue> Values() const { return values_; }

private:
    int Find(std::span<const NativeValue> row, std::size_t hash) const;

    const TDOVUDULocale* locale_;
    std::vector<NativeValue> values_;
    std::size_t count_ = 0;
    HashChains chains_;
};

// The values that a sub-select gave when it last ran, for IN to look in.
class SubSelectValues final : public ExprQuery {
public:
    void Reset(const TDOVUDULocale& locale) { values_ = RowSet(locale); }
    void Add(const NativeValue& value) { values_.Insert({&value, 1}); }
    bool ContainsValue(const NativeValue& value) override;

private:
    RowSet values_{GetLocale(0)};
};

// Works one UNION, INTERSECT or EXCEPT into `rows`.
void MergeRows(Rows& rows, Rows member, TDOVUDUMergeType type, const TDOVUDULocale& locale);

}  // namespace dovudu
