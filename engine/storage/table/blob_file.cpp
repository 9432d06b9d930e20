/*
 * Converts BLOB blocks between memory and their stored form, and gives the buffered file its block
 * size, new blocks and header checks. Values lie in chains of blocks linked by number; freed
 * blocks form another chain, which starts at the file header's nextFree and is used up before the
 * file grows.
 */
#include "engine/storage/table/blob_file.h"

#include <algorithm>
#include <cassert>

#include "engine/storage/format/layout_codec.h"
#include "engine/storage/table/repair_log.h"
#include "engine/storage/table/table_manager.h"

namespace dovudu {
namespace {

// One field list serves reading and writing, so the two cannot disagree. The last field ends at 14
// + 4 = 18, which is kBlockHeaderSize.
void Describe(const auto& codec, auto& header) {
    At<std::int32_t>(codec, 0, header.prevNumber);
    At<std::int32_t>(codec, 4, header.nextNumber);
    At<std::uint16_t>(codec, 8, header.length);
    At<std::int32_t>(codec, 10, header.signature);
    At<std::int32_t>(codec, 14, header.totalLength);
}

}  // namespace

void TDOVUDUBlock::PutBlockData(ConstByteSpan bytes) {
    assert(bytes.size() <= data_.size());
    EditHeader().length = static_cast<int>(bytes.size());
    // The copy's end is where the zeroes begin: with room for 494 bytes, putting 100 clears the
    // other 394.
    std::fill(std::ranges::copy(bytes, data_.begin()).out, data_.end(), 0);
}

void TDOVUDUBlock::Initialize(int) {
    header_ = {};
    std::ranges::fill(data_, 0);
}

void TDOVUDUBlock::Read(ConstByteSpan block, int) {
    // The length is taken as stored, even if too large; GetBlockData limits it to the room.
    Describe(LayoutReader{block.data()}, header_);
    std::ranges::copy(block.subspan(kBlockHeaderSize), data_.begin());
}

void TDOVUDUBlock::Write(ByteSpan block) const {
    Describe(LayoutWriter{block.data()}, header_);
    std::ranges::copy(data_, block.begin() + kBlockHeaderSize);
}

TDOVUDUBlobFile::TDOVUDUBlobFile(TDOVUDUTableManager& table)
    : TDOVUDUBufferedFile(table, header_, DOVUDU_MEMOCORRUPT) {}

TDOVUDUBufferedFile::Layout TDOVUDUBlobFile::CalculateLayout() const {
    // The block size is kept in the data file's header, so a bad one is raised for the table.
    const std::int32_t blockSize = Table().Data().Header().blobBlockSize;
    if (blockSize < kMinBlobBlockSize || blockSize > kMaxBlobBlockSize) {
        Table().Raise(DOVUDU_HEADERCORRUPT);
    }
    return {.headerSize = kFileHeaderSize,
            .blockSize = blockSize,
            .bufferSize = blockSize - kBlockHeaderSize,
            .cacheLimit = EngineManager().settings.blobCache};
}

std::unique_ptr<TDOVUDUBuffer> TDOVUDUBlobFile::CreateBuffer() {
    return std::make_unique<TDOVUDUBlock>(BlockSize());
}

Pinned<TDOVUDUBlock> TDOVUDUBlobFile::GetNextFreeBlock() {
    if (header_.nextFree == 0) {
        return Pinned(static_cast<TDOVUDUBlock*>(&AppendBuffer()));
    }
    Pinned<TDOVUDUBlock> block = GetBlock(header_.nextFree);
    // The link must be read before Initialize clears it. If nextFree is 7 and block 7 links to 3,
    // nextFree becomes 3.
    SetNextFreeNumber(block->Header().nextNumber);
    block->Initialize(0);
    // Initialize doesn't mark the block itself.
    block->MarkDirty();
    return block;
}

void TDOVUDUBlobFile::CheckHeader() {
    // Only a file shorter than its header implies is refused here, not a longer one.
    if (!CheckBlockNumber(header_.nextFree) || GetFileSize() > File().GetSize()) {
        File().Raise(DOVUDU_HEADERCORRUPT);
    }
}

bool TDOVUDUBlobFile::RepairHeader(const TDOVUDULogEvent& onLog, bool verifyOnly) {
    RepairLog log(onLog, verifyOnly);
    if (VersionDamaged() && log.Fault("Invalid BLOB file version in header")) {
        MarkHeaderDirty();
    }
    RepairBlockCount(log, "BLOB blocks not aligned on even block size boundaries",
                     "Physical BLOB block count not correct");
    if (!CheckBlockNumber(header_.nextFree) && log.Fault("Invalid free BLOB block pointer in header")) {
        // Zero empties the free chain, so the next block needed is appended.
        SetNextFreeNumber(0);
    }
    return log.Clean();
}

}  // namespace dovudu
