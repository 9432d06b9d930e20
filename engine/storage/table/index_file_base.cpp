#include "engine/storage/table/index_file_base.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <span>

#include "engine/storage/table/table_manager.h"

namespace dovudu {
namespace {

// The branch pages that an index file keeps, beside its cache, in bytes four times the cache's setting: every search
// passes them, and they are a hundredth or so of the leaves, so that this holds all of them up to a few million keys.
constexpr int kKeptFactor = 4;

IndexFileFactory indexFileFactory = nullptr;

bool IsInUse(int indexPos, const TDOVUDUIndexHeader& header) {
    return indexPos <= header.indexCount || indexPos == kTextIndexPos;
}

}  // namespace

IndexFileBase::IndexFileBase(TDOVUDUTableManager& table) : TDOVUDUBufferedFile(table, header_, DOVUDU_INDEXCORRUPT) {}

TDOVUDUBufferedFile::Layout IndexFileBase::CalculateLayout() const {
    const std::int32_t pageSize = Table().Data().Header().indexPageSize;
    // Sorting and grouping go all over the index of a query's result, which nobody else can change.
    const bool bufferAll = Table().ResultSet() && Table().Exclusive();
    const CacheLimit limit = EngineManager().settings.indexCache;
    const CacheLimit kept{static_cast<int>(std::min<std::int64_t>(std::int64_t{limit.size} * kKeptFactor, INT32_MAX)),
                          limit.count};
    return {.headerSize = IndexPagesStart(header_.versionNum),
            .blockSize = pageSize,
            .bufferSize = pageSize - kPageHeaderSize,
            .cacheLimit = bufferAll ? CacheLimit{INT32_MAX, INT32_MAX} : limit,
            .keptLimit = bufferAll ? CacheLimit{INT32_MAX, INT32_MAX} : kept};
}

void IndexFileBase::TakeHeader(const HeaderBytes& bytes) {
    TDOVUDUIndexHeader header;
    DecodeHeader(bytes, header);
    if (header.indexCount > kMaxSecondaryIndexes) {
        File().Raise(DOVUDU_HEADERCORRUPT);
    }
    header_ = header;
}

// The count of secondary indexes went with the header. Those that the file holds are the definitions that follow the
// primary index's up to the first blank one, since deleting an index moves the later ones down and blanks the last.
void IndexFileBase::MakeHeader() {
    header_ = {};
    header_.versionNum = NewVersion();
    header_.fileSignature = EngineManager().SignatureDigest();
    const Bytes area = ReadDefinitionArea(kIndexPositions * kIndexDefinitionSize);
    const auto blank = [&](int pos) {
        const auto slot =
            std::span(area).subspan(static_cast<std::size_t>(pos) * kIndexDefinitionSize, kIndexDefinitionSize);
        return std::ranges::all_of(slot, [](Byte byte) { return byte == 0; });
    };
    while (header_.indexCount < kMaxSecondaryIndexes && !blank(header_.indexCount + 1)) {
        ++header_.indexCount;
    }
}

// The emptied file takes the new layout, whose definitions reach as far as page 1.
void IndexFileBase::ClearHeader() {
    header_.rootPages = {};
    header_.dataRootPages = {};
    MarkDefinitionsDirty();
}

void IndexFileBase::ReadDefinitions() {
    const Bytes area = ReadDefinitionArea(kIndexPositions * kIndexDefinitionSize);
    for (int pos = 0; pos < kIndexPositions; ++pos) {
        definitions_[pos] =
            IsInUse(pos, header_) ? DecodeIndexDefinition(&area[pos * kIndexDefinitionSize]) : TDOVUDUIndexDefinition{};
    }
}

Bytes IndexFileBase::DefinitionsToWrite() const {
    Bytes area(kIndexPositions * kIndexDefinitionSize);
    for (int pos = 0; pos < kIndexPositions; ++pos) {
        if (IsInUse(pos, header_)) {
            EncodeIndexDefinition(definitions_[pos], &area[pos * kIndexDefinitionSize]);
        }
    }
    return area;
}

void IndexFileBase::CopyInNewLayout(TDOVUDUEngineFile& to) {
    assert(!HasChanges());
    TDOVUDUIndexHeader header = header_;
    header.versionNum = NewVersion();
    HeaderBytes bytes = EncodeHeader(header);
    Bytes area = DefinitionsToWrite();
    // Each page is enciphered apart, from zeros, so that the pages move as they are.
    if (TDOVUDUPassword* const password = Table().Password()) {
        password->Encrypt(bytes);
        password->Encrypt(area);
    }
    area.resize(IndexPagesStart(header.versionNum) - kFileHeaderSize);
    to.WriteAt(0, bytes);
    to.WriteAt(kFileHeaderSize, area);
    constexpr std::int64_t kPiece = 1024 * 1024;
    const std::int64_t from = IndexPagesStart(header_.versionNum);
    const std::int64_t size = std::int64_t{BlocksUsed()} * BlockSize();
    Bytes piece(static_cast<std::size_t>(std::min(size, kPiece)));
    for (std::int64_t done = 0; done < size; done += kPiece) {
        const ByteSpan part = ByteSpan(piece).first(static_cast<std::size_t>(std::min(size - done, kPiece)));
        File().ReadAt(from + done, part);
        to.WriteAt(IndexPagesStart(header.versionNum) + done, part);
    }
}

void SetIndexFileFactory(IndexFileFactory factory) {
    indexFileFactory = factory;
}

std::unique_ptr<IndexFileBase> MakeIndexFile(TDOVUDUTableManager& table) {
    assert(indexFileFactory);
    return indexFileFactory(table);
}

}  // namespace dovudu
