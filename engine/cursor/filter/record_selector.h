#pragma once

#include <functional>

#include "engine/cursor/filter/record_fields.h"
#include "engine/cursor/index/index_matches.h"
#include "engine/cursor/index/key_layout.h"
#include "engine/storage/table/table_manager.h"

namespace dovudu {

// Finds the records of a table that meet a condition, as bitmaps of record numbers. It uses indexes where the
// optimizer has marked the tree, and reads records elsewhere; the answer is the same either way.
// Everything that reads may throw TableChanged.
class RecordSelector {
public:
    using RecordTest = std::function<bool(ConstByteSpan record, int recordNumber)>;

    RecordSelector(TDOVUDUCursor& cursor, TDOVUDUTableManager& table)
        : cursor_(cursor), table_(table), fields_(cursor) {}

    // A condition is adopted once, before anything else is done with it.
    void Adopt(TDOVUDUExprToken& condition) { fields_.Adopt(condition); }
    bool Holds(TDOVUDUExprToken& condition, ConstByteSpan record) {
        return fields_.Evaluate(condition, record).IsTrue();
    }

    // These answer from among `candidates`, or from all records when that is null.
    SparseBitmap Select(TDOVUDUExprToken& condition, const SparseBitmap* candidates);
    SparseBitmap Scan(const RecordTest& test, const SparseBitmap* candidates);

    SparseBitmap RecordsInRange(int indexPos, const KeyLayout& keys, const KeyRange& range) const;

    // A long scan gives up the read lock between slices, to let writers in. One that starts over should not.
    void SetYielding(bool yielding) { yielding_ = yielding; }

private:
    SparseBitmap ScanFor(TDOVUDUExprToken& condition, const SparseBitmap* candidates);
    SparseBitmap SelectBoth(TDOVUDUExprToken& conjunction, const SparseBitmap* candidates);
    SparseBitmap SelectByIndex(TDOVUDUExprToken& condition, const SparseBitmap* candidates);
    SparseBitmap Settle(TDOVUDUExprToken& condition, IndexMatches matches, bool negated,
                        const SparseBitmap* candidates);
    SparseBitmap Everything(const SparseBitmap* candidates) const;
    SparseBitmap Complement(SparseBitmap records, const SparseBitmap* candidates) const;
    SparseBitmap NoRecords() const { return SparseBitmap(table_.Data().BlocksUsed()); }

    TDOVUDUCursor& cursor_;
    TDOVUDUTableManager& table_;
    RecordFields fields_;
    bool yielding_ = true;
};

}  // namespace dovudu
