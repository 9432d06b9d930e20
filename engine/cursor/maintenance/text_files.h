#pragma once

// A cursor's records as delimited text: one line for each record, strings in double quotes. Lines are written with
// CR LF and read with or without the CR.

#include "engine/cursor/cursor.h"

namespace dovudu {

// Appends a record for each line that holds data, and answers how many. Those before a failure stay.
int ImportTextFile(TDOVUDUCursor& cursor, const TextFileOptions& options);

// Writes the visible records in the cursor's order, and answers how many.
int ExportTextFile(TDOVUDUCursor& cursor, const TextFileOptions& options);

}  // namespace dovudu
