/*
 * Lends a pooled table's cursor to one Records at a time and carries lists of column values
 * between rows. The constructor marks the table as borrowed and the destructor gives it back. Each
 * move, update or delete ends in Settle, which decides whether the object stands on a row; Data
 * asserts that before anything is edited.
 */
#include "kovra/procs/company/records.h"

#include <cassert>
#include <utility>

#include "kovra/procs/company/table_pool.h"
#include "kovra/schema/document_tables.h"

namespace kovra {

// The second list is applied last, so it wins where both set a column: 5 and then 8 leaves 8.
Changes operator+(Changes first, const Changes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Changes CopyOf(const Dataset& row, std::initializer_list<AnyColumn> columns) {
    Changes changes;
    for (const AnyColumn& column : columns)
        changes.emplace_back(column, row.FieldOf(column));
    return changes;
}

Changes CopyOf(const Dataset& row, const TableSchema& everyColumnOf) {
    Changes changes;
    for (const ColumnLayout* layout : everyColumnOf.Columns())
        changes.emplace_back(*layout->column, row.FieldOf(*layout->column));
    return changes;
}

void Apply(const Changes& changes, Dataset& row) {
    for (const Change& change : changes)
        row.FieldOf(change.column).SetValue(change.value);
}

Records::Records(PooledTable& table) : table_(&table), data_(&table.table) {
    table.borrowed = true;
}

// The source is left without a table, so its destructor does not give the cursor back a second
// time.
Records::Records(Records&& other) noexcept
    : table_(std::exchange(other.table_, nullptr)), data_(other.data_), onRow_(std::exchange(other.onRow_, false)) {}

// After the swap, the cursor held here before is given back when the other object is destroyed.
Records& Records::operator=(Records&& other) noexcept {
    std::swap(table_, other.table_);
    std::swap(data_, other.data_);
    std::swap(onRow_, other.onRow_);
    return *this;
}

Records::~Records() {
    if (!table_)
        return;
    table_->borrowed = false;
    try {
        if (data_->Editing())
            data_->Cancel();
    } catch (const std::exception&) {
        // The pool cancels again before it lends the table, and there the error reaches a caller.
    }
}

Dataset& Records::Data() const {
    assert(onRow_);
    return *data_;
}

bool Records::First() {
    data_->First();
    return Settle(false);
}

bool Records::Last() {
    data_->Last();
    return Settle(false);
}

bool Records::Next() {
    data_->Next();
    return Settle(data_->Eof());
}

bool Records::Prior() {
    data_->Prior();
    return Settle(data_->Bof());
}

void Records::Lock() {
    Data().Edit();
}

void Records::Update(const Changes& changes) {
    // Apply runs while EditRow has the row in editing. Settle follows because the change may leave
    // the cursor's set of rows empty.
    EditRow(Data(), [&] { Apply(changes, *data_); });
    Settle(false);
}

void Records::Delete() {
    Data().Delete();
    Settle(false);
}

void Records::DeleteAll() {
    // Delete moves to the next row, else the last, so rows before the starting one go too, until
    // none is left.
    while (onRow_)
        Delete();
}

bool Records::Settle(bool pastTheEnd) {
    // Running past an end counts as no row even though the dataset still has rows.
    onRow_ = !pastTheEnd && !data_->IsEmpty();
    return onRow_;
}

TranKey TranKeyOf(const Dataset& row) {
    return {row.Get(TranDetail.TranNo), row.Get(TranDetail.TranType)};
}

ShadeKey ShadeKeyOf(const Dataset& row) {
    return {row.Get(TranDetail.StockId), row.Get(TranDetail.Shade)};
}

}  // namespace kovra
