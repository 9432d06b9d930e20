#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "engine/base/scope_exit.h"
#include "engine/cursor/cursor.h"
#include "engine/cursor/filter/filter_set.h"
#include "engine/cursor/index/btree.h"
#include "engine/cursor/local/record_order.h"
#include "engine/storage/session/local_database_manager.h"

namespace dovudu {

// A cursor that works on the table's files itself. Its operations are spread by topic over local/ and maintenance/.
//
// 1. The position is a copy of the current record and its key. All else about it is a shortcut, dropped whenever the
//    table changes and found again from the key.
// 2. At Bof the current record is the first visible one, and at Eof the last.
// 3. A reading operation takes the table's read lock only when it misses the cache. Should that reveal another
//    session's change, the operation starts again; so it changes the position only as its last step.
// 4. A write makes every check before its first change.
class TDOVUDULocalCursor final : public TDOVUDUCursor {
public:
    explicit TDOVUDULocalCursor(LocalDatabaseManager& database);
    // Closes the cursor. To hear of an exclusive table's changes failing to be written, close it before.
    ~TDOVUDULocalCursor() override;

    void OpenCursor() override;
    void CloseCursor() override;

    TDOVUDUDataHeader GetDataHeader() override;
    std::string Password() override;
    const TextIndexParams& GetTextIndexParams() override;
    std::int64_t GetTableSize() override;
    bool InTransaction() const override { return IsOpen() && Table().InTransaction(); }

    std::span<const TDOVUDUFieldDefinition> PhysicalFields() const override { return Table().Data().Fields(); }
    void SetFieldMapping(std::vector<TDOVUDUFieldDefinition> fields) override;
    int IndexCount() const override { return IndexFile().IndexCount(); }
    const TDOVUDUIndexDefinition& GetIndexDefinition(int indexPos) const override;
    void SetIndexPos(int indexPos) override;

    bool Bof() const override { return bof_; }
    bool Eof() const override { return eof_; }
    void SetToBegin() override;
    void SetToEnd() override;
    ReadResult GetNextRecord(ByteSpan record) override;
    ReadResult GetPriorRecord(ByteSpan record) override;
    ReadResult GetCurrentRecord(ByteSpan record, bool lock = false) override;
    ReadResult CloneCurrentRecord(ByteSpan record) override;
    int RecordCount() override;
    int TotalRecordCount() override;
    int RecordNumber() override;
    int PhysicalRecordNumber() override { return place_.record; }
    bool SetToRecordNumber(int number) override;
    using TDOVUDUCursor::GetBookmark;
    void GetBookmark(ByteSpan bookmark) override;
    bool SetToBookmark(ConstByteSpan bookmark, bool near = false) override;
    void SetToCursor(TDOVUDUCursor& source) override;
    void Refresh() override;
    void ForceRefresh() override;

    bool Find(const SearchKey& key, bool softSeek = false, ByteSpan found = {}) override;
    bool Locate(std::span<const int> fields, ConstByteSpan values, LocateOptions options = {},
                ByteSpan found = {}) override;
    void SetRange(const SearchKey& begin, const SearchKey& end) override;
    void SetRangeBeforeMovingToAnEnd(const SearchKey& begin, const SearchKey& end) override;
    void ResetRange() override;
    bool RangeInEffect() const override { return order_.RangeInEffect(); }

    int AddFilter(FilterDefinition definition) override;
    void ActivateFilter(int handle) override;
    void DeactivateFilter(int handle) override;
    void DropFilter(int handle) override;
    bool FiltersInEffect() const override;
    TDOVUDUOptimizeLevel FilterOptimizeLevel() const override;
    double FilterExecutionTime() const override;

    void AppendRecord(ByteSpan record, AppendOptions options = {}) override;
    void ModifyRecord(ByteSpan record, ModifyOptions options = {}) override;
    void DeleteRecord(ByteSpan record, bool refreshFilter = true) override;
    void CancelRecord() override;
    void FlushBuffers() override;
    void FlushOSBuffers() override { Table().FlushOSBuffers(); }

    RecordBlock ReadFirstRecordBlock(int count) override;
    RecordBlock ReadNextRecordBlock(int count) override;
    RecordBlock ReadPriorRecordBlock(int count) override;
    RecordBlock ReadLastRecordBlock(int count) override;
    RecordBlock ReadAbsoluteRecordBlock(int offset, int count) override;
    RecordBlock ReadBookmarkRecordBlock(int offset, ConstByteSpan bookmark, int count, bool resetPosition) override;
    void RefreshRecordBlock(std::span<BlockRow> rows) override;
    int AddRecordBlock(std::span<const BlockFieldValue> values, BlockRow& row) override;
    int UpdateRecordBlock(std::span<const BlockFieldValue> values, BlockRow& row) override;
    int DeleteRecordBlock(std::span<BlockRow> rows) override;

