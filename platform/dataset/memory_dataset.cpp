/*
 * Keeps rows in records_, where a row's index is its id and, as raw bytes, its bookmark. shown_
 * lists the ids that pass link and filter, in the order that Before defines, and position_ with
 * inGap_ is a cursor on that list. The Seek functions set the cursor and Fetch steps from it and
 * copies a record out. Reorder rebuilds the list after a change of sort, filter or master, while a
 * single changed row is taken out and put back by binary search.
 */
#include "platform/dataset/memory_dataset.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

struct MemoryRow : Row {
    Values values;
};

Values& ValuesOf(Row& row) {
    return static_cast<MemoryRow&>(row).values;
}

const Values& ValuesOf(const Row& row) {
    return static_cast<const MemoryRow&>(row).values;
}

// A bookmark of another size, the empty one included, gives SIZE_MAX, which fails the range checks
// in Seek and CompareBookmarks.
std::size_t IdOf(const Bookmark& bookmark) {
    std::size_t id = SIZE_MAX;
    if (bookmark.size() == sizeof id)
        std::memcpy(&id, bookmark.data(), sizeof id);
    return id;
}

FieldDefs DefsOf(const std::vector<AnyColumn>& columns) {
    FieldDefs defs;
    for (const AnyColumn& column : columns)
        defs.push_back({column.Name(), column.Type()});
    return defs;
}

// A partial match applies to text: "sla" finds "Slate 300" when case is ignored. Other stored
// kinds, null among them, must be equal.
bool Matches(const Value& stored, const Value& wanted, bool partial, Qt::CaseSensitivity sensitivity) {
    if (partial && stored.Is<QString>())
        return stored.AsString().startsWith(wanted.AsString(), sensitivity);
    return Compare(stored, wanted, sensitivity) == 0;
}

}  // namespace

MemoryDataset::MemoryDataset(const std::vector<AnyColumn>& columns) : MemoryDataset(DefsOf(columns)) {}

MemoryDataset::MemoryDataset(FieldDefs columns) {
    SetColumns(std::move(columns));
}

// Called while virtual calls still reach this class; in the base destructor they no longer would.
MemoryDataset::~MemoryDataset() {
    Shutdown();
}

void MemoryDataset::SetColumns(FieldDefs columns) {
    Close();
    columns_ = std::move(columns);
    // A column's number is its index in a record's values, which reading, writing, sorting and
    // linking rely on.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        columns_[i].number = static_cast<int>(i);
    records_.clear();
    // The old sort holds column indexes, which mean nothing for the new columns.
    order_.clear();
    lastAutoInc_ = 0;
    Open();
}

void MemoryDataset::Load(Dataset& source, const std::vector<AnyColumn>& extra) {
    source.Open();
    FieldDefs columns;
    for (const Field* field : source.Fields()) {
        // As a plain integer, the column keeps the copied numbers, and InsertRow does not number
        // later rows in it.
        const FieldType type = field->Type() == FieldType::AutoInc ? FieldType::Integer : field->Type();
        columns.push_back({field->Name(), type, field->Size()});
    }
    std::ranges::copy(DefsOf(extra), std::back_inserter(columns));
    SetColumns(std::move(columns));

    // This must follow SetColumns, which empties records_. Values go in by the same walk over the
    // source's fields that built the columns, so the indexes agree.
    source.ForEach([&] {
        Values& values = records_.emplace_back().values;
        values.reserve(columns_.size());
        for (const Field* field : source.Fields())
            values.push_back(field->AsValue());
        // The extra columns start as null: with three source fields and two extra ones, the list
        // grows from 3 to 5.
        values.resize(columns_.size());
    });
    Reorder();
    First();
}

// lastAutoInc_ is kept, so after a row numbered 7 the next one still gets 8.
void MemoryDataset::Clear() {
    Cancel();
    records_.clear();
    shown_.clear();
    if (Active())
        First();
}

void MemoryDataset::SortBy(std::vector<SortKey> keys) {
    CheckBrowseMode();
    // The keys are resolved into a local list first, so a key that is refused leaves the present
    // order in force. No keys at all means the order of adding.
    std::vector<Order> order;
    for (const SortKey& key : keys) {
        const Field& field = FieldByName(key.field);
        if (field.Kind() != FieldKind::Data)
            throw DatasetError(QString("Cannot sort by the calculated field '%1'").arg(key.field));
        order.push_back({static_cast<std::size_t>(field.Number()), key.descending});
    }
    order_ = std::move(order);
    Reorder();
    First();
}

