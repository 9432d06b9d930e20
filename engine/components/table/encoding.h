#pragma once

#include "engine/components/table/definitions.h"
#include "engine/cursor/cursor.h"

// Between the definitions that programs state and those of the engine.
namespace dovudu {

TDOVUDUFieldDefs DecodeFields(const TDOVUDUCursor& cursor);
// The primary index comes first.
TDOVUDUIndexDefs DecodeIndexes(const TDOVUDUCursor& cursor);
TableOptions DecodeOptions(TDOVUDUCursor& cursor);

// The key's fields are named by their `fieldNo`.
TDOVUDUIndexDefinition EncodeIndex(const TDOVUDUIndexDef& index, TDOVUDUFieldDefs& fields);
TextIndexChanges EncodeTextParams(const TableOptions& options);
// Moves the primary index to the front of `indexes`.
TableStructure EncodeStructure(const TableOptions& options, TDOVUDUFieldDefs& fields, TDOVUDUIndexDefs& indexes);

}  // namespace dovudu
