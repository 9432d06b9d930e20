#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/cursor/cursor_types.h"
#include "engine/cursor/filter/filter_keys.h"
#include "engine/cursor/filter/record_selector.h"

namespace dovudu {

// The filters of one open local cursor, and the records that they leave visible.
//
// 1. Each active filter keeps the bitmap of the records in the cursor's range that it passes, until Invalidate.
// 2. Filters that stand on their own come before those that start from the result of the ones before them.
// 3. Nothing is computed before Update. What it has computed follows the cursor's own writes, one record at a time.
//
// Add and Update read the table, so call them inside the cursor's Read(). Unknown handles raise DOVUDU_NOSUCHFILTER.
class FilterSet {
public:
    static constexpr int kMaxFilters = 64;

    FilterSet(TDOVUDUCursor& cursor, TDOVUDUTableManager& table)
        : cursor_(cursor), table_(table), selector_(cursor, table) {}

    int Add(const FilterDefinition& definition);
    void Activate(int handle) { SetActive(handle, true); }
    void Deactivate(int handle) { SetActive(handle, false); }
    void Drop(int handle);

    bool InEffect() const { return inEffect_; }
    // Their answers can change while the table does not.
    bool HasCallbackFilters() const;
    // Of all filters, active or not.
    TDOVUDUOptimizeLevel OptimizeLevel() const;
    // The seconds that the last Update with work to do took.
    double ExecutionTime() const { return executionTime_; }

    // The table was changed by someone else, or the cursor's range or index has changed.
    void Invalidate();
    // `range` is that of the cursor's active index.
    void Update(const std::optional<KeyRange>& range) {
        if (inEffect_ && !current_) {
            Rebuild(range);
        }
    }

    // These need filters in effect and an Update.
    const SparseBitmap& Visible() const { return visible_; }
    bool Passes(int recordNumber) const { return visible_.BitSet(recordNumber); }
    int Count() const { return count_; }
    // Null unless there is an index, no range, and only a small share of the records is visible.
    const FilterKeys* SortedKeys() const { return sortedKeys_.get(); }

    void RecordWritten(int recordNumber, ConstByteSpan record, bool inRange);
    void RecordDeleted(int recordNumber);

private:
    struct TDOVUDUFilter {
        int handle = 0;
        std::shared_ptr<TDOVUDUExprToken> tokens;  // Null for a callback filter.
        TDOVUDUFilterEvent onFilter;
        bool useExistingBitmaps = false;
        bool isActive = false;
        TDOVUDUOptimizeLevel optimizeLevel = olNone;
        std::optional<SparseBitmap> bitmap;
    };

    void CheckHandle(int handle) const;
    int FreeHandle() const;
    void SetActive(int handle, bool active);
    void Rebuild(const std::optional<KeyRange>& range);
    void Combine(const std::optional<KeyRange>& range);
    SparseBitmap Run(TDOVUDUFilter& filter, const SparseBitmap* candidates);
    void RebuildFilterKeys();
    bool Accepts(TDOVUDUFilter& filter, ConstByteSpan record, int recordNumber);
    void SetVisible(int recordNumber, bool visible);

    TDOVUDUCursor& cursor_;
    TDOVUDUTableManager& table_;
    RecordSelector selector_;
    std::vector<TDOVUDUFilter> filters_;
    bool inEffect_ = false;
    bool current_ = false;
    SparseBitmap visible_;
    int count_ = 0;
    std::unique_ptr<FilterKeys> sortedKeys_;
    double executionTime_ = 0;
    Bytes callbackRecord_;
};

}  // namespace dovudu
