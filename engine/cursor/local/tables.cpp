// Creating, deleting, renaming and emptying tables.

#include "engine/cursor/local_cursor.h"
#include "engine/cursor/maintenance/table_draft.h"
#include "engine/cursor/structure/structure_rules.h"
#include "engine/storage/session/table_swap.h"

namespace dovudu {

void TDOVUDULocalCursor::CreateTable(TableStructure structure, const CreateOptions& options) {
    CheckClosedTableChange();
    VerifyStructureInformation(structure, Names());
    ResetFieldNumbers(structure);
    TextIndexParams text = options.text.AppliedTo(GetDefaultTextIndexParams());
    if (Database().TableExists(TableName(), Mode().temporary)) {
        if (!options.overwriteExisting) {
            Raise(DOVUDU_TABLEEXISTS);
        }
        if (!Mode().temporary) {
            ReplaceTable(structure, text);
            return options.leaveOpen ? OpenCursor() : void();
        }
    }

    // A table is made whole or not at all, and on the disk before it is there: beside its name, and renamed into
    // place. A draft's owner does that with it.
    const bool beside = !Mode().temporary && !Database().IsReserved(BareTableName(TableName()));
    const ScopeFailure close([this] { CloseCursor(); });
    Attach(Database().CreateTable(TableName(), structure, OpenOptions(), options.leaveOpen, beside));
    // A table without stored parameters has the defaults, and the many short-lived ones are spared the page.
    if (!Mode().temporary || text != GetDefaultTextIndexParams()) {
        SetTextIndexParams(std::move(text));
        FlushBuffers();
    }
    Table().PutInPlace(options.leaveOpen);
    if (options.leaveOpen) {
        TakeFirstPosition();
    } else {
        CloseCursor();
    }
}

// The new table's update stamp starts again: the draft first settles every journal of a table that had its name, so
// that none takes its commits; and the swap syncs the folder before it is over.
void TDOVUDULocalCursor::ReplaceTable(const TableStructure& structure, const TextIndexParams& text) {
    TableDraft draft(Database(), TableName());
    draft.Create(structure, text);
    draft.PutInPlace(OldFiles::Delete);
}

void TDOVUDULocalCursor::CheckClosedTableChange() {
    CheckTransaction();
    CheckNotOpen();
    CheckExclusive();
    CheckNotReadOnly();
}

void TDOVUDULocalCursor::OpenForChange() {
    OpenCursor();
    const ScopeFailure close([this] { CloseCursor(); });
    CheckNotReadOnly();
}

// Reading the header proves that the table exists and that the session has its password.
void TDOVUDULocalCursor::CheckClosedTable() {
    CheckTransaction();
    CheckNotOpen();
    SettleSwapBeforeChange(Database(), TableName());
    GetDataHeader();
}

// A data file too short or too damaged to have a header is still the table's, and dropping it is how a table beyond
// repair goes; a header that can be read still asks for the password.
void TDOVUDULocalCursor::DeleteTable() {
    try {
        CheckClosedTable();
    } catch (const EDOVUDUEngineError& error) {
        if (error.ErrorCode() != DOVUDU_READERR && error.ErrorCode() != DOVUDU_HEADERCORRUPT) {
            throw;
        }
    }
    Database().DeleteTable(TableName());
}

void TDOVUDULocalCursor::RenameTable(std::string_view newTableName) {
    CheckClosedTable();
    Database().RenameTable(TableName(), BareTableName(newTableName));
    SetTableName(newTableName);
}

void TDOVUDULocalCursor::CheckOpenTableChange() {
    CheckTransaction();
    CheckExclusive();
    CheckNotReadOnly();
    CancelRecord();
}

void TDOVUDULocalCursor::EmptyTable() {
    CheckOpenTableChange();
    ClearTable();
}

void TDOVUDULocalCursor::ClearTable() {
    TextIndexParams text = GetTextIndexParams();
    ResetIndexPosition();
    Table().EmptyTable([&] { SetTextIndexParams(std::move(text)); });
    FlushBuffers();
}

}  // namespace dovudu
