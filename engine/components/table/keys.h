#pragma once

#include "engine/components/data/cursor_row.h"
#include "engine/components/table.h"

namespace dovudu {

// A value to search for, or one end of a range: a record that holds the leading fields of the index.
struct TDOVUDUTable::Key {
    CursorRow row;
    int fieldCount = 0;
    bool given = false;  // a range's end that is not is open

    SearchKey ForSearch() const { return {.buffer = row.record, .fieldCount = fieldCount}; }
    SearchKey ForRange() const { return given ? ForSearch() : SearchKey(); }
};

struct TDOVUDUTable::Keys {
    Key lookup;
    Key rangeStart;  // as they are being written
    Key rangeEnd;
    Key appliedStart;  // as the cursor has them
    Key appliedEnd;

    Key* edited = nullptr;  // in the SetKey state
    Key beforeEdit;
};

}  // namespace dovudu