    bool RecordIsLocked() override { return place_ && Table().RecordIsLocked(place_.record); }
    void LockTable() override { Table().LockTable(); }
    void UnlockTable() override { Table().UnlockTable(); }
    bool TableIsLocked() const override { return Table().TableIsLocked(); }
    bool LockSemaphore(int number) override { return Table().LockSemaphore(number); }
    bool UnlockSemaphore(int number) override { return Table().UnlockSemaphore(number); }

    void CreateTable(TableStructure structure, const CreateOptions& options = {}) override;
    void AlterTable(TableStructure structure, const TextIndexChanges& text, bool suppressBackups) override;
    void DeleteTable() override;
    void RenameTable(std::string_view newTableName) override;
    int OptimizeTable(std::string_view indexName, bool suppressBackups) override;
    bool RepairTable(RepairOptions options) override;
    void UpgradeTable() override;
    void EmptyTable() override;
    void AddPrimaryIndex(TDOVUDUIndexDefinition index, bool suppressKeyViolation = false) override;
    void AddSecondaryIndex(TDOVUDUIndexDefinition index, bool suppressKeyViolation = false) override;
    void DeleteIndex(std::string_view name) override;
    void DeleteAllIndexes() override;
    void DeferIndex(std::string_view name) override;
    void DeferTextIndex() override;
    int BuildDeferredIndexes(std::int64_t budget) override;
    void SetRecordCache(std::int64_t bytes) override;
    void SetIndexCache(std::int64_t bytes) override;
    void CopyTable(std::string_view databaseName, std::string_view tableName, CopyOptions options = {}) override;
    int ImportTable(const TextFileOptions& options) override;
    int ExportTable(const TextFileOptions& options) override;
    Bytes SaveToStream(StreamMode mode = StreamMode::Records) override;
    void LoadFromStream(ConstByteSpan stream, StreamMode mode = StreamMode::Records) override;

    // ---- For the engine's own layers: filters, full text, maintenance and SQL

    LocalDatabaseManager& Database() const { return static_cast<LocalDatabaseManager&>(DatabaseManager()); }
    // These raise DOVUDU_OSEBADF on a closed cursor.
    TDOVUDUTableManager& Table() const {
        if (table_ == nullptr) {
            Raise(DOVUDU_OSEBADF);
        }
        return *table_;
    }
    TDOVUDUIndexFile& IndexFile() const { return static_cast<TDOVUDUIndexFile&>(Table().Index()); }
    // Of any index, the full-text index too.
    BTree Tree(int indexPos) const { return {IndexFile(), indexPos, layouts_[indexPos]}; }
    FilterSet& Filters() const {
        Table();
        return *filters_;
    }
    // Call it after changing Filters() directly. The next operation finds the position again.
    void VisibleSetChanged();

    // Runs an operation that reads pages, records or blocks: again from its start when it meets another session's
    // change, and with the read lock given back at the end. Calls may nest.
    template <typename Operation>
    auto Read(Operation operation) {
        const ReadFrame frame(*this);
        for (;;) {
            try {
                return operation();
            } catch (const TableChanged&) {
                continue;
            }
        }
    }

    // Copies any record, a deleted one too, into a buffer and computes its computed fields. Inside Read() only.
    void GetRecordBuffer(std::int32_t number, ByteSpan record, ReadAhead readAhead = {});
    // Calls visit(number, record) for each record of the data file that is not deleted, until it answers false.
    // Only for a table that nobody else can write meanwhile.
    bool ForEachRecord(const std::function<bool(std::int32_t number, ConstByteSpan record)>& visit);
    // Stands on any record, visible or not, so that it can be edited or deleted; on none for a number out of range.
    void SetCurrentRecord(std::int32_t number);
    ConstByteSpan CurrentRecordBuffer() const { return current_; }
    MD5Digest CalcRecordHash(ConstByteSpan record) const;

    // Appends records of PhysicalRecordSize() bytes that lie back to back, without triggers or auto-increment values.
    // An empty, exclusive table without BLOB fields takes them in one run, and its indexes are built bottom-up.
    void AppendRecords(ByteSpan records, bool setRecordHash = true);

