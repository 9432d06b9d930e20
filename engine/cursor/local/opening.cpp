// Opening and closing a local cursor, and what it tells about its table.

#include <algorithm>
#include <limits>

#include "engine/cursor/index/text_params.h"
#include "engine/cursor/local_cursor.h"
#include "engine/cursor/maintenance/legacy_format.h"

namespace dovudu {

TDOVUDULocalCursor::TDOVUDULocalCursor(LocalDatabaseManager& database) : TDOVUDUCursor(database) {
    TDOVUDUIndexFile::Register();
}

TDOVUDULocalCursor::~TDOVUDULocalCursor() {
    try {
        CloseCursor();
    } catch (const std::exception&) {
        // The table is released all the same, and a destructor has nobody to tell.
    }
}

TableOpenOptions TDOVUDULocalCursor::OpenOptions() const {
    return {.errorTableName = ErrorTableName(),
            .exclusive = Mode().exclusive,
            .temporary = Mode().temporary,
            .resultSet = Mode().resultSet && !Mode().sourceTable,
            .systemOpen = Mode().systemOpen};
}

// A cursor that is already open is left just as it is, position included.
void TDOVUDULocalCursor::OpenCursor() {
    if (IsOpen()) {
        return;
    }
    // The guard stands before the table is opened, so a failure while attaching or taking the
    // first position gives the table back. If OpenTable itself throws, table_ is still null and
    // CloseCursor does nothing.
    const ScopeFailure close([this] { CloseCursor(); });
    Attach(Database().OpenTable(TableName(), OpenOptions()));
    TakeFirstPosition();
}

void TDOVUDULocalCursor::Attach(TDOVUDUTableManager& table) {
    // table_ is set first, so that Detach can release the table if a later step throws, and
    // filters_ before DefinitionsChanged, which invalidates them.
    table_ = &table;
    filters_ = std::make_unique<FilterSet>(*this, table);
    Mode().readOnly = Mode().readOnly || table.ReadOnly();
    DefinitionsChanged();
    if (table.MissingIndex()) {
        RebuildMissingIndex();
    }
}

void TDOVUDULocalCursor::TakeFirstPosition() {
    InternalSetIndexPos(Mode().sourceTable ? kPhysicalIndexPos : kPrimaryIndexPos);
    SetToBegin();
}

void TDOVUDULocalCursor::DefinitionsChanged() {
    const TDOVUDUDataHeader& header = Table().Data().Header();
    // A mapping set by the caller outlives a change of the table's structure; only without one are
    // the table's own fields taken.
    if (!HasFieldMapping()) {
        TakeTableFields(header.localeId, header.recordLength);
    }
    ForgetDefaultRecord();
    // Cleared first, because the table may now have fewer indexes than before.
    layouts_ = {};
    for (int pos = kPrimaryIndexPos; pos <= IndexCount(); ++pos) {
        layouts_[pos] = KeyLayout(GetIndexDefinition(pos), PhysicalFields(), header.localeId);
    }
    layouts_[kTextIndexPos] = KeyLayout::ForText(header.localeId);
    // The active index is kept while its position still exists. With position 3 active and two
    // indexes left, the cursor falls back to physical order.
    InternalSetIndexPos(IndexPos() <= IndexCount() ? IndexPos() : kPhysicalIndexPos);
    // The bounds are key prefixes in the old layout and mean nothing in a new one.
    order_.CancelRange();
    filters_->Invalidate();
    ResizeRecords();
    ResetIndexPosition();
    VisibleSetChanged();
}

void TDOVUDULocalCursor::CloseCursor() {
    if (table_ != nullptr) {
        // CancelRecord may throw, and the table must be released even then.
        const ScopeFailure release([this] { Detach(); });
        CancelRecord();
        Detach();
    }
}

void TDOVUDULocalCursor::Detach() {
    if (table_ != nullptr) {
        // The filters were built on this table, so they go before it is closed.
        filters_.reset();
        ResetIndexPosition();
        order_.CancelRange();
        textParams_.reset();
        ReleaseTableFields();
        // table_ is null before CloseTable runs, so a failure there leaves the cursor closed, and
        // a second Detach does not close the table twice.
        Database().CloseTable(*std::exchange(table_, nullptr));
    }
}

void TDOVUDULocalCursor::SetFieldMapping(std::vector<TDOVUDUFieldDefinition> fields) {
    TDOVUDUCursor::SetFieldMapping(std::move(fields));
    ResizeRecords();
    VisibleSetChanged();
}

void TDOVUDULocalCursor::ResizeRecords() {
    for (Bytes* record : {&current_, &candidate_, &lastRecord_}) {
        record->resize(RecordSize());
    }
}

TDOVUDUDataHeader TDOVUDULocalCursor::GetDataHeader() {
    return IsOpen() ? Table().Data().Header() : ReadStoredHeader(Database(), TableName()).header;
}

std::string TDOVUDULocalCursor::Password() {
    return IsOpen() ? Table().Settings().password : ReadStoredHeader(Database(), TableName()).password;
}

std::int64_t TDOVUDULocalCursor::GetTableSize() {
    if (!IsOpen()) {
        return 0;
    }
    const TDOVUDUTableManager& table = Table();
    return table.Data().GetFileSize() + table.Index().GetFileSize() +
           (table.HasBlobs() ? table.Blobs().GetFileSize() : 0);
}

const TDOVUDUIndexDefinition& TDOVUDULocalCursor::GetIndexDefinition(int indexPos) const {
    // The position is checked before the index file is asked; the error carries the number, as
    // there is no index to name.
    if (indexPos < 0 || indexPos >= kIndexPositions) {
        Raise(DOVUDU_INVALIDINDEXNAME, {.indexName = std::to_string(indexPos)});
    }
    return IndexFile().GetIndexDefinition(indexPos);
}

const TextIndexParams& TDOVUDULocalCursor::GetTextIndexParams() {
    // Read once, then kept until SetTextIndexParams replaces them or Detach drops them.
    if (!textParams_) {
        textParams_ = Read([this] { return ReadTextIndexParams(IndexFile()); });
    }
    return *textParams_;
}

void TDOVUDULocalCursor::SetTextIndexParams(TextIndexParams params) {
    // Written before the copy is replaced, so a failed write leaves the copy as it was.
    WriteTextIndexParams(IndexFile(), params);
    textParams_ = std::move(params);
}

namespace {

// Up to `bytes` of the file's blocks; 0, the engine's setting.
void SetCacheBytes(TDOVUDUBufferedFile& file, std::int64_t bytes) {
    if (bytes <= 0) {
        file.SetCacheLimit(std::nullopt);
        return;
    }
    constexpr int kMost = std::numeric_limits<int>::max();
    // The count is set as high as it goes, so that the bytes alone limit the cache. A request of
    // 3,000,000,000 bytes is cut to 2,147,483,647, the most an int holds.
    file.SetCacheLimit(CacheLimit{.size = static_cast<int>(std::min<std::int64_t>(bytes, kMost)), .count = kMost});
}

}  // namespace

void TDOVUDULocalCursor::SetRecordCache(std::int64_t bytes) {
    SetCacheBytes(Table().Data(), bytes);
}

void TDOVUDULocalCursor::SetIndexCache(std::int64_t bytes) {
    SetCacheBytes(Table().Index(), bytes);
}

}  // namespace dovudu