void MemoryDataset::LinkTo(Dataset& master, FieldNames masterFields, FieldNames detailFields) {
    // Set before SetMaster, so that Shows and DetailFields find the new names if they are called
    // from there.
    detailFields_ = std::move(detailFields);
    SetMaster(&master, std::move(masterFields));
}

// Gives 0 for equal bookmarks and for those that lead to no record. Deleted rows still compare,
// since their values are kept.
int MemoryDataset::CompareBookmarks(const Bookmark& a, const Bookmark& b) const {
    if (a == b || IdOf(a) >= records_.size() || IdOf(b) >= records_.size())
        return 0;
    return Before(IdOf(a), IdOf(b)) ? -1 : 1;
}

bool MemoryDataset::Before(Id a, Id b) const {
    for (const auto& [column, descending] : order_) {
        // Descending turns the answer round: for 5 and 9, Compare gives -1, true != true is false,
        // and so 5 does not come before 9.
        if (const int order = Compare(records_[a].values[column], records_[b].values[column], Qt::CaseInsensitive))
            return (order < 0) != descending;
    }
    // The id breaks ties, so two different records are never equal in order, and a binary search
    // finds exactly one place for each.
    return a < b;
}

bool MemoryDataset::Shows(Id id) {
    const Record& record = records_[id];
    if (record.deleted)
        return false;
    // Without a master key this loop does not run and the link hides nothing. Values are compared
    // with regard to case, unlike in the sort, and a null links to a null.
    for (qsizetype i = 0; MasterKey() && i < std::min<qsizetype>(detailFields_.size(), std::ssize(*MasterKey())); ++i) {
        if (record.values[FieldByName(detailFields_[i]).Number()] != (*MasterKey())[i])
            return false;
    }
    if (!Filtered() || !OnFilterRecord())
        return true;
    // The filter is given a copy of the values in a row that has no bookmark or number.
    MemoryRow row;
    row.values = record.values;
    return Accepts(row);
}

void MemoryDataset::Reorder() {
    shown_.clear();
    for (Id id = 0; id < records_.size(); ++id) {
        if (Shows(id))
            shown_.push_back(id);
    }
    // Ids were added in rising order, which is already the right one when there are no sort keys.
    if (!order_.empty())
        std::ranges::sort(shown_, [this](Id a, Id b) { return Before(a, b); });
    // Old positions mean nothing in the new list, so the cursor goes before the first row.
    SeekEnd(Step::Prior);
}

// Needs shown_ to be sorted by the values now in records_. If the id is not shown, the cursor
// lands in the gap where it would be: with 0, 2, 5 shown and no sort, id 3 gives position 2, from
// where Next reads 5 and Prior reads 2.
bool MemoryDataset::SeekId(Id id) {
    position_ = std::ranges::lower_bound(shown_, id, [this](Id a, Id b) { return Before(a, b); }) - shown_.begin();
    inGap_ = position_ == shown_.size() || shown_[position_] != id;
    return !inGap_;
}

// The id must not be in shown_ yet, or it would be listed twice. A record that is not to be shown
// leaves the cursor in the gap at its place.
void MemoryDataset::Place(Id id) {
    SeekId(id);
    if (Shows(id)) {
        shown_.insert(shown_.begin() + position_, id);
        inGap_ = false;
    }
}

FieldDefs MemoryDataset::OpenCursor() {
    return columns_;
}

void MemoryDataset::PrepareCursor() {
    ApplyFilter();
}

RowPtr MemoryDataset::NewRow() const {
    auto row = std::make_unique<MemoryRow>();
    // One null for each column, so that any column number is a valid index.
    row->values.resize(columns_.size());
    return row;
}

void MemoryDataset::CopyRow(const Row& from, Row& to) const {
    ValuesOf(to) = ValuesOf(from);
}

Value MemoryDataset::ReadField(const Row& row, const Field& field) const {
    return ValuesOf(row)[field.Number()];
}

void MemoryDataset::WriteField(Row& row, const Field& field, const Value& value) {
    ValuesOf(row)[field.Number()] = value;
}

void MemoryDataset::SeekEnd(Step side) {
    position_ = side == Step::Prior ? 0 : shown_.size();
    inGap_ = true;
}

