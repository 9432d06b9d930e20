#include "engine/cursor/filter/filter_set.h"

#include <algorithm>
#include <chrono>

#include "engine/base/scope_exit.h"
#include "engine/cursor/cursor.h"
#include "engine/cursor/filter/filter_parser.h"
#include "engine/cursor/filter/optimizer.h"
#include "engine/storage/engine_manager.h"

namespace dovudu {
namespace {

void SetBit(SparseBitmap& records, int recordNumber, bool value) {
    records.SetBitCount(std::max(records.BitCount(), recordNumber));
    value ? records.SetBit(recordNumber) : records.ClearBit(recordNumber);
}

}  // namespace

int FilterSet::Add(const FilterDefinition& definition) {
    if (filters_.size() == kMaxFilters) {
        cursor_.Raise(DOVUDU_INTERNALLIMIT);
    }
    TDOVUDUFilter filter{
        .handle = FreeHandle(), .tokens = definition.tokens, .useExistingBitmaps = definition.useExisting};
    if (!definition.expression.empty()) {
        filter.tokens =
            ParseFilter(cursor_, definition.expression, {definition.caseInsensitive, definition.noPartialMatch});
    }
    if (filter.tokens) {
        selector_.Adopt(*filter.tokens);
        filter.optimizeLevel =
            FilterOptimizer(table_, cursor_.LocaleID(), definition.calculateCosts).RewriteExpression(*filter.tokens);
    } else if (definition.handler) {
        filter.onFilter = definition.handler;
    } else {
        cursor_.Raise(DOVUDU_INVALIDFILTER, {.message = "invalid filter specified"});
    }
    const auto place =
        definition.useExisting ? filters_.end() : std::ranges::find_if(filters_, &TDOVUDUFilter::useExistingBitmaps);
    return filters_.insert(place, std::move(filter))->handle;
}

void FilterSet::Drop(int handle) {
    Deactivate(handle);
    std::erase_if(filters_,
                  [handle](const TDOVUDUFilter& filter) { return handle == kAllFilters || filter.handle == handle; });
}

bool FilterSet::HasCallbackFilters() const {
    return std::ranges::any_of(filters_,
                               [](const TDOVUDUFilter& filter) { return filter.isActive && filter.onFilter; });
}

TDOVUDUOptimizeLevel FilterSet::OptimizeLevel() const {
    TDOVUDUOptimizeLevel level = filters_.empty() ? olNone : filters_.front().optimizeLevel;
    for (const TDOVUDUFilter& filter : filters_) {
        level = EvaluateAndOptimizeLevels(level, filter.optimizeLevel);
    }
    return level;
}

void FilterSet::Invalidate() {
    for (TDOVUDUFilter& filter : filters_) {
        filter.bitmap.reset();
    }
    current_ = false;
}

void FilterSet::RecordWritten(int recordNumber, ConstByteSpan record, bool inRange) {
    if (!current_) {
        return Invalidate();
    }
    const ScopeFailure onFailure([this] { Invalidate(); });
    bool visible = inRange;
    for (TDOVUDUFilter& filter : filters_) {
        if (filter.bitmap) {
            const bool passes =
                (filter.useExistingBitmaps ? visible : inRange) && Accepts(filter, record, recordNumber);
            SetBit(*filter.bitmap, recordNumber, passes);
            visible = visible && passes;
        }
    }
    SetVisible(recordNumber, visible);
    if (visible && sortedKeys_) {
        sortedKeys_->Put(recordNumber, record);
    }
}

void FilterSet::RecordDeleted(int recordNumber) {
    RecordWritten(recordNumber, {}, false);
}

void FilterSet::CheckHandle(int handle) const {
    if (handle != kAllFilters && std::ranges::count(filters_, handle, &TDOVUDUFilter::handle) == 0) {
        cursor_.Raise(DOVUDU_NOSUCHFILTER);
    }
}

int FilterSet::FreeHandle() const {
    int handle = 1;
    while (std::ranges::count(filters_, handle, &TDOVUDUFilter::handle) != 0) {
        ++handle;
    }
    return handle;
}

void FilterSet::SetActive(int handle, bool active) {
    CheckHandle(handle);
    for (TDOVUDUFilter& filter : filters_) {
        const bool named = handle == kAllFilters || filter.handle == handle;
        filter.isActive = named ? active : filter.isActive;
        if (named || filter.useExistingBitmaps) {
            filter.bitmap.reset();
        }
    }
    inEffect_ = std::ranges::any_of(filters_, &TDOVUDUFilter::isActive);
    current_ = false;
    sortedKeys_.reset();
}

void FilterSet::Rebuild(const std::optional<KeyRange>& range) {
    const auto start = std::chrono::steady_clock::now();
    // After an interruption the next attempt keeps the read lock, or a busy writer could keep it from ever finishing.
    const ScopeFailure onFailure([this] {
        Invalidate();
        selector_.SetYielding(false);
    });
    sortedKeys_.reset();
    Combine(range);
    count_ = visible_.TotalBitsSet();
    const std::int64_t threshold = EngineManager().settings.filterIndexThreshhold;
    if (!range && !cursor_.IsPhysicalNavigation() && std::int64_t{count_} * 100 <= threshold * visible_.BitCount()) {
        RebuildFilterKeys();
    }
    selector_.SetYielding(true);
    current_ = true;
    executionTime_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void FilterSet::Combine(const std::optional<KeyRange>& range) {
    std::optional<SparseBitmap> inRange;
    if (range) {
        inRange = selector_.RecordsInRange(cursor_.IndexPos(), cursor_.Keys(), *range);
    }
    std::optional<SparseBitmap> passed = inRange;
    for (TDOVUDUFilter& filter : filters_) {
        if (!filter.isActive) {
            continue;
        }
        if (!filter.bitmap) {
            const std::optional<SparseBitmap>& candidates = filter.useExistingBitmaps ? passed : inRange;
            filter.bitmap = Run(filter, candidates ? &*candidates : nullptr);
        }
        if (passed) {
            passed->AndBits(*filter.bitmap);
        } else {
            passed = filter.bitmap;
        }
    }
    visible_ = std::move(*passed);
}

SparseBitmap FilterSet::Run(TDOVUDUFilter& filter, const SparseBitmap* candidates) {
    if (filter.tokens) {
        return selector_.Select(*filter.tokens, candidates);
    }
    return selector_.Scan([&](ConstByteSpan record, int number) { return Accepts(filter, record, number); },
                          candidates);
}

void FilterSet::RebuildFilterKeys() {
    sortedKeys_ = std::make_unique<FilterKeys>(cursor_.Keys());
    selector_.Scan(
        [this](ConstByteSpan record, int number) {
            sortedKeys_->Put(number, record);
            return true;
        },
        &visible_);
}

// A callback gets a buffer of its own, of the cursor's record size and with the computed fields.
bool FilterSet::Accepts(TDOVUDUFilter& filter, ConstByteSpan record, int recordNumber) {
    if (filter.tokens) {
        return selector_.Holds(*filter.tokens, record);
    }
    callbackRecord_.assign(record.begin(), record.end());
    callbackRecord_.resize(cursor_.RecordSize());
    cursor_.CalculateExpressionFields(callbackRecord_);
    return filter.onFilter(cursor_, callbackRecord_, recordNumber);
}

void FilterSet::SetVisible(int recordNumber, bool visible) {
    count_ += int{visible} - int{Passes(recordNumber)};
    SetBit(visible_, recordNumber, visible);
    if (!visible && sortedKeys_) {
        sortedKeys_->Remove(recordNumber);
    }
}

}  // namespace dovudu
