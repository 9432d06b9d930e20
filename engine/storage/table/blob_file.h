#pragma once

#include <cstdint>

#include "engine/storage/table/buffered_file.h"

namespace dovudu {

inline constexpr int kBlockHeaderSize = 18;

struct TDOVUDUBlockHeader {
    std::int32_t prevNumber = 0;
    std::int32_t nextNumber = 0;
    int length = 0;  // data bytes in use, as stored: it may exceed the room in a damaged file
    // Only in the first block of a value.
    std::int32_t signature = 0;
    std::int32_t totalLength = 0;
};

// One link of the chain that holds a BLOB value.
class TDOVUDUBlock final : public TDOVUDUBuffer {
public:
    explicit TDOVUDUBlock(int blockSize) : data_(blockSize - kBlockHeaderSize) {}

    const TDOVUDUBlockHeader& Header() const { return header_; }
    TDOVUDUBlockHeader& EditHeader() {
        MarkDirty();
        return header_;
    }

    // The bytes in use.
    ConstByteSpan GetBlockData() const { return {data_.data(), std::min<std::size_t>(header_.length, data_.size())}; }
    // Replaces them and zeroes the rest. They fit TDOVUDUBlobFile::BlockDataSize().
    void PutBlockData(ConstByteSpan bytes);

    void Initialize(int) override;
    void Read(ConstByteSpan block, int) override;
    void Write(ByteSpan block) const override;

private:
    TDOVUDUBlockHeader header_;
    Bytes data_;
};

// The values of a table's BLOB fields. A table without such fields has no BLOB file.
class TDOVUDUBlobFile final : public TDOVUDUBufferedFile {
public:
    explicit TDOVUDUBlobFile(TDOVUDUTableManager& table);

    const TDOVUDUBlobHeader& Header() const { return header_; }
    int BlockDataSize() const { return BlockSize() - kBlockHeaderSize; }

    // `blocksWanted` is how many the value still needs. May take the read lock and throw TableChanged; see GetBuffer.
    Pinned<TDOVUDUBlock> GetBlock(std::int32_t number, int blocksWanted = 1) {
        return Pinned(static_cast<TDOVUDUBlock*>(&GetBuffer(number, 0, {blocksWanted, ReadDirection::Forward})));
    }
    // An empty block, from the free chain or the end of the file.
    Pinned<TDOVUDUBlock> GetNextFreeBlock();

    void CheckHeader() override;
    bool RepairHeader(const TDOVUDULogEvent& log, bool verifyOnly) override;

private:
    Layout CalculateLayout() const override;
    bool VersionIsTheTables() const override { return true; }
    std::unique_ptr<TDOVUDUBuffer> CreateBuffer() override;
    HeaderBytes HeaderToWrite() override { return EncodeHeader(header_); }
    void TakeHeader(const HeaderBytes& bytes) override { DecodeHeader(bytes, header_); }

    TDOVUDUBlobHeader header_;
};

}  // namespace dovudu
