#pragma once

#include <vector>

#include "engine/sql/execute/row_source.h"
#include "engine/sql/plan/join_order.h"
#include "engine/sql/rows/hash_chains.h"

namespace dovudu {

// The rows of a joined table that may have the step's keys; the caller tries the conditions themselves.
//
// A record fetched through an index costs about as much as kRecordsPerSearch read in a row. So the lookup uses its
// index, if it has one, until that has cost what one pass over the table would. Then it reads the table into memory
// once and finds rows by their hash. Either way it does about twice the work, at most, that the better choice would
// have been.
class TableLookup final : public RowSource {
public:
    TableLookup(const JoinStep& step, const Evaluator& evaluator);

    void Rewind() override;
    bool Next() override;

private:
    bool FindInIndex();
    bool NextInIndex();
    void Load();
    std::size_t HashOfKeys(TDOVUDUExprToken* JoinKey::*side) const;

    const JoinStep& step_;
    TDOVUDUSourceTable& table_;
    const Evaluator& evaluator_;
    std::size_t packedSize_;

    std::int64_t searchesLeft_ = 0;
    Bytes searchRecord_;
    Bytes searchKey_;
    Bytes rowKey_;
    bool onFirstMatch_ = false;
    bool moreMatches_ = false;

    bool loaded_ = false;
    Bytes packedRecords_;
    HashChains chains_;
    int nextEntry_ = HashChains::kNone;
};

}  // namespace dovudu
