// BLOB values, writing and maintenance.

#include "engine/remote/client/remote_cursor.h"

namespace dovudu {
namespace {

BlockValues Copied(std::span<const BlockFieldValue> values) {
    BlockValues copy;
    for (const BlockFieldValue& value : values)
        copy.push_back(value.hasValue ? std::optional(Bytes(value.data.begin(), value.data.end())) : std::nullopt);
    return copy;
}

void Replace(std::span<BlockRow> rows, BlockRows answered) {
    Unpacker::Require(answered.size() == rows.size());
    std::ranges::move(answered, rows.begin());
}

}  // namespace

Bytes RemoteCursor::ReadBlob(const TDOVUDUFieldDefinition& field, ConstByteSpan record) {
    if (GetBlobReference(field, record.data()).block == 0)
        return {};
    return Connection().Call(REQUEST_OPENBLOB, Id(), field.offset, {record.begin(), record.end()});
}

ReadResult RemoteCursor::CloneCurrentRecord(ByteSpan record) {
    const ReadResult result = GetCurrentRecord(record);
    for (const TDOVUDUFieldDefinition& field : PhysicalFields()) {
        if (!field.IsBlob() && field.subType != SubType::AutoInc)
            continue;
        const Bytes value = field.IsBlob() ? ReadBlob(field, record) : Bytes();
        std::ranges::fill(record.subspan(field.offset, field.dataSize + 1), 0);
        if (!value.empty())
            PutBlobValue(field, record, value);
    }
    return result;
}

// The handles of open values mean nothing to the server: the record gets its stored references back.
RecordWrite RemoteCursor::WithChangedBlobs(ConstByteSpan record) const {
    RecordWrite write{{record.begin(), record.end()}};
    for (const TDOVUDUFieldDefinition& field : PhysicalFields()) {
        const TDOVUDUBlobBuffer* open = field.IsBlob() ? FindBlobBuffer(field, record) : nullptr;
        if (!open)
            continue;
        PutBlobReference(field, write.record.data(), open->stored);
        if (open->isDirty)
            write.blobs.emplace_back(field.fieldNum, open->value);
    }
    return write;
}

void RemoteCursor::AppendRecord(ByteSpan record, AppendOptions options) {
    Deliver(Call(REQUEST_APPENDRECORD, WithChangedBlobs(record), options.refreshFilter), record);
    FreeAllBlobs(true);
}

void RemoteCursor::ModifyRecord(ByteSpan record, ModifyOptions options) {
    Deliver(Call(REQUEST_MODIFYRECORD, WithChangedBlobs(record), options.unlock, options.refreshFilter), record);
    FreeAllBlobs(true);
}

void RemoteCursor::DeleteRecord(ByteSpan record, bool refreshFilter) {
    Call(REQUEST_DELETERECORD, WithChangedBlobs(record).record, refreshFilter);
}

void RemoteCursor::RefreshRecordBlock(std::span<BlockRow> rows) {
    Replace(rows, Call(REQUEST_REFRESHRECORDBLOCK, {rows.begin(), rows.end()}));
}

int RemoteCursor::AddRecordBlock(std::span<const BlockFieldValue> values, BlockRow& row) {
    int count = 0;
    std::tie(count, row) = Call(REQUEST_ADDRECORDBLOCK, row, Copied(values));
    return count;
}

int RemoteCursor::UpdateRecordBlock(std::span<const BlockFieldValue> values, BlockRow& row) {
    int count = 0;
    std::tie(count, row) = Call(REQUEST_UPDATERECORDBLOCK, row, Copied(values));
    return count;
}

int RemoteCursor::DeleteRecordBlock(std::span<BlockRow> rows) {
    auto [count, answered] = Call(REQUEST_DELETERECORDBLOCK, {rows.begin(), rows.end()});
    Replace(rows, std::move(answered));
    return count;
}

void RemoteCursor::CreateTable(TableStructure structure, const CreateOptions& options) {
    Call(REQUEST_CREATETABLE, Table(), structure, options.text, options.overwriteExisting);
    if (options.leaveOpen)
        OpenCursor();
}

void RemoteCursor::AlterTable(TableStructure structure, const TextIndexChanges& text, bool suppressBackups) {
    Call(REQUEST_ALTERTABLE, Table(), structure, text, suppressBackups);
}

void RemoteCursor::RenameTable(std::string_view newTableName) {
    Call(REQUEST_RENAMETABLE, Table(), std::string(newTableName));
    SetTableName(newTableName);
}

int RemoteCursor::OptimizeTable(std::string_view indexName, bool suppressBackups) {
    return Call(REQUEST_OPTIMIZETABLE, Table(), std::string(indexName), suppressBackups);
}

void RemoteCursor::AddPrimaryIndex(TDOVUDUIndexDefinition index, bool suppressKeyViolation) {
    ChangeIndexes(REQUEST_ADDPRIMARYINDEX, index, suppressKeyViolation);
}

void RemoteCursor::AddSecondaryIndex(TDOVUDUIndexDefinition index, bool suppressKeyViolation) {
    ChangeIndexes(REQUEST_ADDSECONDARYINDEX, index, suppressKeyViolation);
}

void RemoteCursor::CopyTable(std::string_view databaseName, std::string_view tableName, CopyOptions options) {
    Call(REQUEST_COPYTABLE, std::string(databaseName), std::string(tableName), options);
}

void RemoteCursor::LoadFromStream(ConstByteSpan stream, StreamMode mode) {
    Call(REQUEST_LOADFROMSTREAM, {stream.begin(), stream.end()}, mode);
}

}  // namespace dovudu
