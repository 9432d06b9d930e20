#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/enums.h"
#include "engine/base/errors.h"
#include "engine/base/handle_table.h"
#include "engine/cursor/cursor_types.h"
#include "engine/cursor/filter/record_fields.h"
#include "engine/cursor/index/key_layout.h"
#include "engine/cursor/records/blob_buffer.h"
#include "engine/storage/format/record_layout.h"
#include "engine/storage/format/table_structure.h"

namespace dovudu {

class TDOVUDUDatabaseManager;

// One user's view of one table or SQL result: an order, a range, filters and a position among the visible records.
//
// Callers own their record buffers, of RecordSize() bytes. Fields are numbered from 1; -1 and -2 name the record ID
// and the record hash. The cursor stands on a record, or before the first (Bof) or after the last (Eof); it is at
// both when nothing is visible. Failures throw EDOVUDUEngineError. A cursor serves one thread at a time, and keeps its
// database open.
class TDOVUDUCursor {
public:
    // A closed cursor, local or remote as the database is.
    static std::unique_ptr<TDOVUDUCursor> Create(TDOVUDUDatabaseManager& database);

    virtual ~TDOVUDUCursor();
    TDOVUDUCursor(const TDOVUDUCursor&) = delete;
    TDOVUDUCursor& operator=(const TDOVUDUCursor&) = delete;

    // ---- Opening and closing

    TDOVUDUDatabaseManager& DatabaseManager() const { return *database_; }
    const std::string& TableName() const { return tableName_; }
    // Drops a folder and the data extension. The cursor must be closed.
    void SetTableName(std::string_view name);
    // The name that messages show in place of the table's.
    const std::string& ErrorTableName() const { return errorTableName_; }
    void SetErrorTableName(std::string_view name);
    const std::string& ProperTableName() const { return errorTableName_.empty() ? tableName_ : errorTableName_; }

    CursorMode& Mode() { return mode_; }
    const CursorMode& Mode() const { return mode_; }
    CursorEvents& Events() { return events_; }

    bool IsOpen() const { return isOpen_; }
    // Opening leaves the cursor before the first record of the primary index; closing deletes a temporary table.
    // Both do nothing when already done.
    virtual void OpenCursor() = 0;
    virtual void CloseCursor() = 0;

    // Objects of the layer above, for its triggers and cache errors. They are released when the cursor closes.
    std::shared_ptr<void>& CallbackRecordObject() { return callbackRecordObject_; }
    std::shared_ptr<void>& CacheCallbackRecordObject() { return cacheCallbackRecordObject_; }

    // ---- The table

    // Locale, versions, description, sizes and counters. A closed cursor reads them, and the password, from the file.
    virtual TDOVUDUDataHeader GetDataHeader() = 0;
    virtual std::string Password() = 0;
    virtual const TextIndexParams& GetTextIndexParams() = 0;
    // The settings, stored fields and indexes of the open table.
    TableStructure Structure();
    int LocaleID() const { return localeID_; }
    // The bytes in the table's files; 0 when closed.
    virtual std::int64_t GetTableSize() = 0;
    virtual bool InTransaction() const = 0;

    // ---- Fields. Lookups raise DOVUDU_OUTOFRANGE for a field that does not exist.

