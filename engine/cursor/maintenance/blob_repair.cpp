/*
 * Checks the BLOB values of records one field at a time and, in a repair, mends what it finds.
 * RepairField judges the reference in the record, RepairBlob the first block and the total length,
 * and RepairChain walks the blocks and counts the bytes they hold. Faults go to the log, whose
 * answer decides whether a correction is made, so the same path serves a mere verification. The
 * blocks met are remembered from one value to the next, which is how a block claimed twice is
 * noticed.
 */
#include "engine/cursor/maintenance/blob_repair.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/cursor/records/blob_chain.h"
#include "engine/cursor/records/field_access.h"

namespace dovudu {
namespace {

// Only a failure to uncompress is an answer here. Other errors, such as a failed read, pass on to
// the caller and are not taken for a damaged value.
bool Decompresses(TDOVUDUTableManager& table, const TDOVUDUFieldDefinition& field, BlobReference reference) {
    try {
        return ReadBlobChain(table, field, reference).has_value();
    } catch (const EDOVUDUEngineError& error) {
        if (error.ErrorCode() != DOVUDU_UNCOMPRESS) {
            throw;
        }
        return false;
    }
}

}  // namespace

void BlobRepair::RepairField(const TDOVUDUFieldDefinition& field, TDOVUDURecord& record, std::string description) {
    record_ = std::move(description);
    mended_ = false;
    const BlobReference reference = GetBlobReference(field, record.Data());
    bool kept = true;
    // Block 0 is right only for a field without a value; any other number must lie in the BLOB
    // file.
    if (reference.block == 0 ? HasValue(field, record.Data()) : !table_.Blobs().CheckBlockNumber(reference.block)) {
        kept = !Fault("Invalid BLOB offset into BLOB file");
    } else if (reference.block != 0) {
        kept = RepairBlob(field, reference);
    }
    if (!kept) {
        // The field's first byte and its reference are cleared together, so that they agree that
        // there is no value.
        record.Edit()[field.offset] = 0;
        PutBlobReference(field, record.Edit(), {});
    }
}

bool BlobRepair::RepairBlob(const TDOVUDUFieldDefinition& field, BlobReference reference) {
    const Pinned<TDOVUDUBlock> first = table_.Blobs().GetBlock(reference.block);
    const TDOVUDUBlockHeader& header = first->Header();
    // The setting forgives a foreign signature, but not a block that an earlier value has already
    // claimed.
    if (met_.BitSet(reference.block) || (header.signature != reference.signature && !fixSignatures_)) {
        return !Fault("Invalid BLOB offset in BLOB file");
    }
    if (!log_.VerifyOnly() && (header.signature != reference.signature || header.prevNumber != 0)) {
        first->EditHeader().signature = reference.signature;
        first->EditHeader().prevNumber = 0;
    }
    const std::int32_t length = RepairChain(first);
    // If the header says 1000 bytes and the chain ends after 600, the total becomes 600.
    if (length != header.totalLength && Fault("BLOB size mismatch in BLOB file")) {
        first->EditHeader().totalLength = length;
    }
    if (field.compression == 0 || Decompresses(table_, field, reference)) {
        return true;
    }
    // A part of a compressed value is no value, and reading it would fail for ever.
    if (mended_) {
        return false;
    }
    // A whole chain that does not uncompress: the value is damaged, or the field's compression in the header. No
    // repair can tell which, and the value is kept for whoever can.
    log_.Fault(fmt::format("Error uncompressing data of BLOB field {} for {}", field.fieldName, record_),
               ", error cannot be fixed");
    return true;
}

// The blocks beyond the value's end are checked too: the next value written here will use them.
std::int32_t BlobRepair::RepairChain(Pinned<TDOVUDUBlock> block) {
    TDOVUDUBlobFile& file = table_.Blobs();
    const std::int32_t total = block->Header().totalLength;
    for (std::int32_t counted = 0;;) {
        // Marked before the next pointer is looked at, so a block that points to itself is caught
        // as well.
        met_.SetBit(block->Number());
        if (counted < total) {
            // With 500 data bytes to a block, a value of 1200 expects 500, 500 and 200.
            const int expected = std::min(file.BlockDataSize(), total - counted);
            if (block->Header().length != expected && Fault("Invalid block size in BLOB file")) {
                block->EditHeader().length = expected;
            }
            // A length left uncorrected may be too large; the limit keeps the count from passing
            // the total.
            counted += std::min(block->Header().length, expected);
        }
        const std::int32_t next = block->Header().nextNumber;
        if (next == 0) {
            return counted;
        }
        if (!file.CheckBlockNumber(next) || met_.BitSet(next)) {
            if (Fault(met_.BitSet(next) ? "Recursive intra-block pointer in BLOB file"
                                        : "Invalid intra-block pointer in BLOB file")) {
                block->EditHeader().nextNumber = 0;
            }
            // The walk ends here even when nothing is mended, since following the pointer could go
            // round for ever.
            return counted;
        }
        const std::int32_t previous = block->Number();
        block = file.GetBlock(next, counted < total ? (total - counted) / file.BlockDataSize() + 1 : 1);
        if (!log_.VerifyOnly() && block->Header().prevNumber != previous) {
            block->EditHeader().prevNumber = previous;
        }
    }
}

bool BlobRepair::Fault(std::string_view what) {
    return mended_ = log_.Fault(fmt::format("{} for {}", what, record_));
}

}  // namespace dovudu
