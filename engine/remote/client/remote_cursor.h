#pragma once

#include <deque>
#include <map>

#include "engine/remote/client/remote_session.h"
#include "engine/remote/protocol/statement_requests.h"

namespace dovudu {

// A cursor whose table is on a server. It holds the table's definitions, its own place and its open BLOB values; all
// else is a request. A run of steps in one direction reads further and further ahead, until the session changes
// something. Files to import and export lie in the database's own folder on the server.
class RemoteCursor final : public TDOVUDUCursor {
public:
    explicit RemoteCursor(RemoteDatabaseManager& database);
    // Open, on the rows of a statement, which frees the server's side of it.
    RemoteCursor(RemoteDatabaseManager& database, ResultSet rows);
    ~RemoteCursor() override;

    void OpenCursor() override;
    void CloseCursor() override;

    TDOVUDUDataHeader GetDataHeader() override;
    std::string Password() override;
    const TextIndexParams& GetTextIndexParams() override;
    std::int64_t GetTableSize() override { return IsOpen() ? Call(REQUEST_TABLESIZE, CursorFigure::TableSize) : 0; }
    bool InTransaction() const override { return database_->InTransaction(); }

    std::span<const TDOVUDUFieldDefinition> PhysicalFields() const override { return table_.fields; }
    int IndexCount() const override { return static_cast<int>(table_.indexes.size()) - 2; }
    const TDOVUDUIndexDefinition& GetIndexDefinition(int indexPos) const override;
    void SetIndexPos(int indexPos) override { Call(REQUEST_SETINDEXNAME, static_cast<Byte>(indexPos)); }

    using TDOVUDUCursor::GetBookmark;
    bool Bof() const override { return state_.place.bof; }
    bool Eof() const override { return state_.place.eof; }
    void SetToBegin() override { Call(REQUEST_SETTOBEGIN); }
    void SetToEnd() override { Call(REQUEST_SETTOEND); }
    ReadResult GetNextRecord(ByteSpan record) override { return Step(REQUEST_GETNEXTRECORD, record); }
    ReadResult GetPriorRecord(ByteSpan record) override { return Step(REQUEST_GETPRIORRECORD, record); }
    ReadResult GetCurrentRecord(ByteSpan record, bool lock = false) override;
    ReadResult CloneCurrentRecord(ByteSpan record) override;
    int RecordCount() override { return Figure(CursorFigure::RecordCount); }
    int TotalRecordCount() override { return Figure(CursorFigure::TotalRecordCount); }
    int RecordNumber() override { return Figure(CursorFigure::RecordNumber); }
    int PhysicalRecordNumber() override { return Figure(CursorFigure::PhysicalRecordNumber); }
    bool SetToRecordNumber(int number) override { return Call(REQUEST_SETTORECNO, number); }
    void GetBookmark(ByteSpan bookmark) override { Deliver(state_.place.bookmark, bookmark); }
    bool SetToBookmark(ConstByteSpan bookmark, bool near = false) override;
    void SetToCursor(TDOVUDUCursor& source) override;
    void Refresh() override { Call(REQUEST_REFRESH, false); }
    void ForceRefresh() override { Call(REQUEST_REFRESH, true); }

    bool Find(const SearchKey& key, bool softSeek = false, ByteSpan found = {}) override;
    bool Locate(std::span<const int> fields, ConstByteSpan values, LocateOptions options = {},
                ByteSpan found = {}) override;
    void SetRange(const SearchKey& begin, const SearchKey& end) override;
    void ResetRange() override { Call(REQUEST_RESETRANGE); }
    bool RangeInEffect() const override { return state_.rangeInEffect; }

    int AddFilter(FilterDefinition definition) override;
    void ActivateFilter(int handle) override { filterTime_ = Call(REQUEST_ACTIVATEFILTER, handle); }
    void DeactivateFilter(int handle) override { Call(REQUEST_DEACTIVATEFILTER, handle); }
    void DropFilter(int handle) override;
    bool FiltersInEffect() const override { return state_.filtersInEffect; }
    TDOVUDUOptimizeLevel FilterOptimizeLevel() const override;
    double FilterExecutionTime() const override { return filterTime_; }

    void AppendRecord(ByteSpan record, AppendOptions options = {}) override;
    void ModifyRecord(ByteSpan record, ModifyOptions options = {}) override;
    void DeleteRecord(ByteSpan record, bool refreshFilter = true) override;
    void CancelRecord() override { Call(REQUEST_CANCELRECORD); }
    void FlushBuffers() override { Call(REQUEST_FLUSHBUFFERS); }
    void FlushOSBuffers() override { Call(REQUEST_FLUSHOSBUFFERS); }

    RecordBlock ReadFirstRecordBlock(int count) override { return Call(REQUEST_READFIRSTRECORDBLOCK, count); }
    RecordBlock ReadNextRecordBlock(int count) override { return Call(REQUEST_READNEXTRECORDBLOCK, count); }
    RecordBlock ReadPriorRecordBlock(int count) override { return Call(REQUEST_READPRIORRECORDBLOCK, count); }
    RecordBlock ReadLastRecordBlock(int count) override { return Call(REQUEST_READLASTRECORDBLOCK, count); }
    RecordBlock ReadAbsoluteRecordBlock(int offset, int count) override;
    RecordBlock ReadBookmarkRecordBlock(int offset, ConstByteSpan bookmark, int count, bool resetPosition) override;
    void RefreshRecordBlock(std::span<BlockRow> rows) override;
    int AddRecordBlock(std::span<const BlockFieldValue> values, BlockRow& row) override;
    int UpdateRecordBlock(std::span<const BlockFieldValue> values, BlockRow& row) override;
    int DeleteRecordBlock(std::span<BlockRow> rows) override;

