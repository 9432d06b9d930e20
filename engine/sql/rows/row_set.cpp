/*
 * Works the set operations of SQL and the lookups of IN by hashing rows. A RowSet keeps its
 * different rows end to end in one vector, and a row's number gives both its place there and its
 * entry in the hash chains. MergeRows appends, removes duplicates or pairs rows off as the type
 * asks; SubSelectValues is a set of width one.
 */
#include "engine/sql/rows/row_set.h"

#include <algorithm>
#include <iterator>

#include "engine/base/expr/eval/evaluator.h"

namespace dovudu {
namespace {

// Unlike std::erase_if, this promises to ask about each row once, in order.
template <typename Keeps>
void KeepRows(Rows& rows, Keeps keeps) {
    Rows kept;
    for (Row& row : rows) {
        if (keeps(row)) {
            kept.push_back(std::move(row));
        }
    }
    rows = std::move(kept);
}

void RemoveDuplicates(Rows& rows, const TDOVUDULocale& locale) {
    RowSet seen(locale);
    KeepRows(rows, [&](const Row& row) { return seen.Insert(row.values).second; });
}

// Pairs each row with an equal one of `partners` while those last, and keeps either the paired or the unpaired.
void PairRows(Rows& rows, const Rows& partners, bool keepPaired, const TDOVUDULocale& locale) {
    RowSet different(locale);
    // Indexed by a row's number in `different`, which stays below partners.size().
    std::vector<int> unpaired(partners.size());
    for (const Row& partner : partners) {
        ++unpaired[different.Insert(partner.values).first];
    }
    KeepRows(rows, [&](const Row& row) {
        const auto partner = different.Find(row.values);
        // Each equal row uses up one partner: of rows A, A, A with partners A, A, INTERSECT ALL
        // keeps the first two and EXCEPT ALL the third.
        return (partner && unpaired[*partner]-- > 0) == keepPaired;
    });
}

}  // namespace

std::pair<std::size_t, bool> RowSet::Insert(std::span<const NativeValue> row) {
    const std::size_t hash = HashValues(row, *locale_);
    if (const int found = Find(row, hash); found != HashChains::kNone) {
        return {found, false};
    }
    // Values and hash are added together, so that entry n of the chains stays the row at n *
    // width.
    values_.insert(values_.end(), row.begin(), row.end());
    chains_.Add(hash);
    return {count_++, true};
}

std::optional<std::size_t> RowSet::Find(std::span<const NativeValue> row) const {
    const int found = Find(row, HashValues(row, *locale_));
    return found == HashChains::kNone ? std::nullopt : std::optional<std::size_t>(found);
}

int RowSet::Find(std::span<const NativeValue> row, std::size_t hash) const {
    return chains_.Find(hash, [&](std::size_t entry) {
        return SameValues(row, Values().subspan(entry * row.size(), row.size()), *locale_);
    });
}

bool SubSelectValues::ContainsValue(const NativeValue& value) {
    const auto all = values_.Values();
    // The hash finds a value only among those that hash like it, judged here by the first;
    // otherwise each one is compared.
    if (all.empty() || HashAlike(value, all.front())) {
        return values_.Find({&value, 1}).has_value();
    }
    return std::ranges::any_of(
        all, [&](const NativeValue& candidate) { return ComparisonHolds(eoEQ, value, candidate, values_.Locale()); });
}

void MergeRows(Rows& rows, Rows member, TDOVUDUMergeType type, const TDOVUDULocale& locale) {
    const bool unites = type == mtUnion || type == mtUnionAll;
    if (unites) {
        std::ranges::move(member, std::back_inserter(rows));
    }
    // Duplicates go before the pairing: A, A EXCEPT A must leave nothing, yet pairing alone would
    // leave the second A.
    if (type == mtUnion || type == mtIntersect || type == mtExcept) {
        RemoveDuplicates(rows, locale);
    }
    if (!unites) {
        PairRows(rows, member, type == mtIntersect || type == mtIntersectAll, locale);
    }
}

}  // namespace dovudu
