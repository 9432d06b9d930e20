// The statements that define and maintain tables. The table is open only while one is prepared or runs.

#include "engine/base/text/strings.h"
#include "engine/sql/execute/query_manager.h"
#include "engine/sql/prepare/definitions.h"

namespace dovudu {
namespace {

// Serves every statement type below from one parsed statement. The constructor checks rights and
// definitions, ExecuteQuery makes the cursor for a run, Run handles the types that work without
// opening it first, and RunOnOpenTable the rest.
class TableQuery final : public TDOVUDUQueryManager {
public:
    TableQuery(Binder& binder, StatementType type, TableStatement statement)
        : verifier_(binder.Verifier()),
          type_(type),
          statement_(std::move(statement)),
          location_(LocateTable(binder.Database(), statement_.tableName)) {
        // The right is dereferenced without a test, so each type prepared by this class must have
        // one. The check comes before Inspect first opens the table.
        location_.CheckRight(*RequiredRight(type));
        // Faults of the text show now. The definitions are made again for each run, from the table as it is then.
        if (type == CREATE_TABLE_STATEMENT) {
            // Called for its errors alone; the result is dropped.
            DefineTable(verifier_, statement_);
        } else if (type == CREATE_INDEX_STATEMENT) {
            // Not guarded by IsSkipped, so the columns are checked even when IF NOT EXISTS will
            // leave nothing to do.
            DefineIndex(verifier_, statement_.indexes.front(), Inspect()->PhysicalFields());
        } else if (type == ALTER_TABLE_STATEMENT && !IsSkipped()) {
            // With IF EXISTS and no such table there is no structure to inspect, hence the test
            // before it.
            DefineAlteredTable(verifier_, statement_, Inspect()->Structure());
        }
    }

    void Describe(StatementInfo& info) const override { info.tableName = location_.tableName; }

    int ExecuteQuery(Execution& execution) override {
        // Asked anew in each run, since the table or index may have come or gone since the last
        // one.
        if (IsSkipped()) {
            return 0;
        }
        const bool transfers = type_ == EXPORT_TABLE_STATEMENT || type_ == IMPORT_TABLE_STATEMENT;
        // Only a transfer can share the table: EXPORT without its exclusive flag gives !true ||
        // false, so false, while DROP TABLE gives true whatever the flag.
        const auto cursor = location_.CreateCursor({.exclusive = !transfers || statement_.exclusive});
        const StatementEvents& events = execution.events;
        // The handlers are matched by position, so their order must follow that of the cursor's
        // events.
        cursor->Events() = {events.onProgress, events.onSteppedProgress, events.onLog, events.onDataLost};
        const int rowsAffected = Run(*cursor);
        cursor->CloseCursor();
        return rowsAffected;
    }

private:
    // Whether IF EXISTS or IF NOT EXISTS leaves nothing to do. With an index statement they concern the index.
    bool IsSkipped() const {
        if (!statement_.conditional) {
            return false;
        }
        switch (type_) {
            case CREATE_TABLE_STATEMENT: return location_.Exists();
            case CREATE_INDEX_STATEMENT: return Inspect()->IndexExists(statement_.indexes.front().name);
            case DROP_INDEX_STATEMENT:
                // The primary index has an empty name here, so it cannot be looked up by name and
                // AutoPrimaryIndex decides instead.
                return DroppedIndexName().empty() ? Inspect()->AutoPrimaryIndex()
                                                  : !Inspect()->IndexExists(statement_.indexName);
            default: return !location_.Exists();
        }
    }

    // Opens a second cursor, which the caller owns. Used within one expression, it lives until
    // that expression ends, so what it returns can be passed straight to a Define function.
    std::unique_ptr<TDOVUDUCursor> Inspect() const {
        auto cursor = location_.CreateCursor({.systemOpen = true});
        cursor->OpenCursor();
        return cursor;
    }

    std::string DroppedIndexName() const {
        return SameText(statement_.indexName, "PRIMARY") ? "" : statement_.indexName;
    }

