#pragma once

// A table stream: a header, the descriptions of the fields, then records with their values. docs/file-formats.md
// gives the layout.

#include <vector>

#include "engine/cursor/cursor.h"

namespace dovudu {

// Gathers the stream of one cursor's records.
class TableStreamWriter {
public:
    TableStreamWriter(TDOVUDUCursor& cursor, StreamMode mode);

    void Write(ConstByteSpan record);
    Bytes Take() { return std::move(stream_); }

private:
    void Put(ConstByteSpan bytes) { stream_.insert(stream_.end(), bytes.begin(), bytes.end()); }
    template <typename T>
    void PutNumber(std::type_identity_t<T> value) {
        Put(std::bit_cast<std::array<Byte, sizeof(T)>>(value));
    }

    TDOVUDUCursor& cursor_;
    StreamMode mode_;
    std::vector<const TDOVUDUFieldDefinition*> fields_;
    Bytes stream_;
};

// Reads a stream for one cursor, matching fields by name. Nothing in it is trusted: what is cut off or makes no sense
// raises DOVUDU_LOADSTREAMERROR.
class TableStreamReader {
public:
    // Who a record is, in the streams of cached updates.
    struct Identity {
        std::int32_t number = 0;
        std::int32_t id = 0;
        std::optional<MD5Digest> hash;  // Old streams have none.
        RecordStatus status = RecordStatus::Active;
    };

    // Reads the header.
    TableStreamReader(TDOVUDUCursor& cursor, ConstByteSpan stream, StreamMode mode);

    std::size_t BytesLeft() const { return rest_.size(); }
    // Reads the next record, converting its values to the types of the cursor's fields.
    Identity Next();
    // Puts those values into a record buffer. BLOB values are held as system values.
    void Fill(ByteSpan record) const;

private:
    struct Column {
        ValueType type;  // in the stream
        const TDOVUDUFieldDefinition* field;
        NativeValue value;
    };

    Column ReadColumn();
    Identity ReadIdentity();
    void ReadValue(Column& column, bool convert);

    [[noreturn]] void Fail(std::string_view what, const Column* column = nullptr) const;
    ConstByteSpan Take(std::size_t size, std::string_view what, const Column* column = nullptr);
    template <typename T>
    T TakeNumber(std::string_view what, const Column* column = nullptr) {
        return ReadLE<T>(Take(sizeof(T), what, column).data());
    }

    TDOVUDUCursor& cursor_;
    ConstByteSpan rest_;
    StreamMode mode_;
    std::int64_t version_ = 0;
    std::vector<Column> columns_;
};

}  // namespace dovudu
