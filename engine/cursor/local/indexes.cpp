// Adding and deleting the indexes of a table: changes of its structure written in place, whole and on the disk
// whatever the session's setting (TDOVUDUTableManager::WholeChange), in a table that the cursor has alone.
//
// A build only notes the records that a unique index refuses. They are removed once it has run to its end, so a build
// that fails or is stopped is undone by dropping the new index, and loses nothing.

#include <algorithm>

#include "engine/cursor/local/write_frame.h"
#include "engine/cursor/local_cursor.h"
#include "engine/cursor/maintenance/progress_meter.h"
#include "engine/cursor/structure/structure_rules.h"

namespace dovudu {

// Changes a table's set of indexes and fills new ones from the records. Both ways of adding an
// index end in BuildNewIndex, where FillIndex walks the records in number order and either returns
// the refused ones or reports that the walk was stopped. Deletion goes through DeleteIndexByPos,
// which fills an automatic primary index as soon as the primary one is gone. FinishIndexChange
// closes adding and deleting alike: it selects an index, flushes the buffers and leaves the cursor
// before the first record.
bool TDOVUDULocalCursor::ForEachRecord(const std::function<bool(std::int32_t, ConstByteSpan)>& visit) {
    TDOVUDUDataFile& data = Table().Data();
    for (std::int32_t number = 1; number <= data.BlocksUsed(); ++number) {
        Table().BeginWrite();
        const Pinned<TDOVUDURecord> record = data.GetRecord(number, {data.ReadAheadBuffers(), ReadDirection::Forward});
        if (GetRecordStatus(record->Data()) != RecordStatus::Deleted &&
            !visit(number, {record->Data(), record->Size()})) {
            return false;
        }
    }
    return true;
}

// Whatever the caller put in the definition, a primary index is nameless and unique. Both checks
// run before the tree at that position is emptied, so a definition they refuse costs the table no
// keys.
void TDOVUDULocalCursor::AddPrimaryIndex(TDOVUDUIndexDefinition index, bool suppressKeyViolation) {
    CheckOpenTableChange();
    const TDOVUDUTableManager::WholeChange whole(Table());
    index.indexName.clear();
    index.keyUnique = true;
    VerifyKeyFields(index, PhysicalFields(), IndexFile().BlockSize(), Names());
    IndexFile().CheckNewPrimaryIndex(index);
    Tree(kPrimaryIndexPos).Clear();
    IndexFile().AddPrimaryIndex(index);
    BuildNewIndex(kPrimaryIndexPos, suppressKeyViolation);
}

void TDOVUDULocalCursor::AddSecondaryIndex(TDOVUDUIndexDefinition index, bool suppressKeyViolation) {
    CheckOpenTableChange();
    const TDOVUDUTableManager::WholeChange whole(Table());
    VerifyKeyFields(index, PhysicalFields(), IndexFile().BlockSize(), Names());
    IndexFile().AddSecondaryIndex(index);
    // The new index takes the last position: a third secondary index is built at position 3.
    BuildNewIndex(IndexCount(), suppressKeyViolation);
}

void TDOVUDULocalCursor::BuildNewIndex(int indexPos, bool suppressKeyViolation) {
    const int activeIndexPos = IndexPos();
    DefinitionsChanged();
    std::optional<std::vector<std::int32_t>> duplicates;
    {
        // Runs only when an exception leaves this block. The block ends before any record is
        // removed, so a failure during the removals no longer drops the finished index.
        const ScopeFailure undo([&] {
            DeleteIndexByPos(indexPos);
            FinishIndexChange(activeIndexPos);
        });
        duplicates = FillIndex(indexPos, suppressKeyViolation);
    }
    if (duplicates) {
        for (const std::int32_t number : *duplicates) {
            RemoveDuplicateRecord(number);
        }
    } else {
        DeleteIndexByPos(indexPos);
    }
    FinishIndexChange(activeIndexPos);
}

// The lowest record number keeps a contested key: if records 2, 5 and 9 share one in a unique
// index, 2 is indexed while 5 and 9 are returned. An empty list means that nothing was refused,
// and no list at all that a handler stopped the walk.
std::optional<std::vector<std::int32_t>> TDOVUDULocalCursor::FillIndex(int indexPos, bool suppressKeyViolation) {
    BTree tree = Tree(indexPos);
    const std::string name = ProperIndexName(GetIndexDefinition(indexPos));
    ProgressMeter progress(*this);
    std::vector<std::int32_t> duplicates;
    bool proceed = true;
    bool stopAsking = suppressKeyViolation;
    Bytes key;
    const bool finished = ForEachRecord([&](std::int32_t number, ConstByteSpan record) {
        BuildKey(indexPos, record.data(), key);
        if (tree.Keys().Unique() && tree.FindRecord(key.data()) != 0) {
            // A record goes only where the caller asked for it, or a handler agrees.
            if (!stopAsking && !Events().OnDataLost) {
                Raise(DOVUDU_KEYVIOL, {.indexName = name});
            }
            duplicates.push_back(number);
            if (!stopAsking) {
                DoDataLost(dlKeyViolation, name, proceed, stopAsking);
            }
        } else {
            tree.AddIndexKey(key.data(), number);
        }
        progress.Advance(number, Table().Data().BlocksUsed());
        // A refusal to proceed makes ForEachRecord answer false even at the last record, so the
        // whole index is then dropped.
        return proceed;
    });
    progress.Finish();
    return finished ? std::optional(std::move(duplicates)) : std::nullopt;
}

void TDOVUDULocalCursor::DeleteIndex(std::string_view name) {
    CheckOpenTableChange();
    const TDOVUDUTableManager::WholeChange whole(Table());
    const std::optional<int> indexPos = FindIndex(name);
    if (!indexPos) {
        Raise(DOVUDU_INVALIDINDEXNAME, {.indexName = std::string(name)});
    }
    DeleteIndexByPos(*indexPos);
    FinishIndexChange(kPrimaryIndexPos);
}

void TDOVUDULocalCursor::DeleteAllIndexes() {
    CheckOpenTableChange();
    const TDOVUDUTableManager::WholeChange whole(Table());
    // Goes from the last position down, so a deletion does not shift those still to come. With two
    // secondary indexes it takes 2, then 1, then the primary one unless that is automatic.
    for (int pos = IndexCount(); pos >= (AutoPrimaryIndex() ? 1 : kPrimaryIndexPos); --pos) {
        DeleteIndexByPos(pos);
    }
    FinishIndexChange(kPrimaryIndexPos);
}

void TDOVUDULocalCursor::DeleteIndexByPos(int indexPos) {
    // The tree is emptied while its definition still stands at this position.
    Tree(indexPos).Clear();
    IndexFile().DeleteIndex(indexPos);
    DefinitionsChanged();
    if (indexPos == kPrimaryIndexPos) {
        AddAutoPrimaryIndex();
    }
}

void TDOVUDULocalCursor::FinishIndexChange(int activeIndexPos) {
    InternalSetIndexPos(activeIndexPos);
    DefinitionsChanged();
    FlushBuffers();
    SetToBegin();
}

void TDOVUDULocalCursor::AddAutoPrimaryIndex() {
    int count = 0;
    ForEachRecord([&](std::int32_t number, ConstByteSpan record) {
        Tree(kPrimaryIndexPos).AddIndexKey(BuildKey(kPrimaryIndexPos, record.data(), newKey_), number);
        ++count;
        return true;
    });
    // The header's count is set anew from the walk, so it equals the number of keys just added.
    Table().Data().EditHeader().recordCount = count;
}

void TDOVUDULocalCursor::RebuildMissingIndex() {
    const TDOVUDUTableManager::WholeChange whole(Table());
    const WriteFrame frame(Table());
    // Another session may have been quicker.
    if (IndexFile().GetRootPageNumber(kPrimaryIndexPos) == 0) {
        AddAutoPrimaryIndex();
        FlushBuffers();
    }
    // Reported even when the index was found to be there already.
    Table().IndexRebuilt();
}

}  // namespace dovudu
