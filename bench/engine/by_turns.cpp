// Sessions of one process that keep one table open and commit a row each to it by turns, as the workstations of a shop
// post their rows, against as many SQLite connections to one file in its default journal: without a flush (SQLite's
// synchronous OFF), and with one (FULL).

#include <fmt/format.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/engine/contender.h"
#include "engine/components/database.h"
#include "engine/components/session.h"
#include "engine/components/table.h"

namespace engine_bench {
namespace {

using namespace dovudu;
using platform::Column;

// Times one-row commits that rotate among several sessions on one table, through the engine and
// through SQLite. TimeSessionsByTurns picks the flush mode and the number of sessions and hands
// TimeTurns a maker. TimeTurns builds a fresh side in a temporary folder, times just the loop of
// commits, and then checks the row count. Both sides sit behind one interface, so the same loop
// drives them. The first session of a side creates the table, so it has to be set up before the
// others use it.
constexpr int kPlainCommits = 3'000;
// A tenth of the plain count; TimeTurns divides by the count it used, so both figures stay per
// commit.
constexpr int kFlushedCommits = 300;
constexpr int kTurnRounds = 5;

constexpr Column<int> Id{"Id"};
constexpr Column<int> ItemId{"ItemId"};
constexpr Column<QString> Note{"Note"};

const QString kNote = QStringLiteral("a row posted by one of several");

// Each side takes the same turns, one commit of one row each.
class Sides {
public:
    virtual ~Sides() = default;
    // `session` counts from 0, and `id` must be new to the table, since it is the primary key.
    virtual void Commit(int session, int id, bool flush) = 0;
    virtual int Rows() = 0;
};

class OurSessions final : public Sides {
public:
    OurSessions(const std::string& folder, int sessions) {
        for (int n = 0; n < sessions; ++n) {
            // On the heap, a station keeps its address while the vector grows, which matters
            // because its members are built from one another.
            auto& station = stations_.emplace_back(std::make_unique<Station>(folder));
            if (n == 0) {
                station->database.Execute(
                    "CREATE TABLE Turns (Id INTEGER, ItemId INTEGER, Note VARCHAR(30), PRIMARY KEY (Id))");
            }
            station->table.Open();
        }
    }

    void Commit(int session, int id, bool flush) override {
        Station& station = *stations_[session];
        // Without a flush the Post below stands on its own; with one it needs a transaction around
        // it, because the flush is asked for through the argument of Commit.
        if (flush) {
            station.database.StartTransaction();
        }
        station.table.Append();
        station.table.Set(Id, id);
        // Stays within 0 to 96, so id 100 gives 3; the SQLite side computes the same.
        station.table.Set(ItemId, id % 97);
        station.table.Set(Note, kNote);
        station.table.Post();
        if (flush) {
            station.database.Commit(true);
        }
    }

    // Asks the first session alone, so the count is right only if it sees the rows that the others
    // posted.
    int Rows() override { return stations_.front()->table.RecordCount(); }

private:
    struct Station {
        explicit Station(const std::string& folder) : database(session, "Turns", QString::fromStdString(folder)) {}

