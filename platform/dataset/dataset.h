#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/event.h"
#include "platform/dataset/column.h"
#include "platform/dataset/data_source.h"
#include "platform/dataset/dataset_error.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_table.h"
#include "platform/dataset/row.h"

namespace platform {

class BlobStream;

enum class DatasetState { Inactive, Browse, Edit, Insert, SetKey };
enum class ErrorAction { Fail, Abort, Retry };
enum class Step { Prior = -1, Current = 0, Next = 1 };
enum class BlobMode { Read, Write, ReadWrite };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // the last field need only begin with its value
};

// The names of a key's fields, given as "TranNo;TranType", as one column, or as {Tran::TranNo, Tran::TranType}.
class FieldNames : public QStringList {
public:
    FieldNames() = default;
    FieldNames(const QString& separated);
    FieldNames(const char* separated) : FieldNames(QString::fromUtf8(separated)) {}
    FieldNames(const AnyColumn& column) { append(column.Name()); }
    FieldNames(std::initializer_list<AnyColumn> columns);
};

// Rows with one current row, typed fields and events. It knows no engine: a derived class supplies the cursor.
//
//  1. The current row is a snapshot with a bookmark. The cursor beneath may stand anywhere, and is seated on the
//     bookmark again before each move or write.
//  2. Whatever leaves the row first calls CheckBrowseMode: controls hand in their values, details are settled, and a
//     modified row is posted, an untouched one cancelled.
//  3. A handler refuses by throwing. A post that throws leaves the row in edit or insert with what was typed.
//  4. Peeking (Lookup, ForEach, Peek) neither moves nor posts the current row, and sends no events.
class Dataset {
public:
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;
    virtual ~Dataset();

    Event<> BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeScroll, AfterScroll, BeforeRefresh, AfterRefresh;
    Event<> BeforeInsert, OnNewRecord, AfterInsert, BeforeEdit, AfterEdit;
    Event<> BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    // The cursor threw. The action starts as Fail, which throws the error on.
    Event<const std::exception&, ErrorAction&> OnEditError, OnPostError, OnDeleteError;
    // Sets those calculated fields that were added without a function; runs when one of them is first read in a row.
    Event<> OnCalcFields;

    // When set, these are handed the write itself, after the before-event and the checks, and must call it once. They
    // let other writes share a transaction with it. Call it last: what fails before it leaves the row as it was.
    using WriteScope = std::function<void(const std::function<void()>& write)>;
    WriteScope AroundPost, AroundDelete;