    // The field list: the table's own fields unless SetFieldMapping installed another.
    std::span<const TDOVUDUFieldDefinition> Fields() const { return fields_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    int RecordSize() const { return recordSize_; }
    // Asked for at every read and write of a field, so the field of the list is found in the caller.
    const TDOVUDUFieldDefinition& GetFieldDefinition(int field, FieldScope scope = FieldScope::Cursor) const {
        if (scope == FieldScope::Cursor && field >= 1 && field <= FieldCount()) {
            return fields_[field - 1];
        }
        return LookUpFieldDefinition(field, scope);
    }
    const TDOVUDUFieldDefinition& GetFieldDefinitionByName(std::string_view name) const;
    // The position of the first field of that name; 0 when there is none. The physical fields include -1 and -2.
    int FindField(std::string_view name, FieldScope scope = FieldScope::Cursor) const;
    bool FieldExists(std::string_view name) const { return FindField(name) != 0; }
    void UpdateFieldDefinitionByPos(int field, const TDOVUDUFieldDefinition& definition);

    virtual std::span<const TDOVUDUFieldDefinition> PhysicalFields() const = 0;
    int PhysicalRecordSize() const { return physicalRecordSize_; }
    // The stored field that a field of the list shows; null for a computed one.
    const TDOVUDUFieldDefinition* GetPhysicalFieldDefinitionForFieldName(std::string_view name) const;

    // Stored fields keep the offsets they are given. Computed ones get room behind the record, so RecordSize() grows.
    virtual void SetFieldMapping(std::vector<TDOVUDUFieldDefinition> fields);
    bool HasExpressionFields() const { return hasExpressionFields_; }
    void CalculateExpressionFields(ByteSpan record);

    // ---- Record buffers

    // Zeroes the buffer and puts in the fields' defaults.
    void InitRecord(ByteSpan record);
    // The field's data within the buffer: DataSize bytes, but a string's characters alone. None for NULL.
    std::optional<ConstByteSpan> GetField(int field, ConstByteSpan record, FieldScope scope = FieldScope::Cursor) const;
    // Stores a value in the same form, or NULL, and recomputes the computed fields, which it never writes itself.
    // A string is cut, trimmed and cased as its field asks, and is NULL when empty. A BLOB field only takes NULL.
    void PutField(int field, ByteSpan record, std::optional<ConstByteSpan> value,
                  FieldScope scope = FieldScope::Cursor);

    // ---- Indexes, by position: 0 is the primary index, then come IndexCount() secondary ones

    virtual int IndexCount() const = 0;
    virtual const TDOVUDUIndexDefinition& GetIndexDefinition(int indexPos) const = 0;
    bool AutoPrimaryIndex() const;
    bool IndexExists(std::string_view name) const { return FindIndex(name).has_value(); }
    // The first index whose leading key fields are these; with `ascendingOnly`, none that reverses one of them.
    std::optional<int> IndexAvailableForFields(std::span<const int> fields, bool caseInsensitive,
                                               bool ascendingOnly = false) const;

    // The active index, or kPhysicalIndexPos. A change cancels the range and keeps the current record.
    int IndexPos() const { return indexPos_; }
    bool IsPhysicalNavigation() const { return indexPos_ == kPhysicalIndexPos; }
    std::string IndexName() const;
    virtual void SetIndexPos(int indexPos) = 0;
    // The empty name is the primary index.
    void SetIndexName(std::string_view name);

    // The keys of the active index. In physical order they have no bytes.
    const KeyLayout& Keys() const { return keys_; }
    Bytes GetKeyValues(ConstByteSpan record) const { return keys_.KeyOf(record); }

    // ---- Moving. Where a record buffer receives the result, an empty one is allowed.

    virtual bool Bof() const = 0;
    virtual bool Eof() const = 0;
    virtual void SetToBegin() = 0;
    virtual void SetToEnd() = 0;
    virtual ReadResult GetNextRecord(ByteSpan record) = 0;
    virtual ReadResult GetPriorRecord(ByteSpan record) = 0;
    // With `lock`, begins an edit of the record that `record` holds: raises DOVUDU_KEYORRECDELETED when it has
    // changed since it was read. ModifyRecord or CancelRecord ends the edit.
    virtual ReadResult GetCurrentRecord(ByteSpan record, bool lock = false) = 0;
    // A copy to append: BLOB values are copied, auto-increment fields left NULL.
    virtual ReadResult CloneCurrentRecord(ByteSpan record) = 0;
    // How many records one disk read, or one request to a server, takes in at least.
    void SetReadAheadRecords(int count) { readAheadRecords_ = count; }
    // The record that SetToBookmark finds is read by itself, not with the run of those after it that a read in order
    // takes in: for rows asked for one at a time that lie far apart in the file.
    void SetBookmarkReadsAlone(bool alone) { bookmarkReadsAlone_ = alone; }

    // The visible records, and all of the table's.
    virtual int RecordCount() = 0;
    virtual int TotalRecordCount() = 0;
    // The position in the range, from 1; 0 in physical order. Records that filters hide keep their numbers.
    virtual int RecordNumber() = 0;
    virtual int PhysicalRecordNumber() = 0;
    // False when the cursor had to stop on another record.
    virtual bool SetToRecordNumber(int number) = 0;

    // A bookmark is the record's key in the active index, or its number in physical order.
    int BookmarkSize() const { return IsPhysicalNavigation() ? 4 : keys_.KeySize(); }
    virtual void GetBookmark(ByteSpan bookmark) = 0;
    Bytes GetBookmark();
    int CompareBookmarks(ConstByteSpan first, ConstByteSpan second) const;
    // When the record is gone, stops on the next visible one, or else the last. False then, unless `near`.
    virtual bool SetToBookmark(ConstByteSpan bookmark, bool near = false) = 0;
    // Goes to the record that another cursor of the same table stands on, or raises DOVUDU_RECNOTFOUND.
    virtual void SetToCursor(TDOVUDUCursor& source) = 0;

    // Takes in what other sessions have written. ForceRefresh also rebuilds filters when nothing was.
    virtual void Refresh() = 0;
    virtual void ForceRefresh() = 0;

    // ---- Searching. A miss leaves the cursor where it was.

    // Goes to the first visible record with that key. With `softSeek`, a miss goes to the next key or else the last.
    virtual bool Find(const SearchKey& key, bool softSeek = false, ByteSpan found = {}) = 0;
    // Goes to a visible record whose `fields` (physical numbers) equal those of `values`, through an index if it can.
    virtual bool Locate(std::span<const int> fields, ConstByteSpan values, LocateOptions options = {},
                        ByteSpan found = {}) = 0;

    // Both ends are included. The cursor keeps its record when that is inside, else takes the nearest.
    virtual void SetRange(const SearchKey& begin, const SearchKey& end) = 0;
    // The same, for a caller that moves to an end of the range next: the cursor does not look for its record in the new
    // range, since that move would leave it anyway, and stands on no record until the move.
    virtual void SetRangeBeforeMovingToAnEnd(const SearchKey& begin, const SearchKey& end) { SetRange(begin, end); }
    virtual void ResetRange() = 0;
    virtual bool RangeInEffect() const = 0;

    // ---- Filters. A record is visible when it passes all the active ones. kAllFilters serves as a handle.

    // The handle of the new filter, which is inactive.
    virtual int AddFilter(FilterDefinition definition) = 0;
    virtual void ActivateFilter(int handle) = 0;
    virtual void DeactivateFilter(int handle) = 0;
    virtual void DropFilter(int handle) = 0;
    // A filter is active, or the order is physical.
    virtual bool FiltersInEffect() const = 0;
    virtual TDOVUDUOptimizeLevel FilterOptimizeLevel() const = 0;
    // The seconds that the last activation took.
    virtual double FilterExecutionTime() const = 0;

    // ---- Writing. Each runs the engine's triggers and offers its failure to the engine's error event.

    // The new record becomes current; the buffer gets its record number, ID and hash.
    virtual void AppendRecord(ByteSpan record, AppendOptions options = {}) = 0;
    virtual void ModifyRecord(ByteSpan record, ModifyOptions options = {}) = 0;
    // `record` is the current record as the caller read it. With `refreshFilter` the next record becomes current, or
    // else the last with Eof; without, the next step in either direction leaves from the gap.
    virtual void DeleteRecord(ByteSpan record, bool refreshFilter = true) = 0;
    virtual void CancelRecord() = 0;

    // Writes the cached changes, also of an exclusive table; and has the operating system put them on the disk.
    virtual void FlushBuffers() = 0;
    virtual void FlushOSBuffers() = 0;

    // ---- Blocks of records

    virtual RecordBlock ReadFirstRecordBlock(int count) = 0;
    virtual RecordBlock ReadNextRecordBlock(int count) = 0;
    virtual RecordBlock ReadPriorRecordBlock(int count) = 0;
    virtual RecordBlock ReadLastRecordBlock(int count) = 0;
    // From the visible record at `offset`, counted from 1.
    virtual RecordBlock ReadAbsoluteRecordBlock(int offset, int count) = 0;
    // From the record `offset` places after the bookmark's.
    virtual RecordBlock ReadBookmarkRecordBlock(int offset, ConstByteSpan bookmark, int count, bool resetPosition) = 0;
    // These report a row's failure in the row. The writes answer how many rows they wrote.
    virtual void RefreshRecordBlock(std::span<BlockRow> rows) = 0;
    virtual int AddRecordBlock(std::span<const BlockFieldValue> values, BlockRow& row) = 0;
    virtual int UpdateRecordBlock(std::span<const BlockFieldValue> values, BlockRow& row) = 0;
    virtual int DeleteRecordBlock(std::span<BlockRow> rows) = 0;

    // ---- BLOB values. An open value lives in the cursor, and its field in the record buffer holds a handle to it.

    // Opens the value, or shares the open one, and answers its size. A changed value must stay open until its record
    // is written. A system value needs no FreeBlob: the next write frees it.
    int OpenBlob(int field, ByteSpan record, BlobMode mode, FieldScope scope = FieldScope::Cursor,
                 bool systemBlob = false);
    void FreeBlob(int field, ByteSpan record, FieldScope scope = FieldScope::Cursor);
    bool ValidBlobHandle(int field, ConstByteSpan record, FieldScope scope = FieldScope::Cursor) const;
    // All of an open value, until it is next changed or freed.
    ConstByteSpan GetBlob(int field, ConstByteSpan record, FieldScope scope = FieldScope::Cursor) const;
    // These change only a value opened with BlobMode::Write.
    void PutBlob(int field, ByteSpan record, int offset, ConstByteSpan bytes, FieldScope scope = FieldScope::Cursor);
    void TruncateBlob(int field, ByteSpan record, int size, FieldScope scope = FieldScope::Cursor);
    // Frees the record's values that are unchanged or system values.
    void CancelAllBlobs(ByteSpan record);
    // Frees the system values; with `force`, every value.
    void FreeAllBlobs(bool force);
    // Keep the stored values of a record readable while a trigger watches them being replaced.
    void CreateBlobCopies(ByteSpan record);
    void FreeBlobCopies(ByteSpan record);

    // A whole value, open or not; and a new whole value, held as a system value unless it is open already.
    Bytes GetBlobValue(const TDOVUDUFieldDefinition& field, ConstByteSpan record);
    void PutBlobValue(const TDOVUDUFieldDefinition& field, ByteSpan record, ConstByteSpan value);

    // ---- Locks. An exclusive cursor takes none.

    virtual bool RecordIsLocked() = 0;
    virtual void LockTable() = 0;
    virtual void UnlockTable() = 0;
    virtual bool TableIsLocked() const = 0;
    virtual bool LockSemaphore(int number) = 0;
    virtual bool UnlockSemaphore(int number) = 0;

    // ---- Maintenance. Each first commits the database's open transaction and reports through Events().

    // These need a closed cursor and, but for deleting and renaming, an exclusive one.
    virtual void CreateTable(TableStructure structure, const CreateOptions& options = {}) = 0;
    // A field keeps its data through its FieldNum.
    virtual void AlterTable(TableStructure structure, const TextIndexChanges& text, bool suppressBackups) = 0;
    virtual void DeleteTable() = 0;
    virtual void RenameTable(std::string_view newTableName) = 0;
    // Answers the number of records written.
    virtual int OptimizeTable(std::string_view indexName, bool suppressBackups) = 0;
    // True when nothing was wrong.
    virtual bool RepairTable(RepairOptions options) = 0;
    virtual void UpgradeTable() = 0;

    // These need an open, exclusive cursor. A record that a new unique index refuses is removed from the table,
    // unless the data-lost handler stops the build; `suppressKeyViolation` does not ask it.
    virtual void EmptyTable() = 0;
    virtual void AddPrimaryIndex(TDOVUDUIndexDefinition index, bool suppressKeyViolation = false) = 0;
    virtual void AddSecondaryIndex(TDOVUDUIndexDefinition index, bool suppressKeyViolation = false) = 0;
    virtual void DeleteIndex(std::string_view name) = 0;
    virtual void DeleteAllIndexes() = 0;

    // For a table that nobody else uses meanwhile, such as one of a company being made: the writes of this process
    // leave out the keys of a deferred secondary index, and any read through it raises, until BuildDeferredIndexes
    // builds it anew from the records, each page written once and full. Only the session's own table knows of it:
    // another session would read the index short of keys, and one that ends before the build leaves it so. A remote
    // cursor raises.
    virtual void DeferIndex(std::string_view name);
    // So too the full-text index, if the table has one.
    virtual void DeferTextIndex();
    // Outside a transaction, as one write of its own, under the table's write lock: builds the deferred indexes whose
    // keys, with their record numbers, fit in `budget` bytes together (one at least), from one pass over the records.
    // Answers how many are left to build. A unique index that two records share raises DOVUDU_KEYVIOL, and stays
    // deferred. The full-text index is built last, on its own, in as many passes over the records as it takes to hold
    // no more than `budget` bytes of its keys at once.
    virtual int BuildDeferredIndexes(std::int64_t budget);
    // Caches up to `bytes` of the table's records for this session, in place of the engine's setting, until the table
    // is closed; 0, the engine's setting again, and the records it held go. For a table that is read all over, again
    // and again, and fits. A remote cursor raises.
    virtual void SetRecordCache(std::int64_t bytes);
    // The same for the pages of the table's indexes: for a table whose rows are looked up by key all over it, again
    // and again, such as one row of it for each line of a screen, each in a leaf of its own.
    virtual void SetIndexCache(std::int64_t bytes);

    // These need an open cursor. An empty database name is the cursor's own database.
    virtual void CopyTable(std::string_view databaseName, std::string_view tableName, CopyOptions options = {}) = 0;
    // Answer the number of records.
    virtual int ImportTable(const TextFileOptions& options) = 0;
    virtual int ExportTable(const TextFileOptions& options) = 0;
    virtual Bytes SaveToStream(StreamMode mode = StreamMode::Records) = 0;
    virtual void LoadFromStream(ConstByteSpan stream, StreamMode mode = StreamMode::Records) = 0;

    // ---- Cached updates

    // A cursor on a private copy of the visible records, filled anew by each call, that records what is written.
    TDOVUDUCursor& GetCachedUpdatesCursor();
    void PopulateCachedUpdates();
    void FreeCachedUpdates();
    // Whether this is such a cursor; only then does ApplyCachedUpdatesToCursor write its changes to `destination`.
    bool CachedUpdates() const { return cachedUpdates_; }
    void ApplyCachedUpdatesToCursor(TDOVUDUCursor& destination);
    // Asks the cache-error handler; Fail when there is none.
    CacheResponse CacheError(const CacheFailure& failure);

    // ---- For the engine's own operations

    // Raises with the names of the table and the database.
    [[noreturn]] void Raise(int code, ErrorContext context = {}) const;
    // The names of the table and the database, for an error.
    ErrorContext Names() const;
    void CheckNotOpen() const;
    void CheckExclusive() const;
    void CheckNotReadOnly() const;
    // Commits the database's open transaction, unless the cursor is a stored SQL result.
    void CheckTransaction();

    // Call the handler, if there is one.
    void DoProgress(int percentDone) const;
    void DoSteppedProgress(const std::string& step, int percentDone) const;
    void DoLog(const std::string& message) const;
    void DoDataLost(DataLostCause cause, const std::string& contextInfo, bool& proceed, bool& stopAsking) const;

protected:
    explicit TDOVUDUCursor(TDOVUDUDatabaseManager& database);

    // An implementation calls these when its table has opened and before it closes.
    void TakeTableFields(int localeID, int physicalRecordSize);
    void ReleaseTableFields();
    // After the table's fields or their defaults changed.
    void ForgetDefaultRecord() { defaultRecord_ = {}; }
    bool HasFieldMapping() const { return hasFieldMapping_; }
    void InternalSetIndexPos(int indexPos);
    std::optional<int> FindIndex(std::string_view name) const;
    int ReadAheadRecords() const { return readAheadRecords_; }
    bool BookmarkReadsAlone() const { return bookmarkReadsAlone_; }

    // The stored value that a record refers to.
    virtual Bytes ReadBlob(const TDOVUDUFieldDefinition& field, ConstByteSpan record) = 0;
    // The open value whose handle the field holds, or null.
    TDOVUDUBlobBuffer* FindBlobBuffer(const TDOVUDUFieldDefinition& field, ConstByteSpan record) const;

private:
    struct UpdateCache;

    static constexpr int kMaxOpenBlobs = 256;

    void CreateUpdateCache();
    NativeValue EvaluateExpressionField(const TDOVUDUFieldDefinition& field, ConstByteSpan record);
    TDOVUDUBlobBuffer& OpenBlobBuffer(const TDOVUDUFieldDefinition& field, ByteSpan record, BlobMode mode, bool system);
    TDOVUDUBlobBuffer& RequireBlobBuffer(const TDOVUDUFieldDefinition& field, ConstByteSpan record) const;
    void ReleaseBlobBuffer(const TDOVUDUFieldDefinition& field, ByteSpan record);
    // GetFieldDefinition for a physical field, a pseudo field, or one that does not exist.
    const TDOVUDUFieldDefinition& LookUpFieldDefinition(int field, FieldScope scope) const;

    void MakeDefaultRecord();

    std::shared_ptr<TDOVUDUDatabaseManager> database_;
    std::string tableName_;
    std::string errorTableName_;
    CursorMode mode_;
    CursorEvents events_;
    bool isOpen_ = false;
    int readAheadRecords_ = 1;
    bool bookmarkReadsAlone_ = false;

    int localeID_ = 0;
    std::vector<TDOVUDUFieldDefinition> fields_;
    int recordSize_ = 0;
    int physicalRecordSize_ = 0;
    bool hasDefaultValues_ = false;
    // The record that InitRecord begins from: zeroes, with each default that does not vary. Made for the fields it
    // names, and again when they change.
    struct DefaultRecord {
        Bytes bytes;
        const TDOVUDUFieldDefinition* fields = nullptr;
        std::size_t fieldCount = 0;
        std::vector<std::size_t> varying;  // among the fields, those put in for each record
    };
    DefaultRecord defaultRecord_;
    bool hasFieldMapping_ = false;
    bool hasExpressionFields_ = false;
    RecordFields expressionReader_{*this};

    int indexPos_ = kPhysicalIndexPos;
    KeyLayout keys_;

    HandleTable<std::unique_ptr<TDOVUDUBlobBuffer>> blobBuffers_;
    std::shared_ptr<void> callbackRecordObject_;
    std::shared_ptr<void> cacheCallbackRecordObject_;
    std::shared_ptr<UpdateCache> updateCache_;
    bool cachedUpdates_ = false;
};

}  // namespace dovudu
