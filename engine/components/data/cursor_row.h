#pragma once

#include <map>
#include <string>

#include "engine/components/data/native_values.h"
#include "engine/cursor/cursor.h"
#include "platform/dataset/row.h"

namespace dovudu {

// A row of an engine dataset.
struct CursorRow : platform::Row {
    Bytes record;
    // BLOB values written since the row was read, by field. They reach the cursor only for the length of a write, so a
    // failed post loses nothing and a cancelled one has nothing to free.
    std::map<int, std::string> blobs;
};

inline CursorRow& AsCursorRow(platform::Row& row) {
    return static_cast<CursorRow&>(row);
}

inline const CursorRow& AsCursorRow(const platform::Row& row) {
    return static_cast<const CursorRow&>(row);
}

// The name, type and size under which a dataset shows a field of the engine.
platform::FieldDef DescribeField(const TDOVUDUFieldDefinition& field, int number);

// One field of a record buffer. A BLOB value that is written stays with the cursor until its next write.
platform::Value ReadValue(TDOVUDUCursor& cursor, int field, ConstByteSpan record,
                          FieldScope scope = FieldScope::Cursor);
void WriteValue(TDOVUDUCursor& cursor, int field, ByteSpan record, const platform::Value& value,
                FieldScope scope = FieldScope::Cursor);

}  // namespace dovudu
