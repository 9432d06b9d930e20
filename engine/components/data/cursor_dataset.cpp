// Opening, reading and moving.

#include "engine/components/data/cursor_dataset.h"

#include "engine/base/scope_exit.h"
#include "engine/components/data/cursor_row.h"
#include "engine/components/data/update_cache.h"
#include "engine/components/engine.h"
#include "engine/cursor/records/field_access.h"
#include "engine/storage/format/record_layout.h"
#include "engine/storage/session/database_manager.h"
#include "platform/core/ansi.h"

namespace dovudu {

using platform::Step;

namespace {

// The bytes of a stored field of the row, where ReadValue would decode them from the record: none for a null, or while
// the row holds BLOB values written since it was read.
const Byte* StoredData(const CursorRow& row, const TDOVUDUFieldDefinition& definition) {
    // One written BLOB rules out the direct path for the whole row, not just for its own field.
    // The pointer returned leads into the row's record buffer and lasts no longer than that buffer
    // does.
    if (!row.blobs.empty() || !HasValue(definition, row.record.data()))
        return nullptr;
    return FieldData(definition, row.record.data());
}

}  // namespace

// Both are defined here because the header merely declares Cache, and a unique_ptr needs the
// complete type to destroy it.
TDOVUDUDataSet::TDOVUDUDataSet() = default;
TDOVUDUDataSet::~TDOVUDUDataSet() = default;

platform::FieldDefs TDOVUDUDataSet::OpenCursor() {
    handle_ = CreateHandle();
    if (!handle_)
        throw platform::DatasetError("Error creating table handle");
    platform::FieldDefs defs;
    int number = 0;
    for (const TDOVUDUFieldDefinition& field : handle_->Fields()) {
        // Counted up before the test below, so that a field left out still uses its number. The
        // numbers thus stay in step with the cursor's own list, where GetFieldDefinition looks
        // them up.
        platform::FieldDef def = DescribeField(field, ++number);
        if (!field.hidden && def.type != platform::FieldType::Unknown)
            defs.push_back(std::move(def));
    }
    return defs;
}

// Applies to the new cursor the settings that may have been made while the dataset was closed:
// labels, read sizes and the filter.
void TDOVUDUDataSet::PrepareCursor() {
    DescribeFields();
    ApplyReadSize();
    if (Filtered())
        SetFilters(true);
}

// Drops what belongs to the cursor before the cursor itself goes. The filter numbers are simply
// forgotten, as they mean nothing without it, and `handle_` is cleared before DestroyHandle so
// that Handle() already returns null while the derived class cleans up.
void TDOVUDUDataSet::CloseCursor() {
    cache_.reset();
    cacheModified_ = false;
    filters_.clear();
    gap_.reset();
    handle_ = nullptr;
    DestroyHandle();
}

TDOVUDUCursor* TDOVUDUDataSet::TableHandle() const {
    return cache_ ? cache_->tableHandle : handle_;
}

void TDOVUDUDataSet::DescribeFields() {
    for (platform::Field* field : Fields()) {
        // Fields of other kinds are skipped, as the lookup by number below is meant for stored
        // fields.
        if (field->Kind() != platform::FieldKind::Data)
            continue;
        const TDOVUDUFieldDefinition& definition = handle_->GetFieldDefinition(field->Number());
        field->SetOrigin(platform::FromAnsi(definition.fieldOrigin));
        // A field without a description keeps the label it has.
        if (autoDisplayLabels_ && !definition.description.empty())
            field->SetDisplayLabel(platform::FromAnsi(definition.description));
    }
}

void TDOVUDUDataSet::SetAutoDisplayLabels(bool automatic) {
    autoDisplayLabels_ = automatic;
    DescribeFields();
}

void TDOVUDUDataSet::SetLocalReadSize(int records) {
    localReadSize_ = records > 0 ? records : localReadSize_;
    ApplyReadSize();
}

void TDOVUDUDataSet::SetRemoteReadSize(int records) {
    remoteReadSize_ = records > 0 ? records : remoteReadSize_;
    ApplyReadSize();
}

void TDOVUDUDataSet::SetBookmarkReadsAlone(bool alone) {
    bookmarkReadsAlone_ = alone;
    ApplyReadSize();
}

// Does nothing while closed; the sizes stay in their members until PrepareCursor calls this again.
// Which of the two sizes counts is known only with an open cursor, from whether its database is
// remote.
void TDOVUDUDataSet::ApplyReadSize() {
    if (!handle_)
        return;
    handle_->SetReadAheadRecords(handle_->DatabaseManager().IsRemote() ? remoteReadSize_ : localReadSize_);
    handle_->SetBookmarkReadsAlone(bookmarkReadsAlone_);
}

platform::RowPtr TDOVUDUDataSet::NewRow() const {
    auto row = std::make_unique<CursorRow>();
    row->record.resize(handle_->RecordSize());
    return row;
}

// Keeps the row's memory: an insert after an insert takes no new row.
void TDOVUDUDataSet::RenewRow(platform::RowPtr& row) const {
    if (!row) {
        row = NewRow();
        return;
    }
    CursorRow& renewed = AsCursorRow(*row);
    // Assigning just the base part resets the bookmark and the rest of the platform's state
    // without replacing the CursorRow. The record is then zeroed in place, at the current record
    // size.
    static_cast<platform::Row&>(renewed) = platform::Row();
    renewed.record.assign(handle_->RecordSize(), 0);
    renewed.blobs.clear();
}

// Copies the contents alone: the target keeps its own bookmark and row number.
void TDOVUDUDataSet::CopyRow(const platform::Row& from, platform::Row& to) const {
    AsCursorRow(to).record = AsCursorRow(from).record;
    AsCursorRow(to).blobs = AsCursorRow(from).blobs;
}

platform::Value TDOVUDUDataSet::ReadField(const platform::Row& row, const platform::Field& field) const {
    const CursorRow& stored = AsCursorRow(row);
    // A BLOB value written to the row is held in `blobs` under its field number until it is
    // stored, so it takes precedence over what the record says.
    if (const auto written = stored.blobs.find(field.Number()); written != stored.blobs.end())
        return DecodeValue(ToNativeType(field.Type()), AsBytes(written->second));
    return ReadValue(*handle_, field.Number(), stored.record);
}

// These decode as DecodeValue does, for the types whose value converts to the one asked for without change.
bool TDOVUDUDataSet::ReadInteger(const platform::Row& row, const platform::Field& field, qint64& number) const {
    // False means that this direct path has no answer, not that the field is NULL: it is also
    // returned for other types and while the row holds written BLOBs. `number` is then left
    // untouched.
    const TDOVUDUFieldDefinition& definition = handle_->GetFieldDefinition(field.Number());
    const Byte* data = StoredData(AsCursorRow(row), definition);
    if (!data)
        return false;
    switch (definition.dataType) {
        // The width and sign of the stored type matter here: the bytes FF FF are -1 as a SmallInt
        // but 65,535 as a Word.
        case DataType::SmallInt: number = ReadLE<std::int16_t>(data); return true;
        case DataType::Word: number = ReadLE<std::uint16_t>(data); return true;
        case DataType::Integer: number = ReadLE<std::int32_t>(data); return true;
        case DataType::LargeInt: number = ReadLE<std::int64_t>(data); return true;
        default: return false;
    }
}

bool TDOVUDUDataSet::ReadFloat(const platform::Row& row, const platform::Field& field, double& number) const {
    const TDOVUDUFieldDefinition& definition = handle_->GetFieldDefinition(field.Number());
    const Byte* data = StoredData(AsCursorRow(row), definition);
    // A BCD field is not answered here, since its stored form is not a double.
    if (!data || definition.dataType != DataType::Float)
        return false;
    number = ReadLE<double>(data);
    return true;
}

bool TDOVUDUDataSet::ReadText(const platform::Row& row, const platform::Field& field, QString& text) const {
    const TDOVUDUFieldDefinition& definition = handle_->GetFieldDefinition(field.Number());
    // StoredData serves just as the test for a value; the text comes from InternalGetField, whose
    // result is dereferenced without a check of its own and so relies on this test.
    if (definition.dataType != DataType::String || !StoredData(AsCursorRow(row), definition))
        return false;
    platform::AssignAnsi(text, AsText(*InternalGetField(definition, AsCursorRow(row).record.data())));
    return true;
}

int TDOVUDUDataSet::RecordID() const {
    CheckActive();
    // Without a viewed row, as in an empty dataset, the answer is 0.
    return ViewedRow() ? GetRecordID(AsCursorRow(*ViewedRow()).record.data()) : 0;
}

QString TDOVUDUDataSet::RecordHash() const {
    CheckActive();
    const MD5Digest hash = ViewedRow() ? GetRecordHash(AsCursorRow(*ViewedRow()).record.data()) : MD5Digest();
    return QString::fromStdString(MD5DigestToString(hash));
}

void TDOVUDUDataSet::SeekEnd(Step side) {
    gap_.reset();
    // `side` is the direction of travel: Prior goes to the beginning, Next to the end.
    side == Step::Prior ? handle_->SetToBegin() : handle_->SetToEnd();
}

bool TDOVUDUDataSet::Seek(const platform::Bookmark& bookmark) {
    // A bookmark of another length cannot be compared with the cursor's position, so there is no
    // gap to work out; the cursor goes to the end and the search counts as failed.
    if (std::ssize(bookmark) != handle_->BookmarkSize()) {  // one of another index
        SeekEnd(Step::Next);
        return false;
    }
    gap_.reset();
    if (handle_->SetToBookmark(AsBytes(bookmark)))
        return true;
    // The row has gone and the cursor stands on a neighbour. Say 20 was deleted from 10, 20, 30:
    // on 30 the cursor compares greater and the gap is left towards Next, on 10 towards Prior.
    // Fetch needs this to avoid skipping that neighbour.
    gap_ = handle_->CompareBookmarks(handle_->GetBookmark(), AsBytes(bookmark)) > 0 ? Step::Next : Step::Prior;
    return false;
}

void TDOVUDUDataSet::SeekRowNumber(int number) {
    gap_.reset();
    handle_->SetToRecordNumber(number);
}

bool TDOVUDUDataSet::Fetch(platform::Row& row, Step step) {
    // In a gap there is no current row, so Step::Current fails and the gap stays. A step towards
    // the side where the cursor already stands reads the record under it, as moving would skip
    // one; a step the other way is an ordinary move. Either of these ends the gap, whether or not
    // a record is then read.
    if (gap_) {
        if (step == Step::Current)
            return false;
        if (step == *gap_)
            step = Step::Current;
        gap_.reset();
    }
    CursorRow& target = AsCursorRow(row);
    const ReadResult result = step == Step::Next    ? handle_->GetNextRecord(target.record)
                              : step == Step::Prior ? handle_->GetPriorRecord(target.record)
                                                    : handle_->GetCurrentRecord(target.record);
    if (result != ReadResult::Ok)
        return false;
    // What is left from the row's former record must go: ReadField would prefer an old BLOB to the
    // new record, and the old number belongs to another row.
    target.blobs.clear();
    target.number = 0;
    target.bookmark.resize(handle_->BookmarkSize());
    // Taken right after the read, while the cursor still stands on this record, and written
    // straight into the row's own buffer.
    handle_->GetBookmark({reinterpret_cast<Byte*>(target.bookmark.data()), target.bookmark.size()});
    return true;
}

int TDOVUDUDataSet::RowNumber(const platform::Row& row) {
    // Moves the cursor to the row to ask for its number. If the row has gone, the result is 0 and
    // the cursor is left in the gap that Seek notes.
    return Seek(row.bookmark) ? handle_->RecordNumber() : 0;
}

int TDOVUDUDataSet::CompareBookmarks(const platform::Bookmark& a, const platform::Bookmark& b) const {
    // An empty bookmark sorts after any other: with just `a` empty the result is 1 - 0 = 1. Two
    // empty ones are equal.
    if (a.empty() || b.empty())
        return int{a.empty()} - int{b.empty()};
    const bool comparable = handle_ && a.size() == b.size() && std::ssize(a) == handle_->BookmarkSize();
    // 0 also stands for bookmarks that cannot be compared, because the dataset is closed or their
    // lengths do not fit the current index.
    return comparable ? handle_->CompareBookmarks(AsBytes(a), AsBytes(b)) : 0;
}

// Whether some records of the range are hidden, so that counting the others takes a scan.
bool TDOVUDUDataSet::CountsAreFiltered() const {
    return handle_->FiltersInEffect() || (handle_->Mode().resultSet && handle_->Mode().sourceTable);
}

int TDOVUDUDataSet::CountRows() {
    // When the engine is set not to count through filters, the total is returned, hidden records
    // included, which spares the scan.
    return !Engine().FilterRecordCounts() && CountsAreFiltered() ? handle_->TotalRecordCount() : handle_->RecordCount();
}

bool TDOVUDUDataSet::IsSequenced() const {
    // The test of `handle_` comes first because CountsAreFiltered dereferences it; a closed
    // dataset is not sequenced.
    return handle_ && !(Engine().FilterRecordCounts() && CountsAreFiltered());
}

void TDOVUDUDataSet::RefreshCursor() {
    // While updates are cached, `handle_` is not the cursor on the table, so the table's own
    // cursor is refreshed and the cache is then populated again from it, starting out as
    // unmodified.
    TableHandle()->Refresh();
    if (cache_) {
        cacheModified_ = false;
        TableHandle()->PopulateCachedUpdates();
    }
}

void TDOVUDUDataSet::Reposition(const std::function<void()>& work) {
    CheckBrowseMode();
    // CursorMoved comes first: `work` may have left the cursor anywhere, so the dataset must stop
    // relying on its last known place before the cursor is seated again and the rows are read
    // anew.
    const auto comeBack = [this] {
        CursorMoved();
        SeatCursor();
        Resync();
    };
    {
        // Covers a `work` that throws: the dataset returns to its row and the exception goes on.
        // The guard's scope ends before the ordinary call below, so an error raised by that call
        // does not run `comeBack` a second time.
        const ScopeFailure onFailure(comeBack);
        work();
    }
    comeBack();
}

}  // namespace dovudu
