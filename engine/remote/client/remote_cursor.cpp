// Opening, moving and searching.

#include "engine/remote/client/remote_cursor.h"

namespace dovudu {
namespace {

constexpr int kMostReadAhead = 128;

}  // namespace

RemoteCursor::RemoteCursor(RemoteDatabaseManager& database)
    : TDOVUDUCursor(database),
      database_(database.shared_from_this(), &database),
      id_(Connection().Call(REQUEST_CREATECURSOR, database.RemoteID())),
      session_(Connection().CurrentSession()) {}

RemoteCursor::RemoteCursor(RemoteDatabaseManager& database, ResultSet rows)
    : TDOVUDUCursor(database),
      database_(database.shared_from_this(), &database),
      id_(rows.cursor),
      session_(Connection().CurrentSession()) {
    SetTableName(rows.tableName);
    Mode().resultSet = true;
    Mode().sourceTable = rows.sourceTable;
    TakeTable(std::move(rows.table), std::move(rows.state));
    SetFieldMapping(std::move(rows.fields));
}

RemoteCursor::~RemoteCursor() {
    ForgetTable();
    if (!Mode().resultSet && Connection().IsCurrent(session_))
        Connection().Release(REQUEST_FREECURSOR, id_);
}

void RemoteCursor::OpenCursor() {
    if (IsOpen())
        return;
    auto [state, table] = Ask(REQUEST_OPENCURSOR, Table());
    TakeTable(std::move(table), std::move(state));
}

void RemoteCursor::CloseCursor() {
    if (!IsOpen())
        return;
    ForgetTable();
    // An exclusive table's changes are written as it closes, so a failure must be heard of.
    if (Mode().exclusive)
        Connection().Call(REQUEST_CLOSECURSOR, Id());
    else if (Connection().IsCurrent(session_))
        Connection().Release(REQUEST_CLOSECURSOR, id_);
}

void RemoteCursor::TakeTable(TableInfo table, CursorState state) {
    table_ = std::move(table);
    for (const TDOVUDUFieldDefinition& field : table_.fields)
        Unpacker::Require(field.offset >= 0 && field.offset + field.dataSize < table_.physicalRecordSize);
    Mode().exclusive = table_.mode.exclusive;
    Mode().readOnly = table_.mode.readOnly;
    TakeTableFields(table_.localeId, table_.physicalRecordSize);
    TakeIndexes(std::move(table_.indexes), std::move(state));
}

void RemoteCursor::TakeIndexes(IndexList indexes, CursorState state) {
    Unpacker::Require(indexes.size() >= 2);
    table_.indexes = std::move(indexes);
    InternalSetIndexPos(state.indexPos);
    TakeState(std::move(state));
}

void RemoteCursor::TakeState(CursorState state) {
    state_ = std::move(state);
    ahead_ = {};
    if (IsOpen() && state_.indexPos != IndexPos())
        InternalSetIndexPos(state_.indexPos);
}

void RemoteCursor::ForgetTable() {
    if (IsOpen())
        ReleaseTableFields();
    if (Connection().IsCurrent(session_))
        Connection().SetRecordFilter(id_, {});
    filterHandlers_.clear();
    TakeState({});
}

StatementEvents RemoteCursor::Reports() const {
    const CursorEvents& events = const_cast<RemoteCursor&>(*this).Events();
    return {.onProgress = events.OnProgress,
            .onSteppedProgress = events.OnSteppedProgress,
            .onLog = events.OnLog,
            .onDataLost = events.OnDataLost};
}

// An empty target takes nothing; what the bytes do not fill is zeroed.
void RemoteCursor::Deliver(ConstByteSpan bytes, ByteSpan target) {
    std::fill(std::copy_n(bytes.begin(), std::min(bytes.size(), target.size()), target.begin()), target.end(), 0);
}

TDOVUDUDataHeader RemoteCursor::GetDataHeader() {
    return std::get<TDOVUDUDataHeader>(Call(REQUEST_GETDATAHEADER, Table(), false));
}

std::string RemoteCursor::Password() {
    return std::get<std::string>(Call(REQUEST_GETDATAHEADER, Table(), true));
}

const TextIndexParams& RemoteCursor::GetTextIndexParams() {
    return textParams_ = Call(REQUEST_TEXTINDEXPARAMS);
}

const TDOVUDUIndexDefinition& RemoteCursor::GetIndexDefinition(int indexPos) const {
    if (indexPos != kTextIndexPos && (indexPos < 0 || indexPos > IndexCount()))
        Raise(DOVUDU_OUTOFRANGE);
    return indexPos == kTextIndexPos ? table_.indexes.back() : table_.indexes[indexPos];
}

ReadResult RemoteCursor::Step(const StepRequest& request, ByteSpan record) {
    if (ahead_.direction != &request || ahead_.changeCount != Connection().ChangeCount())
        ahead_ = {};
    if (ahead_.reads.empty()) {
        const int count = std::max(ReadAheadRecords(), std::clamp(ahead_.count * 2, 1, kMostReadAhead));
        std::vector<RecordRead> reads = Call(request, count);
        Unpacker::Require(!reads.empty());
        ahead_ = {{std::move_iterator(reads.begin()), std::move_iterator(reads.end())},
                  &request,
                  Connection().ChangeCount(),
                  count};
    }
    RecordRead read = std::move(ahead_.reads.front());
    ahead_.reads.pop_front();
    state_.place = std::move(read.place);
    Deliver(read.record, record);
    return read.result;
}

ReadResult RemoteCursor::GetCurrentRecord(ByteSpan record, bool lock) {
    const RecordRead read = Call(REQUEST_GETCURRECORD, lock ? Bytes(record.begin(), record.end()) : Bytes());
    Deliver(read.record, record);
    return read.result;
}

bool RemoteCursor::SetToBookmark(ConstByteSpan bookmark, bool near) {
    return Call(REQUEST_SETTOBOOKMARK, {bookmark.begin(), bookmark.end()}, near);
}

void RemoteCursor::SetToCursor(TDOVUDUCursor& source) {
    const auto* remote = dynamic_cast<RemoteCursor*>(&source);
    if (!remote || &remote->Connection() != &Connection())
        Raise(DOVUDU_RECNOTFOUND);
    Call(REQUEST_SETTOCURSOR, {remote->Id(), remote->state_.place});
}

WireKey RemoteCursor::KeyOf(const SearchKey& key) const {
    return {key.isKey || key.buffer.empty() ? Bytes(key.buffer.begin(), key.buffer.end()) : GetKeyValues(key.buffer),
            key.fieldCount, static_cast<std::uint16_t>(key.partialLength)};
}

bool RemoteCursor::Find(const SearchKey& key, bool softSeek, ByteSpan found) {
    const auto record = Call(REQUEST_FIND, KeyOf(key), softSeek);
    if (record)
        Deliver(*record, found);
    return record.has_value();
}

bool RemoteCursor::Locate(std::span<const int> fields, ConstByteSpan values, LocateOptions options, ByteSpan found) {
    const auto record = Call(REQUEST_LOCATE, {fields.begin(), fields.end()}, {values.begin(), values.end()}, options);
    if (record)
        Deliver(*record, found);
    return record.has_value();
}

void RemoteCursor::SetRange(const SearchKey& begin, const SearchKey& end) {
    Call(REQUEST_SETRANGE, KeyOf(begin), KeyOf(end));
}

int RemoteCursor::AddFilter(FilterDefinition definition) {
    if (!definition.handler)
        return Call(REQUEST_ADDEXPRFILTER, definition);
    const int handle = Call(REQUEST_ADDCALLBACKFILTER, definition);
    filterHandlers_[handle] = std::move(definition.handler);
    // The server does not say which filter it asks for; the first one answers.
    Connection().SetRecordFilter(id_, [this](ByteSpan record, int number) {
        return !filterHandlers_.empty() && filterHandlers_.begin()->second(*this, record, number);
    });
    return handle;
}

void RemoteCursor::DropFilter(int handle) {
    Call(REQUEST_DROPFILTER, handle);
    std::erase_if(filterHandlers_, [&](const auto& entry) { return handle == kAllFilters || entry.first == handle; });
}

TDOVUDUOptimizeLevel RemoteCursor::FilterOptimizeLevel() const {
    return std::get<TDOVUDUOptimizeLevel>(Ask(REQUEST_GETFILTEROPTIMIZELEVEL));
}

bool RemoteCursor::TableIsLocked() const {
    return Figure(CursorFigure::TableIsLocked) != 0;
}

RecordBlock RemoteCursor::ReadAbsoluteRecordBlock(int offset, int count) {
    return Call(REQUEST_READABSOLUTERECORDBLOCK, offset, count);
}

RecordBlock RemoteCursor::ReadBookmarkRecordBlock(int offset, ConstByteSpan bookmark, int count, bool resetPosition) {
    return Call(REQUEST_READBOOKMARKRECORDBLOCK, offset, {bookmark.begin(), bookmark.end()}, resetPosition, count);
}

}  // namespace dovudu
