// Editing, posting and deleting.

#include "engine/base/scope_exit.h"
#include "engine/components/data/callbacks.h"
#include "engine/components/data/cursor_dataset.h"
#include "engine/components/data/cursor_row.h"

namespace dovudu {

bool TDOVUDUDataSet::CanModify() const {
    return handle_ && !handle_->Mode().readOnly;
}

void TDOVUDUDataSet::WriteField(platform::Row& row, const platform::Field& field, const platform::Value& value) {
    CursorRow& target = AsCursorRow(row);
    if (platform::IsBlob(field.Type()))
        target.blobs[field.Number()] = value.IsNull() ? "" : EncodeValue(ToNativeType(field.Type()), 0, value);
    else
        WriteValue(*handle_, field.Number(), target.record, value);

    if (!handle_->HasExpressionFields() || !Editing())
        return;
    for (platform::Field* other : Fields()) {
        if (other->Kind() == platform::FieldKind::Data && handle_->GetFieldDefinition(other->Number()).expressionField)
            NotifyDataChange(other);
    }
}

void TDOVUDUDataSet::InitRow(platform::Row& row, const platform::Row* current) {
    handle_->InitRecord(AsCursorRow(row).record);
    if (!copyOnAppend_ || !current)
        return;
    for (const platform::Field* field : Fields()) {
        if (field->Kind() == platform::FieldKind::Data && field->Type() != platform::FieldType::AutoInc)
            WriteField(row, *field, ReadField(*current, *field));
    }
}

// The cursor stands on a neighbour then, which must not be taken for the row.
void TDOVUDUDataSet::CheckNotInGap() const {
    if (gap_)
        handle_->Raise(DOVUDU_KEYORRECDELETED);
}

void TDOVUDUDataSet::LockRow(platform::Row& row) {
    CheckNotInGap();
    Bytes record = AsCursorRow(row).record;
    if (handle_->GetCurrentRecord(record, true) != ReadResult::Ok)
        handle_->Raise(DOVUDU_KEYORRECDELETED);
    AsCursorRow(row).record = std::move(record);
}

// The engine works on a copy, so that a failure leaves the row as it was typed.
void TDOVUDUDataSet::Write(const CursorRow& row, const std::function<void(ByteSpan)>& write) {
    Bytes record = row.record;
    UndoingOnFailure(
        [&] {
            for (const auto& [field, value] : row.blobs)
                handle_->PutBlobValue(handle_->GetFieldDefinition(field), record, AsBytes(value));
            TranslatingAbort([&] { write(record); });
        },
        [this] { handle_->FreeAllBlobs(true); });
    gap_.reset();
    cacheModified_ = CachingUpdates();
}

void TDOVUDUDataSet::UpdateRow(platform::Row& row) {
    CheckNotInGap();
    Write(AsCursorRow(row), [this](ByteSpan record) { handle_->ModifyRecord(record); });
}

void TDOVUDUDataSet::InsertRow(platform::Row& row) {
    Write(AsCursorRow(row), [this](ByteSpan record) { handle_->AppendRecord(record); });
}

void TDOVUDUDataSet::DeleteRow(platform::Row& row) {
    CheckNotInGap();
    Write(AsCursorRow(row), [this](ByteSpan record) { handle_->DeleteRecord(record); });
}

void TDOVUDUDataSet::CancelRow(platform::Row&) {
    if (!Inserting())
        handle_->CancelRecord();
}

void TDOVUDUDataSet::FlushBuffers() {
    CheckActive();
    if (handle_->Mode().exclusive && !handle_->InTransaction())
        handle_->FlushBuffers();
    handle_->FlushOSBuffers();
}

}  // namespace dovudu
