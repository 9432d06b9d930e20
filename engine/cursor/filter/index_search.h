#pragma once

#include <optional>
#include <vector>

#include "engine/base/expr/token.h"
#include "engine/cursor/index/btree.h"
#include "engine/cursor/index/index_matches.h"
#include "engine/storage/table/table_manager.h"

namespace dovudu {

inline TDOVUDUIndexFile& IndexFileOf(TDOVUDUTableManager& table) {
    return static_cast<TDOVUDUIndexFile&>(table.Index());
}

// A comparison, IN or BETWEEN of a field with constants, as runs of keys of an index that begins with the field.
//
// 1. The runs are those of the condition's positive form. Logic is two-valued, so <>, NOT IN and NOT BETWEEN hold for
//    exactly the other records.
// 2. The runs never miss a record for which the positive form holds. Where keys cannot express it, they hold
//    others too, and the search says so.
class IndexSearch {
public:
    // None for a condition of another form, or without a fitting index.
    static std::optional<IndexSearch> For(const TDOVUDUExprToken& condition, TDOVUDUTableManager& table, int localeId);

    int IndexPos() const { return indexPos_; }
    bool Negated() const { return negated_; }

    // The keys in the runs; these read the index.
    int CountKeys() const;
    IndexMatches Search() const;
    // Whether fewer of the index's keys lie outside the runs than in them, as counted without a walk. False for an
    // index without key statistics, and for more than one run.
    bool HoldsMostKeys() const;
    // Only where HoldsMostKeys(): what Search() finds among `among`, which holds only records of the table. Each record
    // has one key in each index, so that is `among` less the records of the keys outside the run, the shorter walk.
    IndexMatches SearchAmong(SparseBitmap among) const;

private:
    static constexpr Byte kNullFlag = 0;
    static constexpr Byte kValueFlag = 1;

    // The ends are in the order of the values. They begin as those of all values but NULL.
    struct End {
        Bytes prefix{kValueFlag};
        bool inclusive = true;
    };
    struct Run {
        End low;
        End high;
    };
    struct Limit {
        TDOVUDUExprOperator op;
        const NativeValue& constant;
    };

    IndexSearch(const TDOVUDUExprToken& condition, TDOVUDUTableManager& table, int indexPos, int localeId);

    void AddRuns(std::initializer_list<Limit> limits);
    void AddPrefixRun(const NativeValue& constant, int partialLength);
    bool Restrict(Run& run, const Limit& limit);
    NativeValue InKeyCase(NativeValue constant) const;
    Bytes KeyOf(const NativeValue& value) const;
    KeyRange RangeOf(const Run& run) const;
    // The keys below the range and those above it; none for an end that is open.
    std::vector<KeyRange> Outside(const KeyRange& range) const;

    TDOVUDUIndexFile* file_;
    int recordsUsed_;
    int indexPos_;
    KeyLayout keys_;
    const TDOVUDUFieldDefinition* field_;
    const TDOVUDULocale* locale_;
    bool negated_;
    bool lowerCased_;  // The condition tests LOWER(field), while the keys are upper-cased.
    bool ignoresCase_;
    bool exact_;
    std::vector<Run> runs_;
};

// TEXTSEARCH(constant IN field) compared with TRUE or FALSE, on a text-indexed field.
struct TextSearchCondition {
    int fieldNum;
    std::string_view searchText;
    bool negated;

    static std::optional<TextSearchCondition> For(const TDOVUDUExprToken& condition, TDOVUDUTableManager& table);
};

}  // namespace dovudu
