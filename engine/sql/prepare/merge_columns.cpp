/*
 * Compares the visible columns of one merged query with those of the first query by position,
 * raises on a mismatch, and widens the merged type of the first query's columns. It is meant to
 * run once for each further query, as each call builds on the types left by the one before.
 */
#include "engine/sql/prepare/merge_columns.h"

#include <algorithm>

namespace dovudu {
namespace {

ValueType CommonNumericType(const ValueType& first, const ValueType& second) {
    // The widest type that either side has wins, together with its size and decimals: Bcd with
    // LargeInt gives Bcd. Equal types never come here, so two that are not listed differ, and
    // Integer is taken for both.
    for (const DataType widest : {DataType::Float, DataType::Bcd, DataType::LargeInt}) {
        if (first.dataType == widest || second.dataType == widest) {
            return first.dataType == widest ? first : second;
        }
    }
    return TypeOf(DataType::Integer);
}

ValueType CommonType(const ValueType& first, const ValueType& second) {
    if (first.dataType == second.dataType || (IsBytesType(first.dataType) && IsBytesType(second.dataType))) {
        // The larger size wins, but a memo in first place stays. Decimals are taken apart from
        // that: sizes 10 and 20 with 4 and 2 decimals give 20 and 4.
        ValueType type = second.dataSize > first.dataSize && !first.IsMemo() ? second : first;
        type.decimals = std::max(first.decimals, second.decimals);
        return type;
    }
    if (IsNumericType(first.dataType) && IsNumericType(second.dataType)) {
        return CommonNumericType(first, second);
    }
    // A timestamp wins from either side; in other pairs the first query's type stays.
    return second.dataType == DataType::TimeStamp ? second : first;
}

}  // namespace

void MatchMergeColumns(const TDOVUDUExprVerifier& verifier, ResultFields& fields, const PreparedSelect& member) {
    const auto others = member.fields.Visible();
    if (others.size() != fields.visibleCount) {
        // The error points at the member's first surplus column, or at its last if it has too few:
        // with 2 expected and 3 given, index 2.
        verifier.GeneralError(
            *others[std::min(fields.visibleCount, others.size() - 1)].tokens,
            "The number of columns in queries involved in a UNION, INTERSECT, or EXCEPT operation must match");
    }
    const bool removesDuplicates =
        member.mergeType == mtUnion || member.mergeType == mtIntersect || member.mergeType == mtExcept;
    for (std::size_t column = 0; column < others.size(); ++column) {
        TDOVUDUResultField& field = fields[column];
        const TDOVUDUResultField& other = others[column];
        if (field.IsBlob() && removesDuplicates) {
            verifier.GeneralError(*field.tokens,
                                  "You cannot perform a UNION, INTERSECT, or EXCEPT operation without "
                                  "the ALL clause on queries containing BLOB columns");
        }
        verifier.CheckArgumentTypes(*field.tokens, *other.tokens, false);
        if (field.IsBlob() || other.IsBlob()) {
            verifier.CheckTypes(*field.tokens, kBlobTypes, false);
            verifier.CheckTypes(*other.tokens, kBlobTypes, false);
        }
        // Sizes of 10, 30 and 20 in three queries thus end at 30.
        field.mergedType = CommonType(field.mergedType, other.type);
    }
}

}  // namespace dovudu
