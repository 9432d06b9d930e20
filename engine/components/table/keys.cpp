// The active index of a table: searches, ranges and the link to a master.

#include "engine/components/table/keys.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/text/strings.h"
#include "engine/storage/session/database_manager.h"
#include "platform/core/ansi.h"

namespace dovudu {
namespace {

using platform::DatasetError;
using platform::Values;

const TDOVUDUIndexDefinition& ActiveIndex(const TDOVUDUCursor& cursor) {
    return cursor.GetIndexDefinition(cursor.IndexPos());
}

// A remote database counts as the same only when both cursors share one manager object. Local ones
// are compared by folder and by whether they are in memory, so two sessions on one folder still
// match.
bool SameTable(const TDOVUDUCursor& first, const TDOVUDUCursor& second) {
    const TDOVUDUDatabaseManager &a = first.DatabaseManager(), &b = second.DatabaseManager();
    const bool sameDatabase = a.IsRemote() ? &a == &b : a.Directory() == b.Directory() && a.InMemory() == b.InMemory();
    return sameDatabase && SameText(first.TableName(), second.TableName());
}

}  // namespace

// With byFields, index is a list of fields that is looked up in indexDefs_, so those definitions
// must match the table at this moment. ChangeIndexes reads them again before it comes here.
void TDOVUDUTable::SelectIndex(TDOVUDUCursor& cursor, const QString& index, bool byFields) {
    cursor.SetIndexName(platform::ToAnsi(byFields ? indexDefs_.FindIndexForFields(index).name : index));
}

// On an open table the cursor is switched before index_ and byFields_ are stored, so if the switch
// throws, the two still name the index in use.
void TDOVUDUTable::SetIndex(const QString& index, bool byFields) {
    if (Active())
        CheckBrowseMode();
    if (index == index_ && byFields == byFields_)
        return;
    if (Active()) {
        // The cursor goes to the current row while the old order still holds, so that Resync below
        // has that row to show in the new order.
        SeatCursor();
        SelectIndex(*Handle(), index, byFields);
    }
    index_ = index;
    byFields_ = byFields;
    if (!Active())
        return;
    CursorPlaced();
    // The keys hold values for the fields of the old index and mean nothing on the new one. Only a
    // master's range can be worked out again, and ApplyMasterRange does that.
    keys_.reset();
    Handle()->ResetRange();
    ApplyMasterRange();
    Resync();
}

int TDOVUDUTable::IndexFieldCount() const {
    return Handle() ? ActiveIndex(*Handle()).keyFieldCount : 0;
}

int TDOVUDUTable::KeySize() const {
    return Handle() ? ActiveIndex(*Handle()).keySize : 0;
}

// Position counts from zero along the index, whose entries are field numbers. The match is made by
// number among the data fields of the dataset, so an index field that the dataset does not carry
// is an error, named from the table's own definition.
platform::Field& TDOVUDUTable::IndexField(int position) const {
    if (position < 0 || position >= IndexFieldCount())
        throw DatasetError("Field index out of range");
    const int number = ActiveIndex(*Handle()).keyFields[position];
    for (platform::Field* field : Fields()) {
        if (field->Kind() == platform::FieldKind::Data && field->Number() == number)
            return *field;
    }
    const QString name = platform::FromAnsi(Handle()->GetFieldDefinition(number).fieldName);
    throw DatasetError(QString("Cannot access index field '%1'").arg(name));
}

// The keys are made on first use and again after each keys_.reset(), so a reference from here must
// not be kept across a reset. The applied keys stay without a record until SetCursorRange copies
// into them.
TDOVUDUTable::Keys& TDOVUDUTable::OpenKeys() {
    CheckActive();
    if (!keys_) {
        keys_ = std::make_shared<Keys>();
        for (Key* key : {&keys_->lookup, &keys_->rangeStart, &keys_->rangeEnd})
            ClearKey(*key);
    }
    return *keys_;
}

// A fill writes only the fields of the index, each whole, null flag and all; so where no field is computed from
// others, clearing what was written since the last whole clear leaves the record as a whole clear would.
void TDOVUDUTable::ClearKey(Key& key) const {
    Bytes& record = key.row.record;
    // A new key has an empty record, which fails the size test and is given its full length of
    // zeros. Later clears touch only the written span.
    if (record.size() == static_cast<std::size_t>(Handle()->RecordSize()) && !Handle()->HasExpressionFields())
        std::fill(record.begin() + key.writtenFrom, record.begin() + key.writtenTo, 0);
    else
        record.assign(Handle()->RecordSize(), 0);
    // Both bounds at zero mean that nothing has been written. FillKey relies on this to recognise
    // its first field.
    key.writtenFrom = key.writtenTo = 0;
    key.fieldCount = 0;
    key.given = false;
}

// Searches repeat on the same index, and a field's look-up among the dataset's fields costs more than its value's
// write.
const TDOVUDUTable::KeyField& TDOVUDUTable::IndexKeyField(int position) {
    Keys& keys = *keys_;
    // The cached fields hold for one cursor and one index position. A change of either starts the
    // list again.
    if (keys.fieldsOf != Handle() || keys.fieldsOfIndex != Handle()->IndexPos()) {
        keys.fields.clear();
        keys.fieldsOf = Handle();
        keys.fieldsOfIndex = Handle()->IndexPos();
    }
    // The list grows only as far as asked: with one field cached, position 2 adds the fields at 1
    // and 2. IndexField throws past the end of the index, which is how a fill with too many values
    // fails.
    while (std::ssize(keys.fields) <= position) {
        platform::Field& field = IndexField(static_cast<int>(keys.fields.size()));
        const TDOVUDUFieldDefinition& definition = Handle()->GetFieldDefinition(field.Number());
        // The span takes in the null flag: offset 10 and size 4 give from 10 and to 15, with the
        // flag at 10 and the value in 11 to 14.
        const auto from = static_cast<std::size_t>(definition.offset);
        keys.fields.push_back({&field, definition.dataType, from, from + 1 + definition.dataSize});
    }
    return keys.fields[position];
}

// A whole number or a fraction that the field stores as it is goes straight into the key's bytes, and a short text
// through the typed write of the sets; whatever else is false, and takes the conversion to the field's type.
bool TDOVUDUTable::WriteKeyValue(Key& key, const KeyField& field, const platform::Value& value) {
    using platform::FieldType;
    const FieldType type = field.field->Type();
    Bytes& record = key.row.record;
    if (const qint64* number = std::get_if<qint64>(&value.Raw())) {
        switch (type) {
            case FieldType::SmallInt:
                // A number out of range is not cut down to fit: 70000 for a SmallInt gives false,
                // and FillKey then takes the converting way. PutNumber also gives false, before it
                // writes a byte, if the stored type or width differs.
                return std::in_range<std::int16_t>(*number) &&
                       field.PutNumber<std::int16_t>(record, DataType::SmallInt, static_cast<std::int16_t>(*number));
            case FieldType::Word:
                return std::in_range<std::uint16_t>(*number) &&
                       field.PutNumber<std::uint16_t>(record, DataType::Word, static_cast<std::uint16_t>(*number));
            case FieldType::Integer:
                return std::in_range<std::int32_t>(*number) &&
                       field.PutNumber<std::int32_t>(record, DataType::Integer, static_cast<std::int32_t>(*number));
            case FieldType::LargeInt: return field.PutNumber<std::int64_t>(record, DataType::LargeInt, *number);
            default: return false;
        }
    }
    if (const double* number = std::get_if<double>(&value.Raw())) {
        const bool fits = (type == FieldType::Float || type == FieldType::Currency) && std::isfinite(*number);
        return fits && field.PutNumber<double>(record, DataType::Float, *number);
    }
    if (const QString* text = std::get_if<QString>(&value.Raw())) {
        const bool fits = type == FieldType::String && !text->isEmpty() && text->size() <= field.field->Size();
        return fits && WriteText(key.row, *field.field, *text);
    }
    return false;
}

// Values go to the leading fields of the index in order, and there may be fewer than it has: two
// values on an index of three fields give a fieldCount of 2.
void TDOVUDUTable::FillKey(Key& key, const Values& values) {
    if (IndexFieldCount() == 0)
        throw DatasetError("No fields defined for the current index");
    ClearKey(key);
    // A computed field is worked out again on each write into the record, so there each value takes the whole way.
    const bool straight = !Handle()->HasExpressionFields();
    for (const platform::Value& value : values) {
        const KeyField& field = IndexKeyField(key.fieldCount++);
        // The span is widened before the write, so that a write that throws halfway is still
        // cleared next time. Index order need not be record order: fields at 20 to 25 and then 5
        // to 10 give 5 to 25. The first field sets the lower bound itself, since the minimum with
        // the initial zero would always be zero.
        key.writtenFrom = key.writtenTo == 0 ? field.from : std::min(key.writtenFrom, field.from);
        key.writtenTo = std::max(key.writtenTo, field.to);
        if (!straight || !WriteKeyValue(key, field, value))
            WriteValue(*Handle(), field.field->Number(), key.row.record,
                       platform::ConvertTo(field.field->Type(), value));
    }
    // An empty list leaves the key not given, which as the end of a range means open.
    key.given = !values.empty();
}

bool TDOVUDUTable::FindKey(const Values& key) {
    CheckBrowseMode();
    FillKey(OpenKeys().lookup, key);
    return GotoKey();
}

void TDOVUDUTable::FindNearest(const Values& key) {
    CheckBrowseMode();
    FillKey(OpenKeys().lookup, key);
    GotoNearest();
}

// Searches with the lookup key as it stands, whether FindKey filled it or SetKey and EditKey wrote
// it field by field.
bool TDOVUDUTable::GotoKey() {
    return MoveTo([this] {
        CursorPlaced();
        return Handle()->Find(OpenKeys().lookup.ForSearch());
    });
}

void TDOVUDUTable::GotoNearest() {
    CheckBrowseMode();
    CursorMoved();
    CursorPlaced();
    // The answer is dropped, because in a nearest search the place where the cursor stops is the
    // result, match or not.
    Handle()->Find(OpenKeys().lookup.ForSearch(), true);
    Resync();
    AfterScroll();
}

void TDOVUDUTable::GotoCurrent(TDOVUDUTable& other) {
    CheckBrowseMode();
    other.CheckBrowseMode();
    if (!SameTable(*Handle(), *other.Handle()))
        throw DatasetError("Source and destination tables are incompatible");
    MoveTo([&] {
        // The other table may have no current row, as when it is empty, and then there is no place
        // to copy.
        if (!other.SeatCursor())
            Handle()->Raise(DOVUDU_NOCURRREC);
        CursorPlaced();
        Handle()->SetToCursor(*other.Handle());
        return true;
    });
}

// An empty list leaves its end open: a start of 5 with an empty end shows the rows from 5 upwards.
// With both lists empty, the range is lifted.
void TDOVUDUTable::SetRange(const Values& start, const Values& end) {
    CheckBrowseMode();
    FillKey(OpenKeys().rangeStart, start);
    FillKey(OpenKeys().rangeEnd, end);
    ApplyRange();
}

void TDOVUDUTable::SetRangeOnLast(const Values& start, const Values& end) {
    CheckBrowseMode();
    FillKey(OpenKeys().rangeStart, start);
    FillKey(OpenKeys().rangeEnd, end);
    SetCursorRange(true);
    ShowNewRows(platform::Step::Next);
}

// Sets the range on the cursor but shows no rows, so each caller must follow with a move or a
// resync. Callers pass toAnEndNext only when they do not need the current row kept, while
// ApplyMasterRange leaves it false because SetIndex resyncs afterwards.
void TDOVUDUTable::SetCursorRange(bool toAnEndNext) {
    Keys& keys = OpenKeys();
    CursorMoved();
    CursorPlaced();
    if (keys.rangeStart.given || keys.rangeEnd.given) {
        if (toAnEndNext)
            Handle()->SetRangeBeforeMovingToAnEnd(keys.rangeStart.ForRange(), keys.rangeEnd.ForRange());
        else
            Handle()->SetRange(keys.rangeStart.ForRange(), keys.rangeEnd.ForRange());
    } else
        Handle()->ResetRange();
    // The copies are taken only once the cursor has accepted the range. RememberRange reads these,
    // so ends that are written but not yet applied do not pass for the range in effect.
    keys.appliedStart = keys.rangeStart;
    keys.appliedEnd = keys.rangeEnd;
}

void TDOVUDUTable::ApplyRange() {
    CheckBrowseMode();
    SetCursorRange(true);
    First();
}

void TDOVUDUTable::CancelRange() {
    CheckBrowseMode();
    if (!Ranged())
        return;
    // This drops the search key along with the ends. The applied ends go too, so RememberRange
    // then finds no range.
    keys_.reset();
    Reposition([this] { Handle()->ResetRange(); });
}

bool TDOVUDUTable::Ranged() const {
    return Handle() && Handle()->RangeInEffect();
}

// The copy in beforeEdit is taken before the clear, so cancelling a SetKey also brings the old
// values back. The edited pointer leads into *keys_, which therefore must outlive the edit.
void TDOVUDUTable::BeginKey(Key Keys::*which, bool clear) {
    CheckBrowseMode();
    Keys& keys = OpenKeys();
    Key& key = keys.*which;
    BeginKeyEdit(key.row);
    keys.edited = &key;
    keys.beforeEdit = key;
    if (clear)
        ClearKey(key);
    // The edit may write any field of the index.
    key.writtenFrom = 0;
    key.writtenTo = key.row.record.size();
    // Modified starts from given, and KeyEditEnded turns it back into given. So a given start that
    // EditRangeStart opens and nobody changes stays given, while SetRangeStart, which clears
    // first, leaves an open end if nothing is written.
    SetModified(key.given);
}

void TDOVUDUTable::KeyEditEnded(bool posted) {
    Key& key = *std::exchange(keys_->edited, nullptr);
    if (posted)
        key.given = Modified();
    else
        key = keys_->beforeEdit;
}

void TDOVUDUTable::SetKey() {
    BeginKey(&Keys::lookup, true);
}

void TDOVUDUTable::EditKey() {
    BeginKey(&Keys::lookup, false);
}

void TDOVUDUTable::SetRangeStart() {
    BeginKey(&Keys::rangeStart, true);
}

void TDOVUDUTable::SetRangeEnd() {
    BeginKey(&Keys::rangeEnd, true);
}

void TDOVUDUTable::EditRangeStart() {
    BeginKey(&Keys::rangeStart, false);
}

void TDOVUDUTable::EditRangeEnd() {
    BeginKey(&Keys::rangeEnd, false);
}

TDOVUDUTable::Key& TDOVUDUTable::EditedKey() const {
    if (State() != platform::DatasetState::SetKey)
        throw DatasetError("Dataset is not in edit or insert mode");
    return *keys_->edited;
}

int TDOVUDUTable::KeyFieldCount() const {
    return EditedKey().fieldCount;
}

// The count is held within the index: on three fields, 5 becomes 3 and -1 becomes 0.
void TDOVUDUTable::SetKeyFieldCount(int count) {
    EditedKey().fieldCount = std::clamp(count, 0, IndexFieldCount());
}

void TDOVUDUTable::WriteField(platform::Row& row, const platform::Field& field, const platform::Value& value) {
    if (State() == platform::DatasetState::SetKey) {
        // Only the first IndexFieldCount() entries of keyFields belong to the index, so the rest
        // are kept out of the comparison.
        const auto keyFields = std::span(ActiveIndex(*Handle()).keyFields).first(IndexFieldCount());
        if (field.Kind() != platform::FieldKind::Data || !std::ranges::count(keyFields, field.Number()))
            throw DatasetError(QString("Field '%1' is not in the current index").arg(field.DisplayLabel()));
    }
    TDOVUDUDBDataSet::WriteField(row, field, value);
}

void TDOVUDUTable::ApplyMasterRange() {
    if (!MasterKey() || MasterKey()->empty())
        return;
    Keys& keys = OpenKeys();
    FillKey(keys.rangeStart, *MasterKey());
    // Equal ends select the rows whose leading index fields match the master: a master key of 17
    // gives the range 17 to 17.
    keys.rangeEnd = keys.rangeStart;
    SetCursorRange();
}

void TDOVUDUTable::MasterChanged() {
    if (!MasterKey() || MasterKey()->empty())
        return CancelRange();
    ApplyMasterRange();
    First();
}

// Pairs the master fields with the index fields by position, and throws through IndexField if the
// index has fewer.
std::vector<platform::Field*> TDOVUDUTable::DetailFields() {
    std::vector<platform::Field*> fields;
    for (int position = 0; position < MasterFields().size(); ++position)
        fields.push_back(&IndexField(position));
    return fields;
}

// The result puts the index and the range back as they are now.
std::function<void()> TDOVUDUTable::RememberRange() {
    const Keys& keys = OpenKeys();
    // Everything is captured by value, since keys_ may be reset or refilled before the result is
    // called.
    return [this, index = index_, byFields = byFields_, start = keys.appliedStart, end = keys.appliedEnd] {
        // The index must come first: a change of index discards the keys and the range, and the
        // saved records fit only the index they were written for.
        SetIndex(index, byFields);
        if (!start.given && !end.given)
            return CancelRange();
        OpenKeys().rangeStart = start;
        OpenKeys().rangeEnd = end;
        ApplyRange();
    };
}

std::function<void()> TDOVUDUTable::SaveRangeAndFilterData() {
    // SelectIndex is called directly because the SetIndex inside range() returns at once when
    // index_ is unchanged, which would leave the cursor on another index.
    const auto restore = [this, range = RememberRange(), master = MasterSource(), fields = MasterFields()] {
        // The index may have been changed on the copy alone.
        SelectIndex(*Handle(), index_, byFields_);
        range();
        SetMaster(master, fields);
    };
    keys_.reset();
    SetMaster(nullptr);
    return restore;
}

TDOVUDUTable::KeepView::KeepView(TDOVUDUTable& table)
    : place_(table),
      restore_([&table, range = table.RememberRange(), filter = table.Filter(), accept = table.OnFilterRecord(),
                filtered = table.Filtered()] {
          if (!table.Active())
              return;
          // Filtering is off while the parts are put back, so that no row is judged by a mix of
          // old and new settings. It comes on again last.
          if (table.Filtered())
              table.SetFiltered(false);
          table.SetFilter(filter);
          table.SetOnFilterRecord(accept);
          range();
          if (filtered)
              table.SetFiltered(true);
      }),
      table_(table) {}

// Restoring may throw, and without noexcept(false) an exception leaving a destructor would end the
// program.
TDOVUDUTable::KeepView::~KeepView() noexcept(false) {
    // Comparing counts rather than testing for zero also works when the object is made while
    // another exception is already unwinding: 1 against 1 is still a normal exit.
    if (std::uncaught_exceptions() == exceptions_) {
        restore_();
        return;
    }
    // Here an exception is already on its way, and a second one leaving the destructor would
    // terminate the program, so it is logged instead. The pending edit is cancelled before
    // anything is restored.
    try {
        table_.Cancel();
        restore_();
    } catch (const std::exception& error) {
        qWarning() << "While recovering from an error:" << error.what();
    }
}

}  // namespace dovudu