    // ---- Walks that read the index only, for a search that passes many records to come to the few it wants. Each
    // runs under one read of the table; when another session's change makes it start again, it goes on after the last
    // key that it gave, so no key comes twice.
    using KeyVisit = std::function<bool(ConstByteSpan key, std::int32_t recordNumber)>;
    // The visible records after the key `after` (empty: from the first), in the order of the active index, with its
    // range and filters, until visit answers false. False, with no call, in physical order.
    bool ForEachVisibleKey(ConstByteSpan after, const KeyVisit& visit);
    // The same, for a walk that wants few of them: a record that `wanted` refuses is only counted, and each run of
    // such records is given to passed(count, lastKey) as it ends, before a wanted record, at the end of a leaf and at
    // the end; visit is called for each wanted record. Either answering false stops the walk.
    using RecordTest = std::function<bool(std::int32_t recordNumber)>;
    using RunVisit = std::function<bool(int count, ConstByteSpan lastKey)>;
    bool ForEachVisibleRun(ConstByteSpan after, const RecordTest& wanted, const RunVisit& passed,
                           const KeyVisit& visit);
    // The keys of any index within `range`, whatever the cursor's own range and filters, until visit answers false.
    void ForEachIndexKey(int indexPos, const KeyRange& range, const KeyVisit& visit);

    // Call it after changing the table's field or index definitions directly. It drops the range and the position.
    void DefinitionsChanged();

    // These change an exclusive table directly. The caller flushes it.
    void SetTextIndexParams(TextIndexParams params);
    // The keys of all indexes, the full-text index included. The first raises DOVUDU_KEYVIOL for a new key
    // that a unique index has.
    void CheckForKeyViolation(ConstByteSpan record, ConstByteSpan oldRecord = {});
    // From the index at `firstPos` on.
    void AddIndexKeys(ConstByteSpan record, std::int32_t number, int firstPos = kPrimaryIndexPos);
    // Deletes a record, which may be missing from some of the indexes, without triggers.
    void RemoveDuplicateRecord(std::int32_t number);
    // Gives an empty index its keys, reporting progress, and answers the records whose keys it refused. The data-lost
    // handler is asked about each unless `suppressKeyViolation`. None when it stopped the build.
    std::optional<std::vector<std::int32_t>> FillIndex(int indexPos, bool suppressKeyViolation);

private:
    class ReadFrame {
    public:
        // An operation sees every commit that was acknowledged before it began, whether what it reads is cached or
        // not: the update stamp is looked at as it starts.
        explicit ReadFrame(TDOVUDULocalCursor& cursor) : cursor_(cursor) {
            if (cursor.frameDepth_ == 0) {
                if (cursor.Database().Session().Settings().strictChangeDetection) {
                    cursor.ReadLockTable();
                } else if (cursor.table_ != nullptr) {
                    cursor.table_->CatchUp();
                }
            }
            ++cursor.frameDepth_;
        }
        ~ReadFrame() {
            if (--cursor_.frameDepth_ == 0 && cursor_.table_ != nullptr) {
                cursor_.table_->ReadUnlockTable();
            }
        }
        ReadFrame(const ReadFrame&) = delete;
        ReadFrame& operator=(const ReadFrame&) = delete;

    private:
        TDOVUDULocalCursor& cursor_;
    };
    class WriteFrame;
    // Says of a visible record whether to stop on it, to pass it, or that none further on will do.
    enum class Verdict { Take, Pass, GiveUp };
    using Judge = std::function<Verdict(ConstByteSpan record)>;

    // local/opening.cpp and tables.cpp
    TableOpenOptions OpenOptions() const;
    void Attach(TDOVUDUTableManager& table);
    void Detach();
    void TakeFirstPosition();
    void ResizeRecords();
    void CheckClosedTable();
    void CheckClosedTableChange();
    void OpenForChange();
    void ReplaceTable(const TableStructure& structure, const TextIndexParams& text);
    void CheckOpenTableChange();
    void ClearTable();

    // local/navigation.cpp
    // Read(), with the visible set brought up to date first.
    template <typename Operation>
    auto Navigate(Operation operation) {
        return Read([&] {
            Synchronize();
            return operation();
        });
    }
    void ReadLockTable();
    void NoticeChanges();
    void Synchronize();
    void ResetIndexPosition();
    const Bytes& CurrentKey();
    void LoadRecord(const TDOVUDURecord& stored, ByteSpan record);
    bool LoadVisible(const Place& place, ReadDirection direction);
    Verdict Consult(const Judge& judge);
    // Inline: every step ends with it.
    void TakeCandidate(Place&& place, bool seated) {
        current_.swap(candidate_);
        place_ = std::move(place);
        seated_ = seated;
        stepsInARow_ = 0;
        keyBuilt_ = outdated_ = bof_ = eof_ = false;
    }
    // No judge: every visible record is taken. A default that is made once, not at each call.
    static const Judge kTakeAny;
    // `firstAhead` is how the first record read looks for followers to read with it: None for one looked up alone.
    bool MoveTo(Place&& place, ReadDirection direction, const Judge& judge = kTakeAny,
                std::optional<ReadDirection> firstAhead = std::nullopt);
    bool MoveNear(ConstByteSpan prefix, std::optional<ReadDirection> firstAhead = {});
    void MoveToEnd(ReadDirection end);
    bool RepositionCurrentRecord();
    void Reposition();
    ReadResult CopyCurrentRecord(ByteSpan record) const;
    void SetToEdge(ReadDirection end);
    bool StepRecord(ReadDirection direction);
    bool SkipRecords(int count);
    int KeysBeforeFirstNumber() const;