bool MemoryDataset::Seek(const Bookmark& bookmark) {
    if (IdOf(bookmark) < records_.size())
        return SeekId(IdOf(bookmark));
    // A bookmark without a record leads past the last row, so a step back from there reads the
    // last one.
    SeekEnd(Step::Next);
    return false;
}

void MemoryDataset::SeekRowNumber(int number) {
    // Raised to 1 before the conversion, as a negative number would become a huge index. Of three
    // rows, number 9 gives position 3, the gap at the end.
    position_ = std::min<std::size_t>(std::max(number, 1) - 1, shown_.size());
    inGap_ = position_ == shown_.size();
}

bool MemoryDataset::SeekValues(std::span<Field* const> fields, const Values& values, LocateOptions options) {
    if (fields.empty() || fields.size() != values.size())
        throw DatasetError("No fields specified for locate");
    Values wanted;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i]->Kind() != FieldKind::Data)
            throw DatasetError(QString("Field '%1' not found").arg(fields[i]->Name()));
        // Converted to the field's type first, since Compare orders a text and a number by kind,
        // not by content.
        wanted.push_back(ConvertTo(fields[i]->Type(), values[i]));
    }
    const auto found = std::ranges::find_if(shown_, [&](Id id) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Just the last field may match in part; those before it must be equal.
            if (!Matches(records_[id].values[fields[i]->Number()], wanted[i],
                         options.partialKey && i + 1 == fields.size(),
                         options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive))
                return false;
        }
        return true;
    });
    position_ = found - shown_.begin();
    inGap_ = found == shown_.end();
    return !inGap_;
}

bool MemoryDataset::Fetch(Row& row, Step step) {
    if (step == Step::Next) {
        // From a gap, Next reads the row at position_ itself; from a row, it moves on by one.
        // Prior moves back by one in both cases, and stays in the gap before the first row.
        // Another step reads the row under the cursor.
        position_ += inGap_ ? 0 : 1;
        inGap_ = position_ >= shown_.size();
    } else if (step == Step::Prior) {
        inGap_ = position_ == 0;
        position_ -= inGap_ ? 0 : 1;
    }
    if (inGap_)
        return false;
    const Id id = shown_[position_];
    ValuesOf(row) = records_[id].values;
    row.bookmark.assign(reinterpret_cast<const char*>(&id), sizeof id);
    row.number = static_cast<int>(position_) + 1;
    return true;
}

int MemoryDataset::CountRows() {
    return static_cast<int>(shown_.size());
}

void MemoryDataset::RefreshCursor() {
    Reorder();
}

void MemoryDataset::ApplyFilter() {
    if (Filtered() && !Filter().isEmpty())
        throw DatasetError("An in-memory dataset cannot apply a filter text");
    Reorder();
}

void MemoryDataset::InitRow(Row&, const Row*) {}

void MemoryDataset::UpdateRow(Row& row) {
    const Id id = IdOf(row.bookmark);
    // The old entry goes first, while the record still has the values it was sorted by. With the
    // new values stored, the search would look in the wrong place and leave the old entry behind.
    if (SeekId(id))
        shown_.erase(shown_.begin() + position_);
    records_[id].values = ValuesOf(row);
    Place(id);
}

void MemoryDataset::InsertRow(Row& row) {
    Values& values = records_.emplace_back(Record{ValuesOf(row)}).values;
    for (const FieldDef& column : columns_) {
        if (column.type != FieldType::AutoInc)
            continue;
        if (values[column.number].IsNull())
            values[column.number] = lastAutoInc_ + 1;
        // A number that was given raises the counter: 10 after 4 makes the next one 11.
        lastAutoInc_ = std::max(lastAutoInc_, values[column.number].AsLargeInt());
    }
    Place(records_.size() - 1);
}

void MemoryDataset::DeleteRow(Row& row) {
    const Id id = IdOf(row.bookmark);
    if (SeekId(id))
        shown_.erase(shown_.begin() + position_);
    records_[id].deleted = true;
    // position_ is now at the row that followed, and the gap before it makes Next read that row
    // instead of skipping it.
    inGap_ = true;
}

void MemoryDataset::MasterChanged() {
    Reorder();
    First();
}

std::vector<Field*> MemoryDataset::DetailFields() {
    return FieldsByName(detailFields_);
}

}  // namespace platform
