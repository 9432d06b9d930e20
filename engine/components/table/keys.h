#pragma once

#include "engine/components/data/cursor_row.h"
#include "engine/components/table.h"

namespace dovudu {

// A value to search for, or one end of a range: a record that holds the leading fields of the index.
struct TDOVUDUTable::Key {
    CursorRow row;
    int fieldCount = 0;
    bool given = false;  // a range's end that is not is open
    // The bytes of the record that may have been written since it was last cleared whole.
    std::size_t writtenFrom = 0;
    std::size_t writtenTo = 0;

    SearchKey ForSearch() const { return {.buffer = row.record, .fieldCount = fieldCount}; }
    SearchKey ForRange() const { return given ? ForSearch() : SearchKey(); }
};

// A field of the index, and the bytes it takes in a record.
struct TDOVUDUTable::KeyField {
    platform::Field* field;
    DataType stored;
    std::size_t from;  // the null flag
    std::size_t to;

    // A number of the field's own type and width is its null flag and its bytes, as the record holds them.
    template <typename Stored>
    bool PutNumber(Bytes& record, DataType type, Stored number) const {
        if (stored != type || to - from != 1 + sizeof(Stored))
            return false;
        record[from] = 1;
        WriteLE<Stored>(&record[from + 1], number);
        return true;
    }
};

struct TDOVUDUTable::Keys {
    Key lookup;
    Key rangeStart;  // as they are being written
    Key rangeEnd;
    Key appliedStart;  // as the cursor has them
    Key appliedEnd;

    Key* edited = nullptr;  // in the SetKey state
    Key beforeEdit;

    // The leading fields of the index that the keys were filled for, looked up as far as a fill has needed them.
    const TDOVUDUCursor* fieldsOf = nullptr;
    int fieldsOfIndex = -1;
    std::vector<KeyField> fields;
};

}  // namespace dovudu
