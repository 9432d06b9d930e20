// SQLite's side: prepared statements, its default journal and cache, and no syncing but in a commit. There it syncs
// in full in its default journal, or as it does by default with its write-ahead log.

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench/engine/contender.h"

namespace engine_bench {
namespace {

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// Runs the same workloads on one SQLite file through its C interface. The methods prepare a
// statement, bind and step it, and compare the status with the one they expect, throwing on a
// mismatch. Rows are folded into a checksum by AddLine or AddAnyRow, in the column order the
// engine's side uses. The synchronous setting is state of the shared connection: off from the
// constructor on, raised by Commit and put back after it. Text is bound without a copy, so a bound
// string must live until its statement has been stepped.
void BindText(const Statement& statement, int parameter, const std::string& text) {
    sqlite3_bind_text(statement.get(), parameter, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void AddText(Checksum& sum, sqlite3_stmt* row, int column) {
    // The text is fetched before its length, since this call may convert the value, and the length
    // must be that of the converted bytes.
    const unsigned char* text = sqlite3_column_text(row, column);
    const int length = sqlite3_column_bytes(row, column);
    // Needs at least one byte, or the index would fall before the text.
    sum.AddText(length, text[length - 1]);
}

// The column numbers rest on SELECT * giving the columns as CREATE TABLE lists them: Id, ItemId,
// Shade, Qty, Note.
void AddLine(Checksum& sum, sqlite3_stmt* row) {
    sum.Add(sqlite3_column_int(row, 0));
    sum.Add(sqlite3_column_int(row, 1));
    sum.Add(sqlite3_column_int(row, 2));
    sum.AddFloat(sqlite3_column_double(row, 3));
    AddText(sum, row, 4);
}

void AddAnyRow(Checksum& sum, sqlite3_stmt* row) {
    for (int column = 0, count = sqlite3_column_count(row); column < count; ++column) {
        switch (sqlite3_column_type(row, column)) {
            case SQLITE_TEXT: AddText(sum, row, column); break;
            // A REAL column reports SQLITE_FLOAT even for a whole number such as 2.0, so Qty does
            // not slip into the integer case.
            case SQLITE_FLOAT: sum.AddFloat(sqlite3_column_double(row, column)); break;
            // A NULL would land here too and add 0.
            default: sum.Add(sqlite3_column_int(row, column));
        }
    }
}

class Reference final : public Contender {
public:
    enum class Journal { Rollback, WriteAhead };

    Reference(const std::string& folder, Journal journal) : journal_(journal) {
        sqlite3* handle = nullptr;
        const int status = sqlite3_open((folder + "/bench.db").c_str(), &handle);
        // Owned before the check, because Check reads its message from database_ and the handle
        // needs closing even after a failed open.
        database_.reset(handle);
        Check(status, SQLITE_OK);
        Execute(
            "PRAGMA synchronous = OFF;"
            "CREATE TABLE Lines (Id INTEGER PRIMARY KEY, ItemId INTEGER, Shade INTEGER, Qty REAL, Note TEXT);"
            "CREATE INDEX ByItem ON Lines (ItemId, Shade);"
            "CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name TEXT)");
        if (journal == Journal::WriteAhead)
            Execute("PRAGMA journal_mode = WAL");
        for (const char* name : kCommitTables) {
            const std::string table = name;
            // Index names are shared across a SQLite database, so the table's name goes in front,
            // as in HeadsByItem.
            Execute(("CREATE TABLE " + table +
                     " (Id INTEGER PRIMARY KEY, ItemId INTEGER, Shade INTEGER, Qty REAL, Note TEXT);"
                     "CREATE INDEX " +
                     table + "ByItem ON " + table + " (ItemId, Shade)")
                        .c_str());
        }
    }

    void LoadItems(std::span<const Item> items) override {
        Execute("BEGIN");
        const Statement insert = Prepare("INSERT INTO Items VALUES (?, ?)");
        for (const Item& item : items) {
            sqlite3_bind_int(insert.get(), 1, item.id);
            BindText(insert, 2, item.name);
            Write(insert);
        }
        Execute("COMMIT");
    }

    void Load(std::span<const Line> lines) override {
        Execute("BEGIN");
        // Post opens no transaction itself: called alone, its inserts commit one by one, while
        // here they join the one begun above.
        Post(lines);
        Execute("COMMIT");
    }

    void Post(std::span<const Line> lines) override {
        const Statement insert = Prepare("INSERT INTO Lines VALUES (?, ?, ?, ?, ?)");
        for (const Line& line : lines)
            Insert(insert, line);
    }

    void Commit(std::span<const Line> lines) override {
        // SQLite does not let this setting change inside a transaction, so it is raised before
        // BEGIN and lowered after COMMIT.
        Execute(journal_ == Journal::WriteAhead ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
        Execute("BEGIN");
        std::vector<Statement> inserts;
        // One statement for each table, in the order of kCommitTables, so that line n reaches the
        // same table as on the engine's side.
        for (const char* name : kCommitTables)
            inserts.push_back(Prepare("INSERT INTO " + std::string(name) + " VALUES (?, ?, ?, ?, ?)"));
        for (std::size_t n = 0; n < lines.size(); ++n)
            Insert(inserts[n % inserts.size()], lines[n]);
        Execute("COMMIT");
        Execute("PRAGMA synchronous = OFF");
    }

    Checksum Find(std::span<const int> ids) override {
        Checksum sum;
        const Statement find = Prepare("SELECT * FROM Lines WHERE Id = ?");
        for (const int id : ids) {
            sqlite3_bind_int(find.get(), 1, id);
            // An id with no row gives SQLITE_DONE, which counts as a failure here.
            Check(sqlite3_step(find.get()), SQLITE_ROW);
            AddLine(sum, find.get());
            sqlite3_reset(find.get());
        }
        return sum;
    }

    Checksum Scan(Order order) override {
        // INDEXED BY makes the statement fail rather than fall back to another plan. Entries with
        // equal ItemId and Shade are kept in the index by rowid, which is Id here.
        return Read(order == Order::Primary ? "SELECT * FROM Lines ORDER BY Id"
                                            : "SELECT * FROM Lines INDEXED BY ByItem ORDER BY ItemId, Shade",
                    AddLine);
    }

    Checksum Select(const std::string& sql) override { return Read(sql, AddAnyRow); }

private:
    // Compares with one exact status, because a code that is no error, such as SQLITE_DONE, can
    // still be the wrong outcome.
    void Check(int status, int expected) const {
        if (status != expected)
            throw std::runtime_error(sqlite3_errmsg(database_.get()));
    }

    void Execute(const char* sql) { Check(sqlite3_exec(database_.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK); }

    Statement Prepare(const std::string& sql) {
        sqlite3_stmt* handle = nullptr;
        Check(sqlite3_prepare_v2(database_.get(), sql.c_str(), -1, &handle, nullptr), SQLITE_OK);
        // The caller owns the statement; the callers keep it local, so it is finalized before the
        // connection closes.
        return {handle, sqlite3_finalize};
    }

    void Insert(const Statement& insert, const Line& line) {
        sqlite3_bind_int(insert.get(), 1, line.id);
        sqlite3_bind_int(insert.get(), 2, line.itemId);
        sqlite3_bind_int(insert.get(), 3, line.shade);
        sqlite3_bind_double(insert.get(), 4, line.qty);
        BindText(insert, 5, line.note);
        Write(insert);
    }

    void Write(const Statement& statement) {
        Check(sqlite3_step(statement.get()), SQLITE_DONE);
        // Makes the statement ready for the next bindings, which SQLite would refuse otherwise.
        sqlite3_reset(statement.get());
    }

    Checksum Read(const std::string& sql, void (*addRow)(Checksum&, sqlite3_stmt*)) {
        Checksum sum;
        const Statement select = Prepare(sql);
        int status = SQLITE_ROW;
        while ((status = sqlite3_step(select.get())) == SQLITE_ROW)
            addRow(sum, select.get());
        // The loop stops at any status but a row, so this tells the end of the rows from an error
        // halfway, which would leave a partial checksum.
        Check(status, SQLITE_DONE);
        return sum;
    }

    Journal journal_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> database_{nullptr, sqlite3_close};
};

}  // namespace

std::unique_ptr<Contender> SQLite(const std::string& folder) {
    return std::make_unique<Reference>(folder, Reference::Journal::Rollback);
}

std::unique_ptr<Contender> SQLiteWal(const std::string& folder) {
    return std::make_unique<Reference>(folder, Reference::Journal::WriteAhead);
}

}  // namespace engine_bench