    bool RecordIsLocked() override { return Figure(CursorFigure::RecordIsLocked) != 0; }
    void LockTable() override { Call(REQUEST_LOCKTABLE); }
    void UnlockTable() override { Call(REQUEST_UNLOCKTABLE); }
    bool TableIsLocked() const override;
    bool LockSemaphore(int number) override { return Call(REQUEST_LOCKSEMAPHORE, number); }
    bool UnlockSemaphore(int number) override { return Call(REQUEST_UNLOCKSEMAPHORE, number); }

    void CreateTable(TableStructure structure, const CreateOptions& options = {}) override;
    void AlterTable(TableStructure structure, const TextIndexChanges& text, bool suppressBackups) override;
    void DeleteTable() override { Call(REQUEST_DELETETABLE, Table()); }
    void RenameTable(std::string_view newTableName) override;
    int OptimizeTable(std::string_view indexName, bool suppressBackups) override;
    bool RepairTable(RepairOptions options) override { return Call(REQUEST_REPAIRTABLE, Table(), options); }
    void UpgradeTable() override { Call(REQUEST_UPGRADETABLE, Table()); }
    void EmptyTable() override { Call(REQUEST_EMPTYTABLE); }
    void AddPrimaryIndex(TDOVUDUIndexDefinition index, bool suppressKeyViolation = false) override;
    void AddSecondaryIndex(TDOVUDUIndexDefinition index, bool suppressKeyViolation = false) override;
    void DeleteIndex(std::string_view name) override { ChangeIndexes(REQUEST_DELETEINDEX, std::string(name)); }
    void DeleteAllIndexes() override { ChangeIndexes(REQUEST_DELETEALLINDEXES); }
    void CopyTable(std::string_view databaseName, std::string_view tableName, CopyOptions options = {}) override;
    int ImportTable(const TextFileOptions& options) override { return Call(REQUEST_IMPORTTABLE, options); }
    int ExportTable(const TextFileOptions& options) override { return Call(REQUEST_EXPORTTABLE, options); }
    // Whether the server has ended the session that it was made in, so that it must be made again.
    bool Outlived() const { return !Connection().IsCurrent(session_); }
    Bytes SaveToStream(StreamMode mode = StreamMode::Records) override { return Call(REQUEST_SAVETOSTREAM, mode); }
    void LoadFromStream(ConstByteSpan stream, StreamMode mode = StreamMode::Records) override;

private:
    using StepRequest = CursorRequest<std::vector<RecordRead>(int)>;

    Bytes ReadBlob(const TDOVUDUFieldDefinition& field, ConstByteSpan record) override;

    // Makes the request, without taking in the state that comes back.
    template <typename Result, typename... Params>
    std::tuple<CursorState, OrNothing<Result>> Ask(const CursorRequest<Result(Params...)>& request,
                                                   const std::type_identity_t<Params>&... params) const {
        const StatementEvents events = Reports();
        const Bytes reply =
            Connection().Exchange(request, Pack(CursorCall{Id(), state_.place, WantedOf(events)}, params...), events);
        return Unpacker(reply).Read<std::tuple<CursorState, OrNothing<Result>>>();
    }
    template <typename Result, typename... Params>
    Result Call(const CursorRequest<Result(Params...)>& request, const std::type_identity_t<Params>&... params) {
        auto [state, result] = Ask(request, params...);
        TakeState(std::move(state));
        return static_cast<Result>(std::move(result));
    }
    template <typename... Params>
    void ChangeIndexes(const CursorRequest<IndexList(Params...)>& request,
                       const std::type_identity_t<Params>&... params) {
        auto [state, indexes] = Ask(request, params...);
        TakeIndexes(std::move(indexes), std::move(state));
    }

    RemoteConnection& Connection() const { return database_->Connection(); }
    // The handle, which raises kErrorSessionEnded once the server has ended the session that gave it: the cursor must
    // be made again.
    int Id() const {
        Connection().CheckCurrent(session_);
        return id_;
    }
    StatementEvents Reports() const;
    TableRef Table() const { return {TableName(), Mode()}; }
    int Figure(CursorFigure figure) const { return static_cast<int>(std::get<1>(Ask(REQUEST_TABLESIZE, figure))); }
    void TakeTable(TableInfo table, CursorState state);
    void TakeIndexes(IndexList indexes, CursorState state);
    void TakeState(CursorState state);
    void ForgetTable();
    ReadResult Step(const StepRequest& request, ByteSpan record);
    WireKey KeyOf(const SearchKey& key) const;
    RecordWrite WithChangedBlobs(ConstByteSpan record) const;
    static void Deliver(ConstByteSpan bytes, ByteSpan target);

    std::shared_ptr<RemoteDatabaseManager> database_;
    int id_;
    std::uint64_t session_;
    TableInfo table_;
    CursorState state_;
    TextIndexParams textParams_;
    std::map<int, TDOVUDUFilterEvent> filterHandlers_;
    double filterTime_ = 0;

    // The records beyond the cursor's place.
    struct ReadAhead {
        std::deque<RecordRead> reads;
        const StepRequest* direction = nullptr;
        std::uint64_t changeCount = 0;  // of the connection, when they were read
        int count = 0;                  // asked for last time
    } ahead_;
};

}  // namespace dovudu