    int Run(TDOVUDUCursor& cursor) const {
        switch (type_) {
            case CREATE_TABLE_STATEMENT:
                cursor.CreateTable(DefineTable(verifier_, statement_),
                                   {.text = DefineTextIndexChanges(statement_.options)});
                return 0;
            case ALTER_TABLE_STATEMENT:
                // The inspecting cursor is a temporary, destroyed before AlterTable starts. If no
                // structure comes back, AlterTable is not called at all, and the text index
                // changes are not passed on either.
                if (auto structure = DefineAlteredTable(verifier_, statement_, Inspect()->Structure()); structure) {
                    cursor.AlterTable(std::move(*structure), DefineTextIndexChanges(statement_.options),
                                      statement_.noBackups);
                }
                return 0;
            case OPTIMIZE_TABLE_STATEMENT: return cursor.OptimizeTable(statement_.indexName, statement_.noBackups);
            case VERIFY_TABLE_STATEMENT:
            case REPAIR_TABLE_STATEMENT:
                // Both statements take the same path; verifyOnly alone tells them apart.
                cursor.RepairTable(
                    {.verifyOnly = type_ == VERIFY_TABLE_STATEMENT, .forceIndexRebuild = statement_.forceIndexRebuild});
                return 0;
            case UPGRADE_TABLE_STATEMENT: cursor.UpgradeTable(); return 0;
            case DROP_TABLE_STATEMENT: cursor.DeleteTable(); return 0;
            case RENAME_TABLE_STATEMENT: cursor.RenameTable(BareTableName(statement_.newTableName)); return 0;
            default: cursor.OpenCursor(); return RunOnOpenTable(cursor);
        }
    }

    // The cursor must already be open. Any type without a case in Run or here reaches the default
    // and empties the table, so a new type needs its own case.
    int RunOnOpenTable(TDOVUDUCursor& cursor) const {
        switch (type_) {
            case CREATE_INDEX_STATEMENT:
                cursor.AddSecondaryIndex(DefineIndex(verifier_, statement_.indexes.front(), cursor.PhysicalFields()));
                return 0;
            case DROP_INDEX_STATEMENT: cursor.DeleteIndex(DroppedIndexName()); return 0;
            case EXPORT_TABLE_STATEMENT: return cursor.ExportTable(FileOptions(cursor));
            case IMPORT_TABLE_STATEMENT: return cursor.ImportTable(FileOptions(cursor));
            default:
                // Counted first, because after EmptyTable the number of removed rows is gone.
                const int count = cursor.TotalRecordCount();
                cursor.EmptyTable();
                return count;
        }
    }

    TextFileOptions FileOptions(const TDOVUDUCursor& cursor) const {
        // Works on a copy, so that the fields added below do not pile up in statement_ from run to
        // run.
        TextFileOptions options = statement_.file;
        options.fileName = location_.database->UserFileName(options.fileName);
        for (const std::string& name : statement_.fileColumns) {
            options.fields.push_back(cursor.GetFieldDefinitionByName(name).fieldNum);
        }
        // Field numbers start at 1. Without named columns, a table of three fields gives 1, 2, 3;
        // with them, the loop never starts.
        for (int field = 1; statement_.fileColumns.empty() && field <= cursor.FieldCount(); ++field) {
            options.fields.push_back(field);
        }
        // An import with headers gets an empty list, even if the statement named columns.
        if (type_ == IMPORT_TABLE_STATEMENT && options.headers) {
            options.fields.clear();
        }
        return options;
    }

    // Refers into the binder, which must therefore outlive this query.
    const TDOVUDUExprVerifier& verifier_;
    StatementType type_;
    TableStatement statement_;
    // Must stay declared after statement_, whose table name initializes it.
    TableLocation location_;
};

}  // namespace

std::unique_ptr<TDOVUDUQueryManager> PrepareQuery(const Preparation& preparation, TableStatement statement) {
    return std::make_unique<TableQuery>(preparation.binder, preparation.type, std::move(statement));
}

}  // namespace dovudu
