// Creating, changing, mending and transferring tables.

#include "engine/server/handlers/served_cursor.h"

namespace dovudu {
namespace {

using Text = const std::string&;

// For rights that hang on a request's parameters. The right that the route names has been checked
// by then, when the ServedCursor was made.
void CheckRight(Served cursor, DatabaseRight right) {
    cursor.Client().Session().CheckRight(*cursor, right);
}

// A table stores no computed fields.
TableStructure Stored(TableStructure structure) {
    // The member itself is the predicate, so one computed field among the sent ones raises
    // DOVUDU_REMOTEINVREQUEST before CreateTable or AlterTable is called.
    RequireValid(std::ranges::none_of(structure.fields, &TDOVUDUFieldDefinition::expressionField));
    return structure;
}

// Used for both export and import. The options are taken by value, so the request's own copy keeps
// the name that the client sent, while the cursor gets the one that UserFileName makes of it.
TextFileOptions Confined(Served cursor, TextFileOptions options) {
    options.fileName = cursor.Database().UserFileName(options.fileName);
    // Field numbers may run from 0 up to and including FieldCount(): with 5 fields, 0 to 5 pass,
    // while -1 and 6 are refused.
    RequireValid(
        std::ranges::all_of(options.fields, [&](int field) { return field >= 0 && field <= cursor->FieldCount(); }));
    return options;
}

// These requests name their table themselves, so each needs a closed cursor and first calls
// Select, which sets the name and mode that the following operation works with. Select may itself
// refuse, and then the operation is not reached.
void AddClosedTableHandlers(Dispatcher& table) {
    // The CursorRoutes made here is a temporary. That is enough, since On copies the need and the
    // right into the handler that it registers.
    const auto closed = [&](DatabaseRight right) { return CursorRoutes(table, Needs::Closed, right); };
    closed(DatabaseRight::Create)
        .On(REQUEST_CREATETABLE, [](Served cursor, const TableRef& name, const TableStructure& structure,
                                    const TextIndexChanges& text, bool overwrite) {
            // Overwriting does away with a table that is already there, so the right to create is
            // not enough. It is asked before Select, so a refusal leaves the cursor's table name
            // and mode as they were.
            if (overwrite)
                CheckRight(cursor, DatabaseRight::Drop);
            cursor.Select(name);
            cursor->CreateTable(Stored(structure), {text, overwrite});
        });
    closed(DatabaseRight::Alter)
        .On(REQUEST_ALTERTABLE, [](Served cursor, const TableRef& name, const TableStructure& structure,
                                   const TextIndexChanges& text, bool suppressBackups) {
            cursor.Select(name);
            cursor->AlterTable(Stored(structure), text, suppressBackups);
        });
    closed(DatabaseRight::Drop).On(REQUEST_DELETETABLE, [](Served cursor, const TableRef& name) {
        cursor.Select(name);
        cursor->DeleteTable();
    });
    closed(DatabaseRight::Rename).On(REQUEST_RENAMETABLE, [](Served cursor, const TableRef& name, Text newName) {
        cursor.Select(name);
        cursor->RenameTable(BareTableName(newName));
    });

    // One set of routes serves all three, as they share a right. Repairing and optimizing also
    // send the engine's result back; upgrading answers with the cursor's state alone.
    const CursorRoutes maintaining = closed(DatabaseRight::Maintain);
    maintaining.On(REQUEST_REPAIRTABLE, [](Served cursor, const TableRef& name, RepairOptions options) {
        cursor.Select(name);
        return cursor->RepairTable(options);
    });
    maintaining.On(REQUEST_UPGRADETABLE, [](Served cursor, const TableRef& name) {
        cursor.Select(name);
        cursor->UpgradeTable();
    });
    maintaining.On(REQUEST_OPTIMIZETABLE, [](Served cursor, const TableRef& name, Text index, bool suppressBackups) {
        cursor.Select(name);
        return cursor->OptimizeTable(index, suppressBackups);
    });
}

// Works on the table that the cursor has open. Each handler answers with the full list of indexes,
// read after the change, and not just with the index that was touched.
void AddIndexHandlers(Dispatcher& table) {
    const CursorRoutes altering(table, Needs::Open, DatabaseRight::Alter);
    altering.On(REQUEST_ADDPRIMARYINDEX,
                [](Served cursor, const TDOVUDUIndexDefinition& index, bool suppressKeyViolation) {
                    cursor->AddPrimaryIndex(index, suppressKeyViolation);
                    return IndexesOf(*cursor);
                });
    altering.On(REQUEST_ADDSECONDARYINDEX,
                [](Served cursor, const TDOVUDUIndexDefinition& index, bool suppressKeyViolation) {
                    cursor->AddSecondaryIndex(index, suppressKeyViolation);
                    return IndexesOf(*cursor);
                });
    altering.On(REQUEST_DELETEINDEX, [](Served cursor, Text name) {
        cursor->DeleteIndex(name);
        return IndexesOf(*cursor);
    });
    altering.On(REQUEST_DELETEALLINDEXES, [](Served cursor) {
        cursor->DeleteAllIndexes();
        return IndexesOf(*cursor);
    });
}

void AddTransferHandlers(Dispatcher& table) {
    // Removes records and not the table, so it asks the right to delete, and an open cursor, where
    // deleting the table asks the right to drop and a closed one.
    CursorRoutes(table, Needs::Open, DatabaseRight::Delete).On(REQUEST_EMPTYTABLE, [](Served cursor) {
        cursor->EmptyTable();
    });

    const CursorRoutes reading(table, Needs::Open, DatabaseRight::Read);
    // The cursor itself checks the right to create where the copy goes.
    reading.On(REQUEST_COPYTABLE, [](Served cursor, Text database, Text name, CopyOptions options) {
        cursor->CopyTable(database, BareTableName(name), options);
    });
    // Only reads the table but writes a file, so the file name must pass through Confined first.
    reading.On(REQUEST_EXPORTTABLE, [](Served cursor, const TextFileOptions& options) {
        return cursor->ExportTable(Confined(cursor, options));
    });
    reading.On(REQUEST_SAVETOSTREAM, [](Served cursor, StreamMode mode) {
        // Saving and loading accept different modes: CacheFill is only for saving and
        // CachedChanges only for loading. A mode that does not fit the direction is refused before
        // the engine sees it.
        RequireValid(mode == StreamMode::Records || mode == StreamMode::CacheFill);
        return cursor->SaveToStream(mode);
    });

    const CursorRoutes inserting(table, Needs::Open, DatabaseRight::Insert);
    inserting.On(REQUEST_IMPORTTABLE, [](Served cursor, const TextFileOptions& options) {
        return cursor->ImportTable(Confined(cursor, options));
    });
    inserting.On(REQUEST_LOADFROMSTREAM, [](Served cursor, const Bytes& stream, StreamMode mode) {
        RequireValid(mode == StreamMode::Records || mode == StreamMode::CachedChanges);
        // Cached changes can hold updates and deletions as well as new records, so all three
        // rights are needed. They are checked before the stream is read, so that a missing one
        // cannot leave half of the changes applied.
        if (mode == StreamMode::CachedChanges) {
            CheckRight(cursor, DatabaseRight::Update);
            CheckRight(cursor, DatabaseRight::Delete);
        }
        cursor->LoadFromStream(stream, mode);
    });
}

}  // namespace

void AddMaintenanceHandlers(Dispatcher& table) {
    AddClosedTableHandlers(table);
    AddIndexHandlers(table);
    AddTransferHandlers(table);
}

}  // namespace dovudu
