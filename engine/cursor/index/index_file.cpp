/*
 * Keeps the bookkeeping of a table's index file: which indexes exist, where each tree has its root
 * and which pages are free. Adding an index runs the checks first and ends in SetIndexDefinition,
 * which stores root page 0, so the index starts without keys. Secondary indexes fill positions 1
 * to the header's count without gaps, and DeleteIndex keeps them so. Free pages form one chain,
 * linked through their right page numbers and shared by the indexes.
 */
#include "engine/cursor/index/index_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "engine/base/text/strings.h"
#include "engine/cursor/index/key_layout.h"
#include "engine/storage/table/table_manager.h"

namespace dovudu {

bool TDOVUDUIndexFile::TableHasRows() const {
    // A file made in place of a lost one (the automatic primary index alone) has no keys until its indexes are made
    // again from the rows, by whichever session first has the table alone.
    return Table().Data().Header().recordCount > 0 && !Table().MissingIndex() &&
           !(AutoPrimaryIndex() && IndexCount() == 0);
}

void TDOVUDUIndexFile::Register() {
    static std::once_flag once;
    std::call_once(once, [] {
        SetIndexFileFactory([](TDOVUDUTableManager& table) -> std::unique_ptr<IndexFileBase> {
            return std::make_unique<TDOVUDUIndexFile>(table);
        });
    });
}

Pinned<TDOVUDUPage> TDOVUDUIndexFile::GetNextFreePage(int indexPos, PageType type) {
    Pinned<TDOVUDUPage> page;
    if (Header().nextFree == 0) {
        page = Pinned(static_cast<TDOVUDUPage*>(&AppendBuffer(indexPos)));
    } else {
        page = GetPage(indexPos, Header().nextFree);
        // A free page holds no keys, and the last one in the chain has right number 0. A page that
        // breaks this may be in use, and handing it out would destroy its keys.
        if (page->NumberOfKeys() != 0 || !CheckBlockNumber(page->RightNumber())) {
            CorruptError();
        }
        SetNextFreeNumber(page->RightNumber());
    }
    page->Reset(indexPos, type);
    return page;
}

// Puts the page at the front of the chain. If the chain starts at 4, page 7 gets right number 4
// and the header gets 7; GetNextFreePage later takes 7 and restores 4. Link first, then change the
// header, or the rest of the chain is lost.
void TDOVUDUIndexFile::SetNextFreePage(TDOVUDUPage& page) {
    page.Reset(kPrimaryIndexPos, page.Type());
    page.SetRightNumber(Header().nextFree);
    SetNextFreeNumber(page.Number());
}

void TDOVUDUIndexFile::CheckNewPrimaryIndex(const TDOVUDUIndexDefinition& index) const {
    // A key size of 0 means that no primary index is defined yet. The automatic one may be
    // replaced, another may not.
    if (GetIndexDefinition(kPrimaryIndexPos).keySize != 0 && !AutoPrimaryIndex()) {
        Table().Raise(DOVUDU_PRIMARYKEYREDEFINE);
    }
    CheckKeyFields(index, "Primary");
}

void TDOVUDUIndexFile::AddPrimaryIndex(const TDOVUDUIndexDefinition& index) {
    CheckNewPrimaryIndex(index);
    TDOVUDUIndexDefinition primary = index;
    primary.indexName.clear();
    primary.keyUnique = true;
    SetIndexDefinition(kPrimaryIndexPos, primary);
}

void TDOVUDUIndexFile::AddSecondaryIndex(const TDOVUDUIndexDefinition& index) {
    // Cut before the checks, so that two long names differing only past the limit count as
    // duplicates, as they would once stored.
    const std::string name = index.indexName.substr(0, kMaxNameLength);
    if (IndexCount() == kMaxSecondaryIndexes) {
        Table().Raise(DOVUDU_INDEXLIMIT, {.indexName = name});
    }
    if (name.empty()) {
        Table().Raise(DOVUDU_INDEXNAMEREQUIRED);
    }
    if (!IsAlpha(name.front())) {
        Table().Raise(DOVUDU_INVALIDINDEXNAME, {.indexName = name});
    }
    if (NameIsTaken(name, kPrimaryIndexPos)) {
        Table().Raise(DOVUDU_INDEXEXISTS, {.indexName = name});
    }
    CheckKeyFields(index, name);
    // The count rises only after the checks, so a refused index leaves the header as it was. With
    // two secondary indexes, the new one gets position 3.
    SetIndexDefinition(++EditHeader().indexCount, index);
}

void TDOVUDUIndexFile::SetIndexDefinition(int indexPos, const TDOVUDUIndexDefinition& index) {
    TDOVUDUIndexDefinition& stored = EditIndexDefinition(indexPos);
    stored = index;
    stored.indexName = stored.indexName.substr(0, kMaxNameLength);
    SetRootPageNumber(indexPos, 0);
}

void TDOVUDUIndexFile::SetDeferred(int indexPos, bool deferred) {
    if (deferred_.size() <= static_cast<std::size_t>(indexPos)) {
        deferred_.resize(indexPos + 1);
    }
    deferred_[indexPos] = deferred;
    // An empty list is what HasDeferred reads as none, so a list of nothing but false must not
    // stay.
    if (std::ranges::find(deferred_, true) == deferred_.end()) {
        deferred_.clear();
    }
}

// A rule that read an index while its keys are left out would see rows missing: that is a mistake of ours.
void TDOVUDUIndexFile::RequireBuilt(int indexPos) const {
    if (IsDeferred(indexPos)) {
        throw std::logic_error(fmt::format("The index {} of the table {} is used before it is built",
                                           ProperIndexName(GetIndexDefinition(indexPos)), Table().ProperTableName()));
    }
}

void TDOVUDUIndexFile::DeleteIndex(int indexPos) {
    if (indexPos == kPrimaryIndexPos) {
        SetIndexDefinition(indexPos, AutoPrimaryIndexDefinition());
        return;
    }
    // The later indexes move down, and so do their marks.
    SetDeferred(indexPos, false);
    // With marks at 1 and 3, deleting 1 leaves the other mark at 2. The list may already be empty
    // here, if SetDeferred cleared the last mark.
    if (indexPos < static_cast<int>(deferred_.size())) {
        deferred_.erase(deferred_.begin() + indexPos);
    }
    // Goes upwards so that each definition is copied before its place is overwritten. The last
    // place, now a duplicate, is blanked below.
    for (int pos = indexPos; pos < IndexCount(); ++pos) {
        EditIndexDefinition(pos) = GetIndexDefinition(pos + 1);
        SetRootPageNumber(pos, GetRootPageNumber(pos + 1));
    }
    SetIndexDefinition(EditHeader().indexCount--, {});
}

void TDOVUDUIndexFile::CheckKeyFields(const TDOVUDUIndexDefinition& index, const std::string& name) const {
    if (index.keyFieldCount > kMaxKeyFields) {
        Table().Raise(DOVUDU_INDEXLIMIT, {.indexName = name});
    }
    for (const int fieldNum : KeyFieldsOf(index)) {
        const TDOVUDUFieldDefinition* field = FindKeyField(Table().Data().Fields(), fieldNum);
        if (field != nullptr && field->IsBlob()) {
            Table().Raise(DOVUDU_SEARCHCOLREQD, {.fieldName = field->fieldName, .indexName = name});
        }
    }
}

bool TDOVUDUIndexFile::NameIsTaken(std::string_view name, int exceptPos) const {
    for (int pos = 1; pos <= IndexCount(); ++pos) {
        if (pos != exceptPos && SameText(Trim(GetIndexDefinition(pos).indexName), Trim(name))) {
            return true;
        }
    }
    return false;
}

}  // namespace dovudu
