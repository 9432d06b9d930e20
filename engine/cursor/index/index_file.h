#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/cursor/index/page.h"
#include "engine/storage/format/field_definition.h"
#include "engine/storage/table/index_file_base.h"

namespace dovudu {

class RepairLog;

// The most bytes that the fields of a key may take.
inline constexpr int kMaxKeyFieldsSize = 4106;

// Whether key fields of that total size are allowed: three keys must fit on a page.
constexpr bool ValidKeyFieldsSize(int size, int indexPageSize) {
    return size >= 1 && size <= kMaxKeyFieldsSize && size <= (indexPageSize - kPageHeaderSize) / 3;
}

// What messages call an index.
inline std::string ProperIndexName(const TDOVUDUIndexDefinition& index) {
    return index.indexName.empty() ? "Primary" : index.indexName;
}

// A table's index file: the definitions of its indexes, and the pages of all their trees.
class TDOVUDUIndexFile final : public IndexFileBase {
public:
    explicit TDOVUDUIndexFile(TDOVUDUTableManager& table) : IndexFileBase(table) {}
    // Has table managers make their index files as this class.
    static void Register();

    int IndexCount() const { return Header().indexCount; }
    bool AutoPrimaryIndex() const { return GetIndexDefinition(kPrimaryIndexPos).keyFields[0] == kRecordIdField; }

    // 0 for an index without keys.
    std::int32_t GetRootPageNumber(int indexPos) const { return Header().rootPages[indexPos]; }
    // Whether the table's data file counts rows, each of which has a key in every index but the text index. Not for a
    // file that holds the automatic primary index alone, as one made in place of a lost file does until its indexes
    // are made again.
    bool TableHasRows() const;
    void SetRootPageNumber(int indexPos, std::int32_t number) { EditHeader().rootPages[indexPos] = number; }

    // May take the read lock and throw TableChanged; see GetBuffer.
    Pinned<TDOVUDUPage> GetPage(int indexPos, std::int32_t number) {
        return Pinned(static_cast<TDOVUDUPage*>(&GetBuffer(number, indexPos)));
    }
    // An empty page, from the free chain or the end of the file; and back onto that chain.
    Pinned<TDOVUDUPage> GetNextFreePage(int indexPos, PageType type);
    void SetNextFreePage(TDOVUDUPage& page);

    // The definitions come with their key size and field count. The new index has no keys; the caller has freed the
    // pages of the automatic primary index that a new one replaces.
    void AddPrimaryIndex(const TDOVUDUIndexDefinition& index) override;
    void AddSecondaryIndex(const TDOVUDUIndexDefinition& index) override;
    // Raises what AddPrimaryIndex would.
    void CheckNewPrimaryIndex(const TDOVUDUIndexDefinition& index) const;
    // Replaces a definition unchecked, and forgets the index's pages.
    void SetIndexDefinition(int indexPos, const TDOVUDUIndexDefinition& index);
    // The caller has freed its pages. Later indexes move down; the primary index becomes the automatic one.
    void DeleteIndex(int indexPos);

    void CheckHeader() override;
    bool RepairHeader(const TDOVUDULogEvent& log, bool verifyOnly) override;
    // Whether the last look at the header found the definition at this position at odds with itself (its key size
    // is not what its fields make): a rebuild from the rows cannot trust it.
    bool DefinitionInDoubt(int indexPos) const { return inDoubt_.at(static_cast<std::size_t>(indexPos)); }

    // An index whose keys the writes of this process leave out, until it is built anew from the records; a read
    // through it raises. Only this table manager knows it, so only for a table that no other session uses meanwhile,
    // such as one being made: a process that ends before the index is built leaves it short of keys.
    bool IsDeferred(int indexPos) const {
        return !deferred_.empty() && indexPos < static_cast<int>(deferred_.size()) && deferred_[indexPos];
    }
    bool HasDeferred() const { return !deferred_.empty(); }
    void SetDeferred(int indexPos, bool deferred);
    // Raises for a deferred index.
    void RequireBuilt(int indexPos) const;

private:
    std::unique_ptr<TDOVUDUBuffer> CreateBuffer() override { return std::make_unique<TDOVUDUPage>(*this); }

    void CheckKeyFields(const TDOVUDUIndexDefinition& index, const std::string& name) const;
    bool NameIsTaken(std::string_view name, int exceptPos) const;

    // Each reports the faults of one definition and, in a repair, mends them.
    void RepairName(int indexPos, RepairLog& log);
    void RepairPrimaryIndex(RepairLog& log);
    void RepairTextIndex(RepairLog& log);
    // Answers the size of the sound key fields.
    int RepairKeyFields(int indexPos, RepairLog& log);
    // False for an index that is to be removed.
    bool RepairKeySize(int indexPos, int fieldsSize, RepairLog& log);
    void RepairCountAndRoots(int indexPos, RepairLog& log);

    std::vector<bool> deferred_;  // by position; empty while none is
    std::array<bool, kIndexPositions> inDoubt_{};
};

}  // namespace dovudu
