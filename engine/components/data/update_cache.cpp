/*
 * Switches a dataset to a copy of its table for the time that updates are cached, then back.
 * BeginCachedUpdates puts the table's cursor and the filter settings into cache_, whose presence
 * marks the mode; applying and cancelling both finish in EndCachedUpdates, which restores them.
 * Failures while applying go through DoCacheError to the program's handler.
 */
#include "engine/components/data/update_cache.h"

#include "engine/base/scope_exit.h"
#include "engine/components/data/callbacks.h"
#include "engine/components/data/trigger_record.h"
#include "engine/cursor/cursor.h"
#include "platform/dataset/guards.h"

namespace dovudu {

void TDOVUDUDataSet::BeginCachedUpdates() {
    CheckActive();
    if (cache_)
        return;
    const platform::KeepPlace place(*this);
    CursorMoved();
    TDOVUDUCursor& copy = handle_->GetCachedUpdatesCursor();
    // The range and filters stay on the table's cursor, where they decide what a refresh copies.
    cache_ = std::make_unique<Cache>(Cache{std::exchange(handle_, &copy), Filter(), filterOptions_, OnFilterRecord(),
                                           Filtered(), std::exchange(filters_, {})});
    cacheModified_ = false;
    SetFiltered(false);
    SetFilter({});
    SetFilterOptions({});
    cache_->restoreRange = SaveRangeAndFilterData();
}

void TDOVUDUDataSet::ApplyCachedUpdates() {
    if (!cache_)
        return;
    CheckBrowseMode();
    {
        // Covers only an exception; the normal way out calls EndCachedUpdates after the block, so
        // it runs once in either case. Declared first, it is destroyed last, after onError has
        // gone.
        const ScopeFailure end([this] { EndCachedUpdates(); });
        TDOVUDUCursor& table = *cache_->tableHandle;
        const Bound<TDOVUDUCacheErrorEvent> onError(
            table.Events().OnCacheError, [this](const CacheFailure& failure) { return DoCacheError(failure); });
        // Changes that the copy's own range and filters hide are changes all the same.
        DropFilters();
        handle_->ResetRange();
        TranslatingAbort([&] { handle_->ApplyCachedUpdatesToCursor(table); });
    }
    EndCachedUpdates();
}

void TDOVUDUDataSet::CancelCachedUpdates() {
    if (!cache_)
        return;
    Cancel();
    EndCachedUpdates();
}

// Needs cache_ to be set. The copy's filters and range are dropped while handle_ still points to
// the copy.
void TDOVUDUDataSet::EndCachedUpdates() {
    const platform::KeepPlace place(*this);
    DropFilters();
    handle_->ResetRange();
    SetFiltered(false);

    // Moved out before the settings are restored, so that the setters below already find the
    // dataset out of cached mode.
    const std::unique_ptr<Cache> saved = std::move(cache_);
    cacheModified_ = false;
    handle_ = saved->tableHandle;
    filters_ = saved->filters;
    CursorMoved();
    handle_->Refresh();
    SetFilter(saved->filter);
    SetFilterOptions(saved->filterOptions);
    SetOnFilterRecord(saved->onFilterRecord);
    SetFiltered(saved->filtered);
    if (saved->restoreRange)
        saved->restoreRange();
}

// The record is open to changes, so a handler can correct a field in failure.record and answer
// uaRetry. Where it leaves the action alone, the answer is Fail.
CacheResponse TDOVUDUDataSet::DoCacheError(const CacheFailure& failure) {
    TriggerRecord record(*cache_->tableHandle, failure.recordNumber, failure.record, failure.oldRecord,
                         FieldScope::Cursor, true);
    TUpdateAction action = uaFail;
    OnCachedUpdateError(record, failure.error, static_cast<TUpdateType>(failure.operation), action);
    switch (action) {
        case uaAbort: return CacheResponse::Abort;
        case uaRetry: return CacheResponse::Retry;
        case uaSkip:
        case uaApplied: return CacheResponse::Skip;
        default: return CacheResponse::Fail;
    }
}

}  // namespace dovudu
