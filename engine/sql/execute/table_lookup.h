#pragma once

#include <vector>

#include "engine/sql/execute/row_source.h"
#include "engine/sql/plan/join_order.h"

namespace dovudu {

// The rows of a joined table that may have the step's keys; the caller tries the conditions themselves, but for
// the keys' own when ChecksKeys.
//
// A record fetched through an index costs about as much as kRecordsPerSearch read in a row. So the lookup uses its
// index, if it has one, until that has cost what one pass over the table would. Then it reads the table into memory
// once and finds rows by their hash. Either way it does about twice the work, at most, that the better choice would
// have been.
class TableLookup final : public RowSource {
public:
    // `rewinds` is how many times, at least, it is sure to be rewound: when its index would run out before, it reads
    // the table at once, where each search would have cost as much as many records read in a row.
    TableLookup(const JoinStep& step, const Evaluator& evaluator, std::int64_t rewinds = 0);

    void Rewind() override;
    bool Next() override;

    // Whether each row that Next gives is known to satisfy the equality of every key, so that those conditions need
    // not be tried again.
    bool ChecksKeys() const { return !exactKeys_.empty(); }

    // Whether its rows are to be held in memory and found by keys that all come from `driver`'s record, so that the
    // driver, reading ahead, can have the memory of its next rows' look-ups fetched early.
    bool LooksUpFrom(const TDOVUDUSourceTable& driver) const;
    // For a record of that driver not yet current: asks for its bucket's start, and gives its hash. Holds the rows in
    // memory first, if they are not yet.
    std::size_t PrefetchBucket(const Byte* driverRecord);
    // Then, once that start is likely at hand, asks for the bucket's first row.
    void PrefetchRows(std::size_t hash) const;

private:
    // A key that is a field on both sides, of one whole-number type: its two values are equal exactly when both are
    // NULL, or both are present and their bytes are.
    struct ExactKey {
        const TDOVUDUFieldDefinition* target;
        TDOVUDUSourceTable* sourceTable;
        const TDOVUDUFieldDefinition* source;
    };

    bool FindInIndex();
    bool NextInIndex();
    void Load();
    void GroupByBucket();
    std::size_t HashOfKeys(TDOVUDUExprToken* JoinKey::*side) const;
    // Of the exact keys' bytes, of the looked-up table or of the tables before it; both hash alike.
    std::size_t HashOfExactKeys(bool target);
    // The same of the tables before it, with the record of the one table that they all come from.
    std::size_t HashOfSourceKeys(const Byte* record) const;
    bool ExactKeysMatch();
    std::size_t BucketOf(std::size_t hash) const { return hash & (bucketStarts_.size() - 2); }
    Byte* RowAt(std::size_t row) { return rows_.data() + row * rowSize_; }

    const JoinStep& step_;
    TDOVUDUSourceTable& table_;
    const Evaluator& evaluator_;
    std::size_t packedSize_;
    std::vector<ExactKey> exactKeys_;  // Every key, when each is exact; else none.

    std::int64_t searchesLeft_ = 0;
    Bytes searchRecord_;
    Bytes searchKey_;
    Bytes rowKey_;
    bool onFirstMatch_ = false;
    bool moreMatches_ = false;

    bool loaded_ = false;
    std::size_t rowSize_;
    Bytes rows_;
    // Where each bucket's rows begin, and the end of the last; there is a power of two of buckets.
    std::vector<std::size_t> bucketStarts_;
    std::size_t nextRow_ = 0;
    std::size_t endRow_ = 0;
    std::size_t wantedHash_ = 0;
};

}  // namespace dovudu
