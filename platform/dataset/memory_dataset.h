#pragma once

#include <vector>

#include "platform/dataset/dataset.h"

namespace platform {

// A dataset that holds its rows itself: the work rows of a report, the lines of a pick list. It is open from the start,
// and keeps its rows while closed. It filters through OnFilterRecord; it has no filter language.
//
//     MemoryDataset rows{{Description, Amount}};
//     rows.AppendRecord({"Slate 300", 12.5});
//     rows.SortBy({Description});
class MemoryDataset : public Dataset {
public:
    struct SortKey {
        SortKey(const AnyColumn& column, bool descending = false) : field(column.Name()), descending(descending) {}
        SortKey(QString field, bool descending = false) : field(std::move(field)), descending(descending) {}

        QString field;
        bool descending;
    };

    MemoryDataset() = default;  // closed, until it has columns
    MemoryDataset(std::initializer_list<AnyColumn> columns) : MemoryDataset(std::vector<AnyColumn>(columns)) {}
    explicit MemoryDataset(const std::vector<AnyColumn>& columns);
    explicit MemoryDataset(FieldDefs columns);
    ~MemoryDataset() override;

    // Drops all rows and opens with these columns.
    void SetColumns(FieldDefs columns);
    // Takes the fields of `source` (calculated ones too), followed by `extra`, and a copy of its rows.
    void Load(Dataset& source, const std::vector<AnyColumn>& extra = {});
    void Clear();

    // Orders the rows, later ones too: text without regard to case, equal rows as they were added. Goes to the first.
    void SortBy(std::vector<SortKey> keys);
    // Makes this the detail of `master`: the rows whose `detailFields` equal its `masterFields`.
    void LinkTo(Dataset& master, FieldNames masterFields, FieldNames detailFields);

    int CompareBookmarks(const Bookmark& a, const Bookmark& b) const override;

private:
    using Id = std::size_t;  // of a record, in records_

    FieldDefs OpenCursor() override;
    void PrepareCursor() override;
    void CloseCursor() override {}
    RowPtr NewRow() const override;
    void CopyRow(const Row& from, Row& to) const override;
    Value ReadField(const Row& row, const Field& field) const override;
    void WriteField(Row& row, const Field& field, const Value& value) override;
    void SeekEnd(Step side) override;
    bool Seek(const Bookmark& bookmark) override;
    void SeekRowNumber(int number) override;
    bool SeekValues(std::span<Field* const> fields, const Values& values, LocateOptions options) override;
    bool Fetch(Row& row, Step step) override;
    int CountRows() override;
    void RefreshCursor() override;
    void ApplyFilter() override;
    void InitRow(Row& row, const Row* current) override;
    void LockRow(Row&) override {}
    void UpdateRow(Row& row) override;
    void InsertRow(Row& row) override;
    void DeleteRow(Row& row) override;
    void MasterChanged() override;
    std::vector<Field*> DetailFields() override;

    bool Before(Id a, Id b) const;
    bool Shows(Id id);
    bool SeekId(Id id);
    void Place(Id id);
    void Reorder();

    struct Record {
        Values values;
        bool deleted = false;  // it stays, so that its bookmark still has a place in the order
    };
    struct Order {
        std::size_t column;
        bool descending;
    };

    FieldDefs columns_;
    std::vector<Record> records_;
    std::vector<Order> order_;
    FieldNames detailFields_;
    std::vector<Id> shown_;     // the records that pass filter and link, in order
    std::size_t position_ = 0;  // the cursor is on shown_[position_], or in the gap before it
    bool inGap_ = true;
    qint64 lastAutoInc_ = 0;
};

}  // namespace platform
