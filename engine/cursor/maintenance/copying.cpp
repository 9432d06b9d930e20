// Copying a table, and optimizing it: a copy in the order of an index that takes the table's place.

#include <algorithm>
#include <numeric>

#include "engine/cursor/maintenance/record_copier.h"
#include "engine/cursor/maintenance/table_draft.h"

namespace dovudu {
namespace {

// A table of the fields that a cursor shows, and the position in it of each field of the cursor's list.
struct CopyLayout {
    TableStructure structure;
    std::vector<int> targetFields;
};

// Gives an index of the source the field numbers of the copy. False when the copy lacks one of its fields.
bool Renumber(TDOVUDUIndexDefinition& index, const TDOVUDUCursor& source, std::span<const int> targetFields) {
    for (std::int16_t& fieldNum : index.keyFields) {
        if (fieldNum <= 0) {
            continue;
        }
        const int offset = source.GetFieldDefinition(fieldNum, FieldScope::Physical).offset;
        const auto shown = std::ranges::find(source.Fields(), offset, &TDOVUDUFieldDefinition::offset);
        fieldNum = static_cast<std::int16_t>(
            shown == source.Fields().end() ? 0 : targetFields[shown - source.Fields().begin()]);
        if (fieldNum == 0) {
            return false;
        }
    }
    return true;
}

CopyLayout LayOutCopy(TDOVUDUCursor& source, bool copyIndexes) {
    TableStructure original = source.Structure();
    CopyLayout copy{.structure = {.settings = original.settings}};
    for (TDOVUDUFieldDefinition field : source.Fields()) {
        field.fieldNum = field.hidden ? 0 : static_cast<int>(copy.structure.fields.size()) + 1;
        field.expressionField = false;
        field.expressionTokens = nullptr;
        copy.targetFields.push_back(field.fieldNum);
        if (!field.hidden) {
            copy.structure.fields.push_back(std::move(field));
        }
    }
    const auto keep = [&](TDOVUDUIndexDefinition& index) {
        return copyIndexes && Renumber(index, source, copy.targetFields);
    };
    if (keep(original.primaryIndex)) {
        copy.structure.primaryIndex = original.primaryIndex;
    }
    if (keep(original.textIndex)) {
        copy.structure.textIndex = original.textIndex;
    }
    for (TDOVUDUIndexDefinition& index : original.secondaryIndexes) {
        if (keep(index)) {
            copy.structure.secondaryIndexes.push_back(index);
        }
    }
    return copy;
}

}  // namespace

void TDOVUDULocalCursor::CopyTable(std::string_view databaseName, std::string_view tableName, CopyOptions options) {
    CheckTransaction();
    const auto target = std::static_pointer_cast<LocalDatabaseManager>(Database().OpenOther(databaseName));
    const std::string name = BareTableName(tableName);
    target->CheckRight(DatabaseRight::Create);
    if (target->TableExists(name)) {
        target->CheckRight(DatabaseRight::Drop);
    }
    TableDraft draft(*target, name);
    ProgressMeter progress(*this);
    {
        const ReadFrame frame(*this);
        ReadLockTable();
        CopyLayout layout = LayOutCopy(*this, options.copyIndexes);
        draft.Create(layout.structure, GetTextIndexParams());
        if (options.copyData) {
            RecordCopier(*this, draft.Cursor(), std::move(layout.targetFields)).Run(progress);
        }
    }
    draft.PutInPlace(OldFiles::Delete);
    if (options.copyData) {
        progress.Finish();
    }
}

int TDOVUDULocalCursor::OptimizeTable(std::string_view indexName, bool suppressBackups) {
    CheckClosedTableChange();
    OpenForChange();
    const ScopeFailure close([this] { CloseCursor(); });
    SetIndexName(indexName);
    std::vector<int> targetFields(FieldCount());
    std::iota(targetFields.begin(), targetFields.end(), 1);

    TableDraft draft(Database(), TableName(), &Table().Data().File());
    draft.Create(Structure(), GetTextIndexParams());
    ProgressMeter progress(*this);
    const int count = RecordCopier(*this, draft.Cursor(), std::move(targetFields)).Run(progress);
    // The records that a damaged index hides would be lost for good.
    if (count != TotalRecordCount()) {
        Raise(DOVUDU_INDEXCORRUPT);
    }
    draft.PutInPlace(suppressBackups ? OldFiles::Delete : OldFiles::KeepAsBackup, this);
    progress.Finish();
    return count;
}

}  // namespace dovudu