    // Opening ---------------------------------------------------------------------------------------------------------
    void Open();
    void Close();  // a pending edit is cancelled
    void SetActive(bool active) { active ? Open() : Close(); }
    bool Active() const { return state_ != DatasetState::Inactive; }
    DatasetState State() const { return state_; }
    bool Editing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }
    bool Inserting() const { return state_ == DatasetState::Insert; }

    // Fields ----------------------------------------------------------------------------------------------------------
    // While the dataset is closed these make the field if it is new; while it is open a missing field throws.
    Field& FieldByName(const QString& name) const;
    Field& FieldOf(const AnyColumn& column) const {
        Field* field = fields_.Find(column.Key());
        return field && field->Bound() ? *field : Declare(column.Name(), column.Type());
    }
    template <typename T>
    TypedField<T> operator[](const Column<T>& column) const {
        return TypedField<T>(FieldOf(column));
    }
    Field* FindField(const QString& name) const;
    std::vector<Field*> FieldsByName(const FieldNames& names) const;
    // Of an open dataset: the stored columns in their order, then the calculated and lookup fields.
    const std::vector<Field*>& Fields() const { return openFields_; }

    template <typename T>
    T Get(const Column<T>& column) const {
        return (*this)[column].Get();
    }
    template <typename T, StorableAs<T> From>
    void Set(const Column<T>& column, From&& value) {
        (*this)[column].Set(std::forward<From>(value));
    }
    bool IsNull(const AnyColumn& column) const { return FieldOf(column).IsNull(); }

    // A field worked out from the row, which `compute` reads through this dataset. Without it, OnCalcFields sets it.
    Field& AddCalculated(const AnyColumn& column, std::function<Value()> compute = {});
    // A field that shows `result` of the row of `source` whose `sourceKeys` equal this row's `keys`; null when there is
    // none. `source` is opened when first needed and must outlive this dataset.
    Field& AddLookup(const AnyColumn& column, FieldNames keys, Dataset& source, FieldNames sourceKeys,
                     FieldNames result);
    // Forgets the calculated and lookup values, after something outside the row that they depend on has changed.
    void Recalculate();

    // A stream over a BLOB field of the current row. What is written is in the field when the stream is gone.
    std::unique_ptr<BlobStream> CreateBlobStream(Field& field, BlobMode mode);

    // Moving ----------------------------------------------------------------------------------------------------------
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);  // gives the distance moved; at an end the last row stays current
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const { return !hasRow_ && !Inserting(); }
    int RecordCount();
    int RecNo() const;  // from 1; 0 without a row
    void SetRecNo(int number);
    // Whether RecNo runs from 1 to RecordCount without gaps.
    virtual bool IsSequenced() const { return true; }
    void Refresh();
    // Changes whenever the rows or their order may have; stepping and searching leave it alone.
    unsigned Revision() const { return revision_; }

    // Of the row that the fields read; empty when there is none, or it is new.
    const Bookmark& GetBookmark() const;
    bool GotoBookmark(const Bookmark& bookmark);  // false, and no move, when the row is gone or hidden
    bool BookmarkValid(const Bookmark& bookmark);
    // Negative, zero or positive by the dataset's order.
    virtual int CompareBookmarks(const Bookmark& a, const Bookmark& b) const = 0;

    // Moves to the first row with these values; false, and no move, when there is none.
    bool Locate(const FieldNames& fields, const Values& values, LocateOptions options = {});

    // Makes each row current in turn: for (auto& line : lines.Rows()) total += line.Get(Amount);
    class RowRange;
    RowRange Rows();

    // Filtering -------------------------------------------------------------------------------------------------------
    // A change while Filtered, or of Filtered, moves to the first row. The text is in the derived class's language.
    using RecordFilter = std::function<bool()>;  // reads the candidate through the fields
    const QString& Filter() const { return filter_; }
    void SetFilter(const QString& text);
    const RecordFilter& OnFilterRecord() const { return recordFilter_; }
    void SetOnFilterRecord(RecordFilter accept);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);

    // Peeking ---------------------------------------------------------------------------------------------------------
    // `result` of the first row with these values; null when there is none.
    Value Lookup(const FieldNames& fields, const Values& values, const FieldNames& result);
    // Calls `visit` for each stored row, which the fields read meanwhile. It must not move or change this dataset.
    void ForEach(const std::function<void()>& visit);
    // The same from the row after `after` (empty: from the first), until `visit` gives false.
    void ForEachWhile(const std::function<bool()>& visit, const Bookmark& after = {});
    // Snapshots, for a RowView; they must not outlive the open dataset. Null when there is no such row.
    RowPtr Peek(const Bookmark& bookmark);
    RowPtr PeekAt(const FieldNames& fields, const Values& values, LocateOptions options = {});
    // Up to `count` rows after or before `from`, nearest first. An empty `from` starts outside the rows.
    std::vector<RowPtr> Peek(const Bookmark& from, Step direction, int count);

    // While it lives, the fields read `row` in place of the current row.
    class RowView;

    // Editing ---------------------------------------------------------------------------------------------------------
    virtual bool CanModify() const { return true; }
    void Edit();  // on an empty dataset, an insert
    void Insert() { BeginInsert(false); }
    void Append() { BeginInsert(true); }
    void AppendRecord(const Values& values);  // in field order; null leaves the default; a failure cancels the row
    void Post();
    // Always ends the edit or insert: where the row cannot be read again, the dataset browses it as it was before.
    void Cancel();
    void Delete();
    // Where a row being inserted is shown: before the row of this bookmark, or at the end when it is empty.
    const Bookmark& InsertPlace() const;
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    void UpdateRecord();  // has the controls hand in their values
    void CheckBrowseMode();

    // Controls and details --------------------------------------------------------------------------------------------
    // Whether typing into a control starts an edit.
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool autoEdit);
    // They nest, and freeze the detail links too. See ControlsDisabled.
    void DisableControls() { ++disabled_; }
    void EnableControls();
    bool ControlsAreDisabled() const { return disabled_ > 0; }
    // For the window's own code; as DataSource's events of the same names.
    Event<> OnStateChange;
    Event<Field*> OnDataChange;

    // Shows only the rows that belong to the master's current row, and gives new rows the master's key. Null unlinks.
    void SetMaster(Dataset* master, FieldNames masterFields = {});
    Dataset* MasterSource() const { return master_.Get(); }
    const FieldNames& MasterFields() const { return masterFields_; }