    // local/searching.cpp
    Bytes SearchPrefix(const SearchKey& key) const;
    bool LocateThroughIndex(int indexPos, ConstByteSpan prefix, bool firstWins, const Judge& judge);
    void RefreshRangeAndFilters();

    // local/writing.cpp
    // 0 at Bof and Eof, where the nearest record is held but not stood on.
    std::int32_t RecordStoodOn() const { return bof_ || eof_ ? 0 : place_.record; }
    void LockRecord(std::int32_t number);
    void UnlockRecord(std::int32_t number);
    template <typename Work>
    void WithRecordLock(std::int32_t number, Work work);
    Pinned<TDOVUDURecord> FetchUnchanged(std::int32_t number, const MD5Digest& hash, std::int32_t recordId);
    void BeginEdit(ConstByteSpan record);
    void FireTrigger(TriggerType type, std::int32_t number, ByteSpan record, ByteSpan oldRecord);
    void FireLockTrigger(RecordLockTriggerType type, std::int32_t number);
    template <typename Attempt>
    void WriteWithRetries(WriteErrorType type, std::int32_t number, ByteSpan record, Attempt attempt);
    void FinishWrite(const TDOVUDURecord& slot);
    void StoreNewRecord(ByteSpan record, const AppendOptions& options);
    // Whether a new record's keys are looked for in the primary index alone: the others are not unique, or deferred.
    bool OnlyPrimaryKeyChecked() const;
    void StampNewRecord(ByteSpan record, std::int32_t number, const AppendOptions& options) const;
    void CountNewRecord(const Byte* record);
    void StoreChangedRecord(std::int32_t number, ByteSpan record, const ModifyOptions& options);
    void FreeRecord(TDOVUDURecord& slot);

    // local/record_keys.cpp
    const Byte* BuildKey(int indexPos, const Byte* record, Bytes& key) const;
    bool HasTextIndex() const { return GetIndexDefinition(kTextIndexPos).keyFields[0] != 0; }
    [[noreturn]] void RaiseKeyViolationError(int indexPos) const;
    void UpdateIndexKeys(ConstByteSpan newRecord, ConstByteSpan oldRecord, std::int32_t number);
    void RemoveIndexKeys(ConstByteSpan record, std::int32_t number, bool mayBeMissing);
    void BuildIndex(int indexPos, ConstByteSpan records);

    // local/record_blobs.cpp
    Bytes ReadBlob(const TDOVUDUFieldDefinition& field, ConstByteSpan record) override;
    void ResolveBlobFields(const Byte* stored, const Byte* asRead);
    void WriteBlobFields(const Byte* stored);
    void ReturnBlobFields(ByteSpan record);
    void EmptyBlobFields(TDOVUDURecord& slot);

    // local/indexes.cpp
    void BuildNewIndex(int indexPos, bool suppressKeyViolation);
    void DeleteIndexByPos(int indexPos);
    void FinishIndexChange(int activeIndexPos);
    void AddAutoPrimaryIndex();
    void RebuildMissingIndex();

    TDOVUDUTableManager* table_ = nullptr;
    std::array<KeyLayout, kIndexPositions> layouts_;
    std::optional<TextIndexParams> textParams_;
    std::unique_ptr<FilterSet> filters_;  // while open
    RecordOrder order_{*this};
    bool filtersUpdating_ = false;  // a callback filter may use the cursor meanwhile
    std::uint64_t changeCountSeen_ = 0;
    int frameDepth_ = 0;

    Place place_;
    Bytes current_;
    Bytes candidate_;  // a record under consideration, which becomes current by a swap
    Bytes currentKey_;
    bool keyBuilt_ = false;  // currentKey_ is built only when needed
    bool seated_ = false;    // place_ can be stepped from
    bool outdated_ = false;  // the current record may have changed, or be visible no longer
    int stepsInARow_ = 0;    // a guess at how many more will follow
    bool bof_ = true;
    bool eof_ = true;

    std::int32_t editedRecord_ = 0;  // between a locking GetCurrentRecord and the end of that edit
    std::int32_t lockedRecord_ = 0;
    Bytes lastRecord_;  // the record as the edit found it
    Bytes oldKey_;
    Bytes newKey_;
    Bytes primaryKey_;  // of a new record, while its other keys are built
    Bytes image_;       // a record on its way into the table
};

bool RecordOrder::Passes(std::int32_t record) const {
    const FilterSet& filters = cursor_.Filters();
    return !filters.InEffect() || filters.Passes(record);
}

}  // namespace dovudu
