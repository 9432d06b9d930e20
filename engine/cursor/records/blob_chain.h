#pragma once

// A BLOB value as the BLOB file holds it: a chain of blocks that belongs to one field of one record slot for good.
// A shorter value leaves the chain's tail linked, and the next record in that slot takes the chain over.

#include <optional>

#include "engine/cursor/records/blob_buffer.h"
#include "engine/storage/table/table_manager.h"

namespace dovudu {

// The value, decompressed. None when the chain now holds another version than the one that `reference` names.
// May throw TableChanged.
std::optional<Bytes> ReadBlobChain(TDOVUDUTableManager& table, const TDOVUDUFieldDefinition& field,
                                   BlobReference reference);

// Writes a new version of the value, perhaps an empty one, over the chain that begins at `firstBlock` (0 for none).
BlobReference WriteBlobChain(TDOVUDUTableManager& table, const TDOVUDUFieldDefinition& field, std::int32_t firstBlock,
                             ConstByteSpan value);

}  // namespace dovudu
