// Editing, posting and deleting.

#include <array>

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

// The three below store the bytes that WriteValue would encode for the value, where the field's stored type is the
// one given. A table with computed fields takes the way through WriteField, which tells their controls.
bool TDOVUDUDataSet::WriteStored(platform::Row& row, const platform::Field& field, DataType type, ConstByteSpan bytes) {
    if (handle_->HasExpressionFields() || handle_->GetFieldDefinition(field.Number()).dataType != type)
        return false;
    handle_->PutField(field.Number(), AsCursorRow(row).record, bytes);
    return true;
}

bool TDOVUDUDataSet::WriteInteger(platform::Row& row, const platform::Field& field, qint64 number) {
    std::array<Byte, sizeof number> bytes{};
    switch (field.Type()) {
        case platform::FieldType::SmallInt:
            WriteLE<std::int16_t>(bytes.data(), static_cast<std::int16_t>(number));
            return WriteStored(row, field, DataType::SmallInt, ConstByteSpan(bytes).first(2));
        case platform::FieldType::Word:
            WriteLE<std::uint16_t>(bytes.data(), static_cast<std::uint16_t>(number));
            return WriteStored(row, field, DataType::Word, ConstByteSpan(bytes).first(2));
        case platform::FieldType::Integer:
            WriteLE<std::int32_t>(bytes.data(), static_cast<std::int32_t>(number));
            return WriteStored(row, field, DataType::Integer, ConstByteSpan(bytes).first(4));
        case platform::FieldType::LargeInt:
            WriteLE<std::int64_t>(bytes.data(), number);
            return WriteStored(row, field, DataType::LargeInt, bytes);
        default: return false;
    }
}

bool TDOVUDUDataSet::WriteFloat(platform::Row& row, const platform::Field& field, double number) {
    std::array<Byte, sizeof number> bytes{};
    WriteLE<double>(bytes.data(), number);
    return WriteStored(row, field, DataType::Float, bytes);
}

// Only a text whose characters are all below 128, as nearly all are, is its own bytes; the rest go through the
// conversion, which refuses what has no byte.
bool TDOVUDUDataSet::WriteText(platform::Row& row, const platform::Field& field, const QString& text) {
    std::array<Byte, 256> bytes{};
    if (text.size() > std::ssize(bytes))
        return false;
    char16_t high = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text[i].unicode();
        high |= code;
        bytes[i] = static_cast<Byte>(code);
    }
    return high < 0x80 && WriteStored(row, field, DataType::String, ConstByteSpan(bytes).first(text.size()));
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
