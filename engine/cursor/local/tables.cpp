// Creating, deleting, renaming and emptying tables.

#include "engine/cursor/local_cursor.h"
#include "engine/cursor/structure/structure_rules.h"

namespace dovudu {

void TDOVUDULocalCursor::CreateTable(TableStructure structure, const CreateOptions& options) {
    CheckTransaction();
    CheckNotOpen();
    CheckExclusive();
    CheckNotReadOnly();
    VerifyStructureInformation(structure, Names());
    ResetFieldNumbers(structure);
    if (!options.overwriteExisting && Database().TableExists(TableName(), Mode().temporary)) {
        Raise(DOVUDU_TABLEEXISTS);
    }

    const ScopeFailure close([this] { CloseCursor(); });
    Attach(Database().CreateTable(TableName(), structure, OpenOptions(), options.leaveOpen));
    // A table without stored parameters has the defaults, and the many short-lived ones are spared the page.
    TextIndexParams text = options.text.AppliedTo(GetDefaultTextIndexParams());
    if (!Mode().temporary || text != GetDefaultTextIndexParams()) {
        SetTextIndexParams(std::move(text));
        FlushBuffers();
    }
    if (options.leaveOpen) {
        TakeFirstPosition();
    } else {
        CloseCursor();
    }
}

// Reading the header proves that the table exists and that the session has its password.
void TDOVUDULocalCursor::CheckClosedTable() {
    CheckTransaction();
    CheckNotOpen();
    GetDataHeader();
}

void TDOVUDULocalCursor::DeleteTable() {
    CheckClosedTable();
    Database().DeleteTable(TableName());
}

void TDOVUDULocalCursor::RenameTable(std::string_view newTableName) {
    CheckClosedTable();
    Database().RenameTable(TableName(), BareTableName(newTableName));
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
    Table().EmptyTable();
    SetTextIndexParams(std::move(text));
    FlushBuffers();
}

}  // namespace dovudu
