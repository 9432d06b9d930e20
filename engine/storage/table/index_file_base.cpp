#include "engine/storage/table/index_file_base.h"

#include <cassert>

#include "engine/storage/table/table_manager.h"

namespace dovudu {
namespace {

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
    return {.headerSize = kIndexFileHeaderSize,
            .blockSize = pageSize,
            .bufferSize = pageSize - kPageHeaderSize,
            .cacheLimit = bufferAll ? CacheLimit{INT32_MAX, INT32_MAX} : EngineManager().settings.indexCache};
}

void IndexFileBase::TakeHeader(const HeaderBytes& bytes) {
    TDOVUDUIndexHeader header;
    DecodeHeader(bytes, header);
    if (header.indexCount > kMaxSecondaryIndexes) {
        File().Raise(DOVUDU_HEADERCORRUPT);
    }
    header_ = header;
}

void IndexFileBase::ClearHeader() {
    header_.rootPages = {};
    header_.dataRootPages = {};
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

void SetIndexFileFactory(IndexFileFactory factory) {
    indexFileFactory = factory;
}

std::unique_ptr<IndexFileBase> MakeIndexFile(TDOVUDUTableManager& table) {
    assert(indexFileFactory);
    return indexFileFactory(table);
}

}  // namespace dovudu
