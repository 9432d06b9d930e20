// Giving a table a new structure. As little is done as the change needs: new fields or settings have the records
// carried into a new table; new indexes are built in a copy of the files; names and descriptions are written in place.

#include <algorithm>

#include "engine/cursor/maintenance/record_copier.h"
#include "engine/cursor/maintenance/table_draft.h"
#include "engine/cursor/structure/structure_rules.h"
#include "engine/cursor/text/text_index.h"

namespace dovudu {
namespace {

// True when records must be carried into a new table. The password counts only while the table is
// encrypted, so a leftover password on a plain table forces nothing. Fields are compared pairwise
// in order, and lists of different lengths are unequal, so an added, dropped or moved field counts
// too.
bool StorageHasChanged(const TableStructure& before, const TableStructure& after) {
    const auto shape = [](const TableSettings& settings) {
        return std::tuple(settings.encrypted, settings.encrypted ? settings.password : "", settings.indexPageSize,
                          settings.blobBlockSize, settings.localeId);
    };
    return shape(before.settings) != shape(after.settings) ||
           !std::ranges::equal(before.fields, after.fields, std::not_fn(FieldDefinitionHasChanged));
}

int IndexCountOf(const TableStructure& structure) {
    return static_cast<int>(structure.secondaryIndexes.size());
}

// Secondary positions count from 1: position 1 is secondaryIndexes[0]. Nothing is checked here, so
// callers must keep within the structure's own index count.
const TDOVUDUIndexDefinition& IndexAt(const TableStructure& structure, int pos) {
    return pos == kPrimaryIndexPos ? structure.primaryIndex
           : pos == kTextIndexPos  ? structure.textIndex
                                   : structure.secondaryIndexes[pos - 1];
}

class Alteration {
public:
    Alteration(TDOVUDULocalCursor& table, TableStructure structure, const TextIndexChanges& text)
        : table_(table),
          before_(table.Structure()),
          after_(std::move(structure)),
          text_(text.AppliedTo(table.GetTextIndexParams())),
          loss_(table),
          progress_(table) {
        // A value of -1 asks for no change, and the new table goes on counting where the old one
        // stopped.
        if (after_.settings.lastAutoIncId == -1) {
            after_.settings.lastAutoIncId = before_.settings.lastAutoIncId;
        }
    }

    void Run(OldFiles oldFiles) {
        const bool newStorage = StorageHasChanged(before_, after_);
        // The counts are compared as well because ChangedIndexes walks only the positions of the
        // new structure. With three secondary indexes before and the first two after, it finds
        // nothing changed, yet the third must go.
        if (!newStorage && ChangedIndexes().empty() && IndexCountOf(before_) == IndexCountOf(after_)) {
            const TDOVUDUTableManager::WholeChange whole(table_.Table());
            StoreDefinitions(table_);
            return;
        }
        TableDraft draft(table_.Database(), table_.TableName(), &table_.Table().Data().File());
        newStorage ? ConvertRecords(draft) : RebuildIndexes(draft);
        // When the user refuses a loss, the draft is not put in place and the old files stay as
        // they are.
        if (loss_.Accepted()) {
            draft.PutInPlace(oldFiles, &table_);
        }
        progress_.Finish();
    }

private:
    // The positions whose keys must be built.
    std::vector<int> ChangedIndexes() const {
        const auto changed = [this](int pos) {
            return IndexDefinitionHasChanged(IndexAt(before_, pos), before_.fields, IndexAt(after_, pos),
                                             after_.fields);
        };
        std::vector<int> positions;
        for (int pos = kPrimaryIndexPos; pos <= IndexCountOf(after_); ++pos) {
            // The count is tested first: for an added index, changed(pos) would read beyond the
            // old list of secondary indexes.
            if (pos > IndexCountOf(before_) || changed(pos)) {
                positions.push_back(pos);
            }
        }
        // Other text settings call for new keys even when the definition of the text index is the
        // same.
        if (changed(kTextIndexPos) || text_ != table_.GetTextIndexParams()) {
            positions.push_back(kTextIndexPos);
        }
        return positions;
    }

    // Serves both the table itself and a draft made by RebuildIndexes. Fields are written by
    // position, from 1, which is sound because a change in their number or order has already led
    // to ConvertRecords.
    void StoreDefinitions(TDOVUDULocalCursor& cursor) const {
        TDOVUDUTableManager& table = cursor.Table();
        for (int pos = 0; const TDOVUDUFieldDefinition& field : after_.fields) {
            table.Data().UpdateFieldDefinitionByPos(++pos, field);
        }
        for (int pos = kPrimaryIndexPos; pos <= IndexCountOf(after_); ++pos) {
            table.Index().EditIndexDefinition(pos) = IndexAt(after_, pos);
        }
        table.UpdateDataHeader(after_.settings);
        // If the flush throws, the edited buffers are dropped, so that half a change is not
        // written later.
        const ScopeFailure drop([&] { table.FreeBuffers(); });
        cursor.FlushBuffers();
    }

