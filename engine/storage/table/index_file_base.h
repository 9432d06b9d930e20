#pragma once

#include <memory>

#include "engine/storage/format/field_definition.h"
#include "engine/storage/format/index_definition.h"
#include "engine/storage/table/buffered_file.h"

namespace dovudu {

inline constexpr int kPageHeaderSize = 13;
// The header and the definitions, 25,088 bytes.
inline constexpr int kIndexFileHeaderSize = kFileHeaderSize + kIndexPositions * kIndexDefinitionSize;
// A page that begins on a bound of the system's 4 KB pages is written as few of them as it takes; the pages of an
// index file of kAlignedIndexVersion begin at the first bound after the definitions, 28,672 bytes in.
inline constexpr int kSystemPageSize = 4096;
inline constexpr int kAlignedIndexPagesStart =
    (kIndexFileHeaderSize + kSystemPageSize - 1) / kSystemPageSize * kSystemPageSize;

// Where page 1 of an index file of the version begins.
constexpr int IndexPagesStart(int versionNum) {
    return versionNum == kAlignedIndexVersion ? kAlignedIndexPagesStart : kIndexFileHeaderSize;
}

// What the table manager knows of an index file: its header and definitions, and that it caches pages.
// The cursor layer derives the index file from it and adds the pages (CreateBuffer) and the rules for definitions
// (the two Add functions, CheckHeader, RepairHeader).
class IndexFileBase : public TDOVUDUBufferedFile {
public:
    const TDOVUDUIndexHeader& Header() const { return header_; }
    const TDOVUDUIndexDefinition& GetIndexDefinition(int indexPos) const { return definitions_[indexPos]; }

    // The same, for a change that is to be written.
    TDOVUDUIndexHeader& EditHeader() {
        MarkHeaderDirty();
        return header_;
    }
    TDOVUDUIndexDefinition& EditIndexDefinition(int indexPos) {
        MarkDefinitionsDirty();
        return definitions_[indexPos];
    }

    virtual void AddPrimaryIndex(const TDOVUDUIndexDefinition& index) = 0;
    virtual void AddSecondaryIndex(const TDOVUDUIndexDefinition& index) = 0;

    // Makes `to`, which is empty, a copy of this file in the layout of a new one: the same header, definitions and
    // pages, with the same numbers. This file has no unwritten changes.
    void CopyInNewLayout(TDOVUDUEngineFile& to);

protected:
    explicit IndexFileBase(TDOVUDUTableManager& table);

private:
    Layout CalculateLayout() const final;
    int NewVersion() const final { return kAlignedIndexVersion; }
    bool OpensVersion(int versionNum) const final {
        return versionNum == kCurrentVersion || versionNum == kAlignedIndexVersion;
    }
    HeaderBytes HeaderToWrite() final { return EncodeHeader(header_); }
    void TakeHeader(const HeaderBytes& bytes) final;
    void MakeHeader() final;
    void ClearHeader() final;
    void ReadDefinitions() final;
    Bytes DefinitionsToWrite() const final;

    TDOVUDUIndexHeader header_;
    IndexDefinitions definitions_;
};

// Table managers make their index files with this. The cursor layer sets it before any table is opened.
using IndexFileFactory = std::unique_ptr<IndexFileBase> (*)(TDOVUDUTableManager& table);
void SetIndexFileFactory(IndexFileFactory factory);
std::unique_ptr<IndexFileBase> MakeIndexFile(TDOVUDUTableManager& table);

}  // namespace dovudu
