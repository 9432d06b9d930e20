// Cached updates: a private copy of a cursor's records in an in-memory table, whose changes are applied later.

#include <algorithm>

#include "engine/base/paths.h"
#include "engine/base/scope_exit.h"
#include "engine/cursor/cursor.h"
#include "engine/cursor/local_cursor.h"
#include "engine/storage/session/local_database_manager.h"

namespace dovudu {

// The cache has a session of its own, so that it is local and outside the source's transactions.
struct TDOVUDUCursor::UpdateCache {
    // The order of the members matters: each is built from the one before it, and they are
    // destroyed in reverse, so the cursor goes before its database and the database before its
    // session.
    LocalSessionManager session;
    std::shared_ptr<LocalDatabaseManager> database = session.OpenLocalDatabase(std::string(kMemoryDatabase), "Temp");
    TDOVUDULocalCursor cursor{*database};
};

namespace {

// The table without its hidden fields, and without the indexes that need them.
TableStructure CacheStructure(TableStructure structure) {
    structure.settings.encrypted = false;
    structure.settings.password.clear();
    std::erase_if(structure.fields, std::mem_fn(&TDOVUDUFieldDefinition::hidden));
    // Must be used after the hidden fields are erased, since it looks for the key's fields among
    // those left. An index on fields 2 and 7 is dropped if 7 was hidden.
    const auto lacksField = [&](const TDOVUDUIndexDefinition& index) {
        return std::ranges::any_of(KeyFieldsOf(index),
                                   [&](int fieldNum) { return FindKeyField(structure.fields, fieldNum) == nullptr; });
    };
    std::erase_if(structure.secondaryIndexes, lacksField);
    // The primary index is a single member and not an entry in a list, so it is blanked where a
    // secondary index is erased.
    if (lacksField(structure.primaryIndex)) {
        structure.primaryIndex = {};
    }
    return structure;
}

}  // namespace

// The cache is stored in updateCache_ only once it is complete, so a failure on the way leaves no
// half-made cache behind.
void TDOVUDUCursor::CreateUpdateCache() {
    auto cache = std::make_shared<UpdateCache>();
    TDOVUDULocalCursor& cursor = cache->cursor;
    cursor.SetTableName(cache->database->GetTempTableName());
    // Errors raised on the cache then name the source table instead of the temporary one.
    cursor.SetErrorTableName(ProperTableName());
    cursor.Mode() = {.exclusive = true, .temporary = true, .suppressTriggers = true};
    cursor.CreateTable(
        CacheStructure(Structure()),
        {.text = TextIndexChanges::To(GetTextIndexParams()), .overwriteExisting = true, .leaveOpen = true});
    if (mode_.resultSet && mode_.sourceTable) {
        cursor.SetFieldMapping(fields_);
    }
    updateCache_ = std::move(cache);
}

TDOVUDUCursor& TDOVUDUCursor::GetCachedUpdatesCursor() {
    if (!updateCache_) {
        CreateUpdateCache();
    }
    TDOVUDUCursor& cursor = updateCache_->cursor;
    // The index is found by name because positions can differ: CacheStructure may have left some
    // out. If it is not there, the primary index serves.
    cursor.SetIndexPos(cursor.FindIndex(IndexName()).value_or(kPrimaryIndexPos));
    // The cache is refilled on every call, so changes still waiting in it are lost unless they
    // were applied before.
    PopulateCachedUpdates();
    return cursor;
}

void TDOVUDUCursor::PopulateCachedUpdates() {
    if (!updateCache_) {
        return;
    }
    // The source is read before the cache is emptied, so a failure in reading leaves the cache as
    // it was.
    const Bytes stream = SaveToStream(StreamMode::CacheFill);
    TDOVUDULocalCursor& cursor = updateCache_->cursor;
    {
        // With the flag off, the emptying and loading are not taken for changes to be applied
        // later. ScopeExit sets it again even if the load throws.
        cursor.cachedUpdates_ = false;
        const ScopeExit resume([&] { cursor.cachedUpdates_ = true; });
        cursor.EmptyTable();
        cursor.LoadFromStream(stream, StreamMode::CacheFill);
        // New rows in the cache then number on from the source's last value and not from that of
        // an empty table.
        cursor.Table().Data().EditHeader().lastAutoIncId = GetDataHeader().lastAutoIncId;
    }
    cursor.ForceRefresh();
}

void TDOVUDUCursor::FreeCachedUpdates() {
    updateCache_.reset();
}

// Called on the cache's cursor with the source as destination. Only the changes travel, and a
// cursor without cached updates does nothing.
void TDOVUDUCursor::ApplyCachedUpdatesToCursor(TDOVUDUCursor& destination) {
    if (cachedUpdates_) {
        destination.LoadFromStream(SaveToStream(StreamMode::CachedChanges), StreamMode::CachedChanges);
    }
}

CacheResponse TDOVUDUCursor::CacheError(const CacheFailure& failure) {
    if (!events_.OnCacheError) {
        return CacheResponse::Fail;
    }
    // The blob copies are freed once the handler returns or throws, so a handler must not hold on
    // to the old record's blobs.
    const ScopeExit release([&] {
        if (!failure.oldRecord.empty()) {
            FreeBlobCopies(failure.oldRecord);
        }
    });
    return events_.OnCacheError(failure);
}

}  // namespace dovudu