        // The order of these members matters: the database is built from the session and the table
        // from the database, and they are destroyed in reverse.
        TDOVUDUSession session{"Turns", TDOVUDUSession::Naming::Automatic};
        TDOVUDUDatabase database;
        TDOVUDUTable table{database, "Turns"};
    };
    std::vector<std::unique_ptr<Station>> stations_;
};

class TheirConnections final : public Sides {
public:
    // The flush mode is a setting of the connection here, made once, which is why Commit ignores
    // its own flag.
    TheirConnections(const std::string& folder, int connections, bool flush) {
        for (int n = 0; n < connections; ++n) {
            sqlite3* handle = nullptr;
            const int status = sqlite3_open((folder + "/turns.db").c_str(), &handle);
            // The handle gets its owner before the status is checked, since SQLite usually gives
            // one even when opening fails, and it holds the message and must be closed.
            auto& connection = connections_.emplace_back(handle, sqlite3_close);
            Check(connection.get(), status, SQLITE_OK);
            Execute(connection.get(), flush ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF");
            if (n == 0) {
                Execute(connection.get(), "CREATE TABLE Turns (Id INTEGER PRIMARY KEY, ItemId INTEGER, Note TEXT)");
            }
            sqlite3_stmt* insert = nullptr;
            // Comes after the table exists, or preparing would fail. The statement is kept for the
            // whole run, so the timed commits don't parse SQL.
            Check(connection.get(),
                  sqlite3_prepare_v2(connection.get(), "INSERT INTO Turns VALUES (?, ?, ?)", -1, &insert, nullptr),
                  SQLITE_OK);
            inserts_.emplace_back(insert, sqlite3_finalize);
        }
    }

    void Commit(int session, int id, bool /*flush*/) override {
        sqlite3_stmt* insert = inserts_[session].get();
        const std::string note = kNote.toStdString();
        sqlite3_bind_int(insert, 1, id);
        sqlite3_bind_int(insert, 2, id % 97);
        // SQLite must take its own copy, because `note` ends with this call while the binding
        // stays on the statement.
        sqlite3_bind_text(insert, 3, note.data(), static_cast<int>(note.size()), SQLITE_TRANSIENT);
        // With no BEGIN before it, the insert is a transaction of its own, committed by the time
        // SQLITE_DONE comes back.
        Check(connections_[session].get(), sqlite3_step(insert), SQLITE_DONE);
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next turn depends on this.
        sqlite3_reset(insert);
    }

    int Rows() override {
        sqlite3_stmt* count = nullptr;
        sqlite3* connection = connections_.front().get();
        Check(connection, sqlite3_prepare_v2(connection, "SELECT COUNT(*) FROM Turns", -1, &count, nullptr), SQLITE_OK);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(count, sqlite3_finalize);
        Check(connection, sqlite3_step(count), SQLITE_ROW);
        return sqlite3_column_int(count, 0);
    }

private:
    static void Check(sqlite3* connection, int status, int expected) {
        if (status != expected)
            throw std::runtime_error(sqlite3_errmsg(connection));
    }
    static void Execute(sqlite3* connection, const char* sql) {
        Check(connection, sqlite3_exec(connection, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }

    std::vector<std::unique_ptr<sqlite3, int (*)(sqlite3*)>> connections_;
    // Declared after the connections so as to be destroyed first: sqlite3_close refuses a
    // connection that still has statements.
    std::vector<std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>> inserts_;
};

using Maker = std::function<std::unique_ptr<Sides>(const std::string&)>;

// In microseconds a commit.
double TimeTurns(const Maker& make, int sessions, bool flush) {
    const int commits = flush ? kFlushedCommits : kPlainCommits;
    // Outlives `sides`, so the files are closed before the folder is removed.
    const QTemporaryDir folder;
    const std::unique_ptr<Sides> sides = make(folder.path().toStdString());
    const auto start = std::chrono::steady_clock::now();
    // Ids start at 1, so three sessions take their turns as 1, 2, 0, 1 and so on.
    for (int id = 1; id <= commits; ++id)
        sides->Commit(id % sessions, id, flush);
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    if (sides->Rows() != commits)
        throw std::runtime_error("The commits by turns left other rows");
    return spent.count() / commits;
}

}  // namespace

void TimeSessionsByTurns() {
    for (const bool flush : {false, true}) {
        for (const int sessions : {2, 3}) {
            const Maker ours = [&](const std::string& folder) {
                return std::make_unique<OurSessions>(folder, sessions);
            };
            const Maker theirs = [&](const std::string& folder) {
                return std::make_unique<TheirConnections>(folder, sessions, flush);
            };
            double bestOurs = std::numeric_limits<double>::max(), bestTheirs = bestOurs;
            for (int round = 0; round < kTurnRounds; ++round) {
                bestOurs = std::min(bestOurs, TimeTurns(ours, sessions, flush));
                bestTheirs = std::min(bestTheirs, TimeTurns(theirs, sessions, flush));
            }
            // Two sessions with a flush print as "turns-2-flush"; a ratio below 1 means the engine
            // took less time.
            fmt::print("turns-{}{} {:.1f} {:.1f} {:.2f}\n", sessions, flush ? "-flush" : "", bestOurs, bestTheirs,
                       bestOurs / bestTheirs);
        }
    }
}

}  // namespace engine_bench
