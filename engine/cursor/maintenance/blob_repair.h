#pragma once

#include <string>

#include "engine/base/sparse_bitmap.h"
#include "engine/cursor/records/blob_buffer.h"
#include "engine/storage/table/repair_log.h"
#include "engine/storage/table/table_manager.h"

namespace dovudu {

// Checks the BLOB values of one table's records, and in a repair mends them: a chain is cut where it breaks, and a
// value whose first block is not its own is given up. It remembers the blocks it has met, so show it each record once.
class BlobRepair {
public:
    // With `fixSignatures`, a first block of another version of the value passes for this one.
    BlobRepair(TDOVUDUTableManager& table, RepairLog& log, bool fixSignatures)
        : table_(table), log_(log), fixSignatures_(fixSignatures), met_(table.Blobs().BlocksUsed()) {}

    // `description` names the record in the log.
    void RepairField(const TDOVUDUFieldDefinition& field, TDOVUDURecord& record, std::string description);

private:
    // False for a value that is lost.
    bool RepairBlob(const TDOVUDUFieldDefinition& field, BlobReference reference);
    // Answers the bytes of the value that the chain holds.
    std::int32_t RepairChain(Pinned<TDOVUDUBlock> block);
    bool Fault(std::string_view what);

    TDOVUDUTableManager& table_;
    RepairLog& log_;
    bool fixSignatures_;
    SparseBitmap met_;
    std::string record_;
    bool mended_ = false;  // the present value
};

}  // namespace dovudu