protected:
    Dataset();
    // What First does, or the same on the last row: a new range, filter or master key ends here.
    void ShowNewRows(Step from);

    // The cursor. It stands on a row, in the gap that a row has left, before the first row or after the last, and shows
    // only rows within the range and filter. No call of this group sends events.
    virtual FieldDefs OpenCursor() = 0;
    virtual void PrepareCursor() {}     // the fields are bound: apply filter and master; the first row is read next
    virtual void CloseCursor() = 0;     // also after a failed open; every Row of the dataset is gone by then
    virtual RowPtr NewRow() const = 0;  // all null
    // Makes `row` as NewRow would; a dataset may do so in place, to spare the memory of a new one for each insert.
    virtual void RenewRow(RowPtr& row) const { row = NewRow(); }
    virtual void CopyRow(const Row& from, Row& to) const = 0;  // the stored values
    virtual Value ReadField(const Row& row, const Field& field) const = 0;
    // A stored field read straight as a whole number, a fraction or a text, for the calls that ask for that type, so
    // that no Value is made for it. Each answers only where it gives what ReadField and Value's conversion to that type
    // would; false (a null, another stored type, a BLOB value written to the row) sends the read through ReadField.
    // The value comes back through a reference: an optional, returned, is stored in parts and read back whole, which
    // stalls.
    virtual bool ReadInteger(const Row& /*row*/, const Field& /*field*/, qint64& /*number*/) const { return false; }
    virtual bool ReadFloat(const Row& /*row*/, const Field& /*field*/, double& /*number*/) const { return false; }
    virtual bool ReadText(const Row& /*row*/, const Field& /*field*/, QString& /*text*/) const { return false; }
    virtual void WriteField(Row& row, const Field& field, const Value& value) = 0;  // already of the field's kind
    // The counterparts of ReadInteger, ReadFloat and ReadText, for a value that needs no conversion to the field's
    // type: a whole number in its range, a finite fraction, a text that is not empty and not longer than the field.
    // Each stores what WriteField would for that value; false (a type or text it does not take so) sends the write
    // through WriteField. The change events are sent by the caller either way.
    virtual bool WriteInteger(Row& /*row*/, const Field& /*field*/, qint64 /*number*/) { return false; }
    virtual bool WriteFloat(Row& /*row*/, const Field& /*field*/, double /*number*/) { return false; }
    virtual bool WriteText(Row& /*row*/, const Field& /*field*/, const QString& /*text*/) { return false; }
    virtual void SeekEnd(Step side) = 0;              // Prior: before the first row; Next: after the last
    virtual bool Seek(const Bookmark& bookmark) = 0;  // false: the cursor is in the gap where that row was
    virtual void SeekRowNumber(int number) = 0;
    virtual bool SeekValues(std::span<Field* const> fields, const Values& values, LocateOptions options) = 0;
    // Steps and reads values, bookmark and number. False at an end, and for Current in a gap or on a hidden row.
    virtual bool Fetch(Row& row, Step step) = 0;
    // The place of `row`, for datasets that leave Row::number 0 because it costs too much to give with every row.
    virtual int RowNumber(const Row& /*row*/) { return 0; }
    virtual int CountRows() = 0;
    virtual void RefreshCursor() {}
    virtual void ApplyFilter() = 0;  // Filtered, Filter or OnFilterRecord has changed
    // The cursor has been seated for these. After a write it stands on the row written, or in its gap.
    virtual void InitRow(Row& row, const Row* current) = 0;  // the defaults of a new row
    virtual void LockRow(Row& row) = 0;                      // and read it again
    virtual void UpdateRow(Row& row) = 0;
    virtual void InsertRow(Row& row) = 0;
    virtual void CancelRow(Row& /*row*/) {}  // the state still says whether it is an edit or an insert
    virtual void DeleteRow(Row& row) = 0;
    // The master's key has changed, or the link has: restrict the cursor to MasterKey() and go to the first row.
    virtual void MasterChanged() = 0;
    // The fields of a new row that take the master's key, in its order.
    virtual std::vector<Field*> DetailFields() { return {}; }
    // Post or Cancel was called in the SetKey state, which has just ended.
    virtual void KeyEditEnded(bool /*posted*/) {}

    // For derived classes ---------------------------------------------------------------------------------------------
    // A derived destructor calls this: it closes without events, and without throwing.
    void Shutdown() noexcept;
    void CheckActive() const;
    void CheckInactive() const;
    // Puts the cursor on the current row; false when that is gone.
    bool SeatCursor();
    void CursorMoved() { seatedOn_ = nullptr; }
    // Makes the cursor's row current (in a gap: the next, else the last) and tells the controls.
    void Resync();
    // A search: leaves the row, before-scroll, `seek`; if that finds a row it becomes current, then after-scroll.
    bool MoveTo(const std::function<bool()>& seek);
    // Enters the SetKey state, in which the fields read and write `key` without events.
    void BeginKeyEdit(Row& key);
    // The row that the fields read now; null when there is none.
    Row* ViewedRow() const { return view_ ? view_ : activeRow_; }
    Row* OldRow() const { return old_.get(); }
    // For a write that went past Field::SetValue: marks the row modified, and tells OnChange and the controls.
    void FieldChanged(Field& field);
    // Asks OnFilterRecord about `row`.
    bool Accepts(Row& row);
    // The master's values of MasterFields; nothing without an open master.
    const std::optional<Values>& MasterKey() const { return masterKey_; }
    void NotifyDataChange(Field* field = nullptr);

