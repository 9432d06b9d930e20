// Filters, finding and locating.

#include "engine/base/scope_exit.h"
#include "engine/components/data/callbacks.h"
#include "engine/components/data/cursor_dataset.h"
#include "engine/components/data/cursor_row.h"
#include "engine/components/engine.h"
#include "platform/core/ansi.h"

namespace dovudu {

using platform::DatasetError;
using platform::Step;

void TDOVUDUDataSet::ApplyFilter() {
    SetFilters(Filtered());
}

// A text that does not parse leaves the filters as they were.
void TDOVUDUDataSet::SetFilters(bool active) {
    // The new filters are added while filters_ still holds the old ones, so an expression that
    // AddFilter refuses throws before anything has been dropped.
    std::vector<int> added;
    if (active && !Filter().trimmed().isEmpty()) {
        added.push_back(handle_->AddFilter({.expression = platform::ToAnsi(Filter()),
                                            .calculateCosts = true,
                                            .caseInsensitive = filterOptions_.caseInsensitive,
                                            .noPartialMatch = filterOptions_.noPartialCompare}));
    }
    // The event handler joins the text filter and does not replace it: with both set, filters_
    // ends up with two entries, the text first.
    if (active && OnFilterRecord()) {
        added.push_back(handle_->AddFilter(
            {.handler = [this](TDOVUDUCursor&, ByteSpan record, int) { return DoRecordFilter(record); },
             .useExisting = true,
             .calculateCosts = true}));
    }
    // This has to come before the assignment, because DropFilters works from the old numbers in
    // filters_; overwritten first, they could no longer be dropped.
    DropFilters();
    filters_ = std::move(added);
    filterExecutionTime_ = 0;
    for (const int filter : filters_) {
        handle_->ActivateFilter(filter);
        filterExecutionTime_ += handle_->FilterExecutionTime();
    }
}

void TDOVUDUDataSet::DropFilters() {
    CursorMoved();
    for (; !filters_.empty(); filters_.pop_back())
        handle_->DropFilter(filters_.back());
}

// Called by the cursor for a record under test. The bytes are copied into a row of their own,
// brought to the full record size, so the event handler never works on the cursor's buffer.
bool TDOVUDUDataSet::DoRecordFilter(ByteSpan record) {
    CursorRow row;
    row.record.assign(record.begin(), record.end());
    row.record.resize(handle_->RecordSize());
    try {
        return Accepts(row);
    } catch (const std::exception& error) {
        // An error in the handler is reported and the record kept, so the exception does not break
        // off the cursor's work halfway.
        Engine().HandleException(error);
        return true;
    }
}

void TDOVUDUDataSet::SetFilterOptions(TFilterOptions options) {
    // The options are read only when SetFilters adds the text, so the same text is set once more.
    filterOptions_ = options;
    SetFilter(Filter());
}

int TDOVUDUDataSet::FilterRecordCount() {
    CheckActive();
    return handle_->RecordCount();
}

TDOVUDUOptimizeLevel TDOVUDUDataSet::FilterOptimizeLevel() const {
    CheckActive();
    return handle_->FilterOptimizeLevel();
}

bool TDOVUDUDataSet::FindRecord(bool restart, Step direction) {
    return MoveTo([&] {
        const platform::RowPtr row = NewRow();
        const bool forThisSearch = !Filtered();
        // If the search throws, the filters lent to it go too. Should DropFilters have run
        // already, filters_ is empty and its loop does nothing.
        const ScopeFailure unfilter([&] {
            if (forThisSearch)
                DropFilters();
        });
        if (forThisSearch)
            SetFilters(true);
        // A restart goes to the end opposite the search, so that a search forward can fetch the
        // very first row.
        if (restart)
            SeekEnd(direction == Step::Next ? Step::Prior : Step::Next);
        else
            SeatCursor();
        const bool found = Fetch(*row, direction);
        // The borrowed filters go before the seek, so the row is found again by its bookmark among
        // the unfiltered rows.
        if (forThisSearch)
            DropFilters();
        return found && Seek(row->bookmark);
    });
}

bool TDOVUDUDataSet::SeekValues(std::span<platform::Field* const> fields, const platform::Values& values,
                                platform::LocateOptions options) {
    if (fields.empty() || values.empty())
        throw DatasetError("No fields specified for locate");
    if (fields.size() > kMaxKeyFields)
        throw DatasetError("Too many fields for locate");

    Bytes record(handle_->RecordSize());
    std::vector<int> numbers;
    LocateOptions how{.caseInsensitive = options.caseInsensitive};
    const Bound keepBlanks(handle_->Mode().suppressFieldTrimming, options.partialKey);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const platform::Field& field = *fields[i];
        if (platform::IsBlob(field.Type()))
            throw DatasetError(QString("Blob field '%1' not allowed in locate or lookup").arg(field.Name()));
        const auto* stored = handle_->GetPhysicalFieldDefinitionForFieldName(platform::ToAnsi(field.Name()));
        if (field.Kind() != platform::FieldKind::Data || !stored)
            throw DatasetError(QString("Field '%1' not found").arg(field.Name()));
        numbers.push_back(stored->fieldNum);
        // Values may be fewer than fields: with three fields and two values the third is still
        // searched, with the blank content of the new buffer. Surplus values are ignored.
        if (i < values.size())
            WriteValue(*handle_, field.Number(), record, platform::ConvertTo(field.Type(), values[i]));
    }
    // Only the last field may match in part. Its length is read back from the record, after
    // conversion, so "Smi" gives 3 and a null gives 0.
    if (options.partialKey && platform::IsText(fields.back()->Type())) {
        const auto text = handle_->GetField(fields.back()->Number(), record);
        how.lastPartialLength = text ? static_cast<int>(text->size()) : 0;
    }
    // Cleared only after the checks above, so a refused call leaves the gap as it was.
    gap_.reset();
    return handle_->Locate(numbers, record, how);
}

}  // namespace dovudu
