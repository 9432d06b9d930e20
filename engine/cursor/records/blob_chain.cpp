#include "engine/cursor/records/blob_chain.h"

#include <algorithm>

#include "engine/base/sparse_bitmap.h"

namespace dovudu {
namespace {

// Follows a chain, and refuses one that leads in a circle.
class ChainWalk {
public:
    explicit ChainWalk(TDOVUDUBlobFile& file) : file_(file), met_(file.BlocksUsed()) {}

    Pinned<TDOVUDUBlock> Visit(std::int32_t number, std::size_t bytesWanted) {
        if (met_.BitSet(number)) {
            file_.CorruptError();
        }
        met_.SetBit(number);
        const std::size_t blocks = (bytesWanted + file_.BlockDataSize() - 1) / file_.BlockDataSize();
        return file_.GetBlock(number, std::max(static_cast<int>(blocks), 1));
    }

private:
    TDOVUDUBlobFile& file_;
    SparseBitmap met_;
};

}  // namespace

std::optional<Bytes> ReadBlobChain(TDOVUDUTableManager& table, const TDOVUDUFieldDefinition& field,
                                   BlobReference reference) {
    Bytes value;
    if (reference.block == 0) {
        return value;
    }
    if (!table.Blobs().CheckBlockNumber(reference.block)) {
        return std::nullopt;
    }
    ChainWalk walk(table.Blobs());
    Pinned<TDOVUDUBlock> block = walk.Visit(reference.block, 1);
    if (block->Header().signature != reference.signature) {
        return std::nullopt;
    }
    for (auto missing = static_cast<std::uint32_t>(block->Header().totalLength); missing > 0;) {
        const ConstByteSpan data = block->GetBlockData();
        const auto taken = std::min<std::uint32_t>(missing, data.size());
        value.insert(value.end(), data.begin(), data.begin() + taken);
        missing -= taken;
        if (missing > 0) {
            if (block->Header().nextNumber == 0) {
                table.Raise(DOVUDU_ENDOFBLOB);
            }
            block = walk.Visit(block->Header().nextNumber, missing);
        }
    }
    if (field.compression == 0 || value.empty()) {
        return value;
    }
    try {
        return EngineManager().Decompress(value);
    } catch (const EDOVUDUEngineError& error) {
        // Said of the table's BLOB file and the field, rather than of data nobody can place.
        if (error.ErrorCode() != DOVUDU_UNCOMPRESS) {
            throw;
        }
        table.Raise(DOVUDU_UNCOMPRESS, {.fieldName = field.fieldName, .file = EngineFile::Blob});
    }
}

BlobReference WriteBlobChain(TDOVUDUTableManager& table, const TDOVUDUFieldDefinition& field, std::int32_t firstBlock,
                             ConstByteSpan value) {
    if (firstBlock == 0 && value.empty()) {
        return {};
    }
    Bytes compressed;
    if (field.compression != 0 && !value.empty()) {
        value = compressed = EngineManager().Compress(value, field.compression);
    }
    TDOVUDUBlobFile& file = table.Blobs();
    ChainWalk walk(file);
    const auto take = [&](std::int32_t number) {
        return number == 0 ? file.GetNextFreeBlock() : walk.Visit(number, value.size());
    };

    Pinned<TDOVUDUBlock> block = take(firstBlock);
    const BlobReference reference{block->Number(), table.Data().GetNextBlobSignature()};
    block->EditHeader().signature = reference.signature;
    block->EditHeader().totalLength = static_cast<std::int32_t>(value.size());
    while (!value.empty()) {
        const std::size_t size = std::min<std::size_t>(value.size(), file.BlockDataSize());
        block->PutBlockData(value.first(size));
        value = value.subspan(size);
        if (!value.empty()) {
            Pinned<TDOVUDUBlock> next = take(block->Header().nextNumber);
            block->EditHeader().nextNumber = next->Number();
            TDOVUDUBlockHeader& header = next->EditHeader();
            header.prevNumber = block->Number();
            header.signature = header.totalLength = 0;
            block = std::move(next);
        }
    }
    return reference;
}

}  // namespace dovudu