private:
    friend class DataSource;
    friend class Field;

    Field& Declare(const QString& name, FieldType type) const;
    Field& AddDerived(const AnyColumn& column, FieldKind kind, std::function<Value()> compute);
    void BindFields(const FieldDefs& defs);
    Value Read(const Field& field);
    Value ReadOld(const Field& field);
    Value ReadDerived(Row& row, const Field& field);
    void Write(Field& field, const Value& value);
    // As Write, without a Value where the field can take the number or text as it is.
    bool WritesStraight(const Field& field) const;
    void SetInteger(Field& field, qint64 number);
    void SetFloat(Field& field, double number);
    void SetString(Field& field, const QString& text);

    void Release();
    void SetHasRow(bool hasRow);
    void ReturnToBrowse();
    // Ends an edit or insert whose row cannot be read again, on the row as it was before.
    void LeaveUnread();
    bool StepCurrent(Step step);
    void ReadCurrent();
    void GoToEnd(Step side);
    void SeekFrom(const Bookmark& from, Step direction);
    template <typename T>
    void ChangeFilter(T& setting, T value, bool applies);

    void BeginInsert(bool atEnd);
    void CheckCanModify() const;
    void CheckRequiredFields();
    void WritePendingRow();
    void FillNewRow();
    void EndKeyEdit(bool posted);

    void Broadcast(const std::function<void(DataSource&)>& send);
    void NotifyStateChange();
    void FocusControl(Field& field);
    std::optional<Values> ReadMasterKey() const;
    void FollowMaster();

    DatasetState state_ = DatasetState::Inactive;
    mutable FieldTable fields_;
    std::vector<Field*> openFields_;
    std::size_t derivedCount_ = 0;

    RowPtr current_;                 // the stored row that is current; an edit changes it in place
    RowPtr spare_;                   // a fetch goes here first, so that a miss leaves the current row whole
    RowPtr inserted_;                // the new row of an insert
    RowPtr old_;                     // the current row before the edit or delete
    Row* activeRow_ = nullptr;       // one of those, or a key
    Row* view_ = nullptr;            // of the innermost RowView
    const Row* seatedOn_ = nullptr;  // the row that the cursor is known to stand on
    unsigned revision_ = 0;
    bool hasRow_ = false;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    bool appending_ = false;
    bool posting_ = false;

    QString filter_;
    RecordFilter recordFilter_;
    bool filtered_ = false;

    std::vector<DataSource*> sources_;
    int disabled_ = 0;
    bool stateHeldBack_ = false;
    bool dataHeldBack_ = false;
    bool autoEdit_ = true;

    DataSource master_;
    FieldNames masterFields_;
    std::optional<Values> masterKey_;
};

class Dataset::RowView {
public:
    // A null `row` stands for the current row.
    RowView(Dataset& dataset, Row* row) : dataset_(dataset), outer_(std::exchange(dataset.view_, row)) {}
    ~RowView() { dataset_.view_ = outer_; }
    RowView(const RowView&) = delete;
    RowView& operator=(const RowView&) = delete;

private:
    Dataset& dataset_;
    Row* outer_;
};

class Dataset::RowRange {
public:
    explicit RowRange(Dataset& dataset) : dataset_(&dataset) {}

    RowRange begin() const {
        dataset_->First();
        return *this;
    }
    std::default_sentinel_t end() const { return {}; }
    Dataset& operator*() const { return *dataset_; }
    void operator++() { dataset_->Next(); }
    bool operator==(std::default_sentinel_t) const { return dataset_->Eof(); }

private:
    Dataset* dataset_;
};

inline Dataset::RowRange Dataset::Rows() {
    return RowRange(*this);
}

}  // namespace platform