    void ConvertRecords(TableDraft& draft) {
        // Creating an encrypted table gives the session its password, which here is only lent.
        LocalSessionManager& session = table_.Database().LocalSession();
        const std::string& password = after_.settings.password;
        // Whether the session knew the password is noted here, before Create can add it. One that
        // was known before is left alone, and a lent one goes on every way out, exceptions
        // included.
        const ScopeExit forget([&, known = session.GetDataPassword(password) != nullptr] {
            if (!known) {
                session.DeletePassword(password);
            }
        });
        draft.Create(after_, text_);

        // One entry for each old field, in the old order: its position in the new table from 1, or
        // 0 when it is dropped. If old fields 1, 2 and 3 become the list 3, 1, the entries are 2,
        // 0, 1.
        std::vector<int> targetFields;
        for (const TDOVUDUFieldDefinition& field : table_.Fields()) {
            const TDOVUDUFieldDefinition* kept = FindKeyField(after_.fields, field.fieldNum);
            targetFields.push_back(kept == nullptr ? 0 : static_cast<int>(kept - after_.fields.data()) + 1);
        }
        table_.SetIndexPos(kPhysicalIndexPos);
        RecordCopier(table_, draft.Cursor(), std::move(targetFields), &loss_).Run(progress_);
    }

    void RebuildIndexes(TableDraft& draft) {
        const std::vector<int> positions = ChangedIndexes();
        draft.CopyFilesOf(table_);
        TDOVUDULocalCursor& cursor = draft.Cursor();
        TDOVUDUIndexFile& file = cursor.IndexFile();
        // Surplus indexes go from the end, so the positions of those that stay do not shift. Going
        // from five to three removes 5, then 4, each tree being cleared while its position still
        // exists.
        while (file.IndexCount() > IndexCountOf(after_)) {
            cursor.Tree(file.IndexCount()).Clear();
            file.DeleteIndex(file.IndexCount());
        }
        for (const int pos : positions) {
            // An added index lies beyond the file's count and has no tree to clear yet.
            if (pos <= file.IndexCount() || pos == kTextIndexPos) {
                cursor.Tree(pos).Clear();
            }
            file.SetIndexDefinition(pos, IndexAt(after_, pos));
        }
        file.EditHeader().indexCount = IndexCountOf(after_);
        // The new definitions and text settings must be in force before the first key is added,
        // since AddKeys takes the form of each key from the cursor's trees.
        cursor.SetTextIndexParams(text_);
        StoreDefinitions(cursor);
        cursor.DefinitionsChanged();

        cursor.ForEachRecord([&](std::int32_t number, ConstByteSpan record) {
            AddKeys(cursor, positions, number, record);
            progress_.Advance(number, cursor.Table().Data().BlocksUsed());
            return loss_.Accepted();
        });
    }

    void AddKeys(TDOVUDULocalCursor& cursor, std::span<const int> positions, std::int32_t number,
                 ConstByteSpan record) {
        for (const int pos : positions) {
            if (pos == kTextIndexPos) {
                TextIndex(cursor, cursor.IndexFile()).AddTextIndexes(record, number);
                continue;
            }
            BTree tree = cursor.Tree(pos);
            const Bytes key = tree.Keys().KeyOf(record);
            // The record met first keeps its key. If records 4 and 9 share one and 4 comes first,
            // 9 is the one removed, and it gets no keys in the positions that follow.
            if (tree.Keys().Unique() && tree.FindRecord(key.data()) != 0) {
                // Without a handler to agree, nothing is lost: the old table stays as it was.
                if (!loss_.CanAsk()) {
                    table_.Raise(DOVUDU_KEYVIOL, {.indexName = ProperIndexName(IndexAt(after_, pos))});
                }
                loss_.Ask(dlKeyViolation, ProperIndexName(IndexAt(after_, pos)));
                // The removal does not wait for the answer, as it touches only the draft. After a
                // refusal, Run leaves that draft unused.
                cursor.RemoveDuplicateRecord(number);
                return;
            }
            tree.AddIndexKey(key.data(), number);
        }
    }

    TDOVUDULocalCursor& table_;
    TableStructure before_;
    TableStructure after_;
    TextIndexParams text_;
    DataLoss loss_;
    ProgressMeter progress_;
};

}  // namespace

void TDOVUDULocalCursor::AlterTable(TableStructure structure, const TextIndexChanges& text, bool suppressBackups) {
    CheckClosedTableChange();
    VerifyStructureInformation(structure, Names());
    OpenForChange();
    // Covers exceptions only. A refused loss returns normally from Run and reaches the CloseCursor
    // at the end.
    const ScopeFailure close([this] { CloseCursor(); });
    Alteration(*this, std::move(structure), text)
        .Run(suppressBackups || Database().InMemory() ? OldFiles::Delete : OldFiles::KeepAsBackup);
    CloseCursor();
}

}  // namespace dovudu
