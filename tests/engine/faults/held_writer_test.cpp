// A writer is held before each of its file and lock calls in a commit, while sessions of other processes act at that
// moment: sessions that keep its tables open as a program's windows do, or that open the folder then, read, write once,
// commit a transaction, or make a first write that looks at the folder's journals for one to take. Then the writer
// goes on, or dies. Every acknowledged commit stands and none in part, nobody is refused for a lock, and every table
// is sound.

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/error_codes.h"
#include "tests/support/engine/child_process.h"
#include "tests/support/engine/fault_runs.h"
#include "tests/support/engine/faulty_file_system.h"
#include "tests/support/engine/held_calls.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;
using namespace std::chrono;

// Seconds, for every lock: a statement that waits this long is refused. No one here waits for more than a held
// process, which the test lets go as soon as every session has come as far as it can.
constexpr int kLockTimeout = 8;
constexpr int kMostSessions = 3;
constexpr int kRows = 30;
// Tables that the writer commits into, the first one, two or three of them; and one that it never writes.
const char* const kTables[] = {"head", "line", "item"};
constexpr const char* kSide = "side";

enum class Act { Read, Insert, Transaction, NamedTransaction };
// What becomes of the writer: it goes on once the sessions have come as far as they can, or dies then; or it dies
// at the stop, before they act.
enum class Fate { GoesOn, DiesAfter, DiesFirst };

struct Session {
    Act act;
    std::vector<const char*> tables;
    bool kept = true;  // it has its tables open from before the commit; else it opens the folder when it acts
    // It is held at its first such call on a journal's file, while the sessions after it act.
    unsigned heldAtJournal = 0;
};

struct Case {
    const char* what;
    int tables = 2;  // that the writer commits into
    bool large = false;
    bool flush = true;
    std::vector<Session> sessions;
    std::vector<Fate> fates = {Fate::GoesOn, Fate::DiesAfter, Fate::DiesFirst};
    bool lockFileChanged = false;  // replaced by a copy of itself at the stop, as a copy or sync tool does
    int stops = 6;                 // spread over the commit's calls; KOVRA_FAULT_RUNS asks for more

    friend void PrintTo(const Case& test, std::ostream* out) { *out << test.what; }
};

bool IsWriters(const Case& test, const std::string& table) {
    return std::find(kTables, kTables + test.tables, table) != kTables + test.tables;
}

Row BaseRow(int id, bool written, bool large) {
    return {std::to_string(id), id == 1 && written ? "writer's" : "row " + std::to_string(id),
            std::string(written && large ? 2000 : 600, static_cast<char>((written && large ? 'A' : 'a') + id % 26))};
}

int WriterRows(bool large) {
    return large ? 20 : 1;
}

// A table's rows before the commit, or with it.
std::vector<Row> Rows(bool written, bool large) {
    std::vector<Row> rows;
    for (int id = 1; id <= kRows; ++id) {
        rows.push_back(BaseRow(id, written, large));
    }
    for (int n = 0; written && n < WriterRows(large); ++n) {
        rows.push_back({std::to_string(100 + n), "added by the writer", "w"});
    }
    return rows;
}

// A small commit changes row 1 and adds row 100; a large one rewrites every row's memo too, and adds 20.
void WriterChange(TDOVUDUCursor& table, bool large) {
    for (int id = 1; id <= (large ? kRows : 1); ++id) {
        if (!table.SetToRecordNumber(id)) {
            throw std::logic_error("no row " + std::to_string(id));
        }
        const Row row = BaseRow(id, true, large);
        if (id == 1) {
            EditCurrentRow(table, 2, row[1]);
        }
        if (large) {
            EditCurrentRow(table, 3, row[2]);
        }
    }
    std::vector<Row> added;
    for (int n = 0; n < WriterRows(large); ++n) {
        added.push_back({std::to_string(100 + n), "added by the writer", "w"});
    }
    AppendRows(table, added);
}

// The rows that one has and the other lacks, each memo shown by its length and letter.
std::string Difference(const std::vector<Row>& found, const std::vector<Row>& expected) {
    const auto shown = [](const std::vector<Row>& rows, const std::vector<Row>& others) {
        std::string text;
        for (const Row& row : rows) {
            if (std::ranges::find(others, row) == others.end()) {
                text += " {" + row[0] + ", " + row[1] + ", " + std::to_string(row[2].size()) + " x " +
                        row[2].substr(0, 1) + "}";
            }
        }
        return text;
    };
    return "lacks" + shown(expected, found) + "; has besides" + shown(found, expected);
}

Row SessionRow(int session) {
    return {std::to_string(1000 + session), "added by session " + std::to_string(session), "s"};
}

// What the processes tell the test.
struct Board {
    int writerCalls;
    int writerError;
    char writerMessage[256];
    bool writerAcknowledged;
    char heldAt[128];
    struct {
        int error;
        char message[256];
        bool acknowledged;
        bool readPart;    // it read a table with the writer's commit in part
        bool sawWriters;  // it read the writer's commit
        int milliseconds;
    } sessions[kMostSessions];
};

bool IsLockRefusal(int error) {
    return error == DOVUDU_WRITELOCK || error == DOVUDU_READLOCK || error == DOVUDU_TRANSLOCK;
}

class HeldWriter : public ::testing::TestWithParam<Case> {
protected:
    ~HeldWriter() override { munmap(&board_, sizeof board_); }

    static void MakeTables(const std::string& folder) {
        TableUser maker(folder);
        for (const char* table : {kTables[0], kTables[1], kTables[2], kSide}) {
            AppendRows(*maker.Create(
                           table, StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Note", DataType::String, 40),
                                               FieldOf("Memo", DataType::Blob, 0, SubType::Memo)},
                                              IndexOn("", {1}))),
                       Rows(false, false));
        }
    }

    // Opens and reads its tables, and tells the test; then, told, commits, held before its nth call.
    std::unique_ptr<ChildProcess> Writer(const std::string& folder, int nth) {
        const Case& test = GetParam();
        auto writer = std::make_unique<ChildProcess>([=, this](const ChildProcess::Line& parent) {
            FaultyFileSystem faults(FaultyFileSystem::Headers::Watched);
            HeldCalls held(faults, parent);
            held.onHold = [this](const std::string& heldAt) {
                std::strncpy(board_.heldAt, heldAt.c_str(), sizeof board_.heldAt - 1);
            };
            TableUser clerk(folder);
            std::vector<CursorPtr> tables;
            for (int table = 0; table < test.tables; ++table) {
                tables.push_back(clerk.Open(kTables[table]));
                AllRows(*tables.back());
            }
            parent.Signal();
            parent.Await();
            held.HoldBefore(nth);
            try {
                clerk.Database().StartTransaction();
                for (const CursorPtr& table : tables) {
                    WriterChange(*table, test.large);
                }
                clerk.Database().CommitTransaction(test.flush);
                board_.writerAcknowledged = true;
            } catch (const EDOVUDUEngineError& error) {
                board_.writerError = error.ErrorCode();
                std::strncpy(board_.writerMessage, error.what(), sizeof board_.writerMessage - 1);
            }
            held.Disarm();
            board_.writerCalls = held.Calls();
            return 1;
        });
        EXPECT_TRUE(writer->Await());
        return writer;
    }

    std::unique_ptr<ChildProcess> SessionBeside(const std::string& folder, int number) {
        const Session session = GetParam().sessions[number];
        auto child = std::make_unique<ChildProcess>([=, this](const ChildProcess::Line& parent) {
            FaultyFileSystem faults(FaultyFileSystem::Headers::Watched);
            HeldCalls held(faults, parent);
            std::optional<TableUser> user;
            std::vector<CursorPtr> tables;
            const auto open = [&] {
                user.emplace(folder);
                for (const char* table : session.tables) {
                    tables.push_back(user->Open(table));
                    AllRows(*tables.back());
                }
            };
            if (session.kept) {
                open();
            }
            parent.Signal();
            parent.Await();
            auto& answer = board_.sessions[number];
            held.HoldAtJournal(session.heldAtJournal);
            const auto started = steady_clock::now();
            try {
                if (!session.kept) {
                    open();
                }
                const bool transaction = session.act == Act::Transaction || session.act == Act::NamedTransaction;
                if (transaction) {
                    user->Database().StartTransaction(
                        session.act == Act::NamedTransaction
                            ? std::vector<std::string>(session.tables.begin(), session.tables.end())
                            : std::vector<std::string>{});
                }
                for (const CursorPtr& table : tables) {
                    if (session.act != Act::Read) {
                        AppendRows(*table, {SessionRow(number)});
                    }
                }
                if (transaction) {
                    user->Database().CommitTransaction(false);
                }
                answer.acknowledged = session.act != Act::Read;
                // A scan is many reads, and a writer that goes on may commit between two of them: only a part that
                // stays is one left in the table. While the writer is held, or dead, what is read does not change.
                for (int read = 0; read == 0 || (answer.readPart && read < 100); ++read) {
                    if (read > 0) {
                        std::this_thread::sleep_for(milliseconds(20));
                    }
                    answer.readPart = false;
                    answer.sawWriters = false;
                    for (std::size_t table = 0; table < tables.size(); ++table) {
                        std::vector<Row> rows = AllRows(*tables[table]);
                        std::erase_if(rows, [](const Row& row) { return std::stoi(row[0]) >= 1000; });
                        const bool writers = IsWriters(GetParam(), session.tables[table]);
                        const bool sawWriters = writers && rows.front()[1] == "writer's";
                        answer.sawWriters = answer.sawWriters || sawWriters;
                        answer.readPart = answer.readPart || rows != Rows(sawWriters, GetParam().large);
                    }
                }
            } catch (const EDOVUDUEngineError& error) {
                answer.error = error.ErrorCode();
                std::strncpy(answer.message, error.what(), sizeof answer.message - 1);
                if (user && user->Database().InTransaction()) {
                    user->Database().RollbackTransaction();
                }
            }
            answer.milliseconds = static_cast<int>(duration_cast<milliseconds>(steady_clock::now() - started).count());
            held.Disarm();
            if (!held.Told()) {
                parent.Send(HeldCalls::kWaiting);
            }
            return 0;
        });
        EXPECT_TRUE(child->Await());
        return child;
    }

    // The calls of the writer's commit, with nobody beside.
    int CallsOfTheCommit() {
        const TempFolder folder;
        MakeTables(folder.Path());
        board_ = {};
        const auto writer = Writer(folder.Path(), 0);
        writer->Signal();
        EXPECT_EQ(writer->Finish(), 1);
        EXPECT_TRUE(board_.writerAcknowledged) << board_.writerMessage;
        return board_.writerCalls;
    }

    // One round: false where the commit made fewer calls than `nth`.
    bool Round(int nth, Fate fate, const std::string& at) {
        const Case& test = GetParam();
        const TempFolder folder;
        MakeTables(folder.Path());
        board_ = {};
        const auto writer = Writer(folder.Path(), nth);
        std::vector<std::unique_ptr<ChildProcess>> sessions;
        for (int number = 0; number < static_cast<int>(test.sessions.size()); ++number) {
            sessions.push_back(SessionBeside(folder.Path(), number));
        }
        writer->Signal();
        if (writer->Receive() != HeldCalls::kHeld) {
            EXPECT_EQ(writer->Finish(), 1) << at;
            return false;
        }
        if (test.lockFileChanged) {
            namespace fs = std::filesystem;
            const std::string lockFile = folder.File(EngineManager().settings.lockFileName);
            fs::copy_file(lockFile, lockFile + ".copy");
            fs::rename(lockFile + ".copy", lockFile);
        }
        bool writerDied = false;
        const auto decide = [&](char word) {
            writer->Send(word);
            if (word == HeldCalls::kDie) {
                writerDied = writer->Finish() == 0;
            }
        };
        if (fate == Fate::DiesFirst) {
            decide(HeldCalls::kDie);
        }
        // One by one, each as far as it can come: held where it was to be, waiting for a lock, or done.
        std::vector<bool> held;
        for (const auto& session : sessions) {
            session->Signal();
            held.push_back(session->Receive() == HeldCalls::kHeld);
        }
        if (fate != Fate::DiesFirst) {
            decide(fate == Fate::GoesOn ? HeldCalls::kGoOn : HeldCalls::kDie);
        }
        for (std::size_t number = 0; number < sessions.size(); ++number) {
            if (held[number]) {
                sessions[number]->Send(HeldCalls::kGoOn);
            }
        }
        for (std::size_t number = 0; number < sessions.size(); ++number) {
            EXPECT_EQ(sessions[number]->Finish(), 0) << "session " << number << ", " << at;
        }
        const int writerEnd = writerDied ? 0 : writer->Finish();
        Inspect(folder.Path(), fate == Fate::GoesOn ? writerEnd == 1 : writerDied, at + ", held at " + board_.heldAt);
        return true;
    }

    void Inspect(const std::string& folder, bool writerAsTold, const std::string& at) {
        const Case& test = GetParam();
        EXPECT_TRUE(writerAsTold) << "the writer did not end as told, " << at;
        // Where the lock file was replaced, a session may be told so, or that a file of the table was changed under it.
        const auto allowed = [&](int error, const std::string& message) {
            return error == 0 || (test.lockFileChanged && (error == kErrorLockFileChanged ||
                                                           message.find("removed, replaced or cut") != message.npos));
        };
        EXPECT_TRUE(allowed(board_.writerError, board_.writerMessage))
            << board_.writerMessage << ", the writer, " << at;
        for (std::size_t number = 0; number < test.sessions.size(); ++number) {
            const auto& answer = board_.sessions[number];
            const std::string session = "session " + std::to_string(number) + ", " + at;
            EXPECT_FALSE(IsLockRefusal(answer.error)) << answer.message << ", " << session;
            EXPECT_TRUE(allowed(answer.error, answer.message)) << answer.message << ", " << session;
            EXPECT_LT(answer.milliseconds, kLockTimeout * 1000 / 2) << "waited for a time-out, " << session;
            longest_ = std::max(longest_, answer.milliseconds);
            EXPECT_FALSE(answer.readPart) << "read the writer's commit in part, " << session;
        }

        TableUser next(folder);
        std::optional<bool> written;
        for (const char* table : {kTables[0], kTables[1], kTables[2], kSide}) {
            EXPECT_EQ(FaultsOf(*next.Closed(table)), std::vector<std::string>{}) << table << ", " << at;
            const std::vector<Row> found = AllRows(*next.Open(table));
            const bool writers = IsWriters(test, table);
            if (writers && !written) {
                written = !found.empty() && found.front()[1] == "writer's";
            }
            std::vector<Row> rows = Rows(writers && *written, test.large);
            for (std::size_t number = 0; number < test.sessions.size(); ++number) {
                const Session& session = test.sessions[number];
                if (board_.sessions[number].acknowledged &&
                    std::ranges::find(session.tables, std::string(table)) != session.tables.end()) {
                    rows.push_back(SessionRow(static_cast<int>(number)));
                }
            }
            EXPECT_TRUE(found == rows) << table << " " << Difference(found, rows)
                                       << ": an acknowledged commit lost, or one there in part, " << at;
        }
        EXPECT_TRUE(*written || !board_.writerAcknowledged) << "the writer's acknowledged commit lost, " << at;
        for (std::size_t number = 0; number < test.sessions.size(); ++number) {
            EXPECT_TRUE(*written || !board_.sessions[number].sawWriters)
                << "session " << number << " read a commit that was then undone, " << at;
        }
    }

    int longest_ = 0;  // of the sessions' statements, in milliseconds
    Board& board_ =
        *new (mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) Board{};

private:
    LockTimeouts timeouts_{kLockTimeout};
};

const char* NameOf(Fate fate) {
    switch (fate) {
        case Fate::GoesOn: return "goes on";
        case Fate::DiesAfter: return "dies after";
        case Fate::DiesFirst: return "dies first";
    }
    return "";
}

TEST_P(HeldWriter, LeavesEveryAcknowledgedCommitAndStallsNobody) {
    const Case& test = GetParam();
    ASSERT_LE(test.sessions.size(), kMostSessions);
    const int calls = CallsOfTheCommit();
    ASSERT_GT(calls, 0);
    const int stops = std::min(calls, FaultRuns(test.stops));
    int rounds = 0;
    for (int stop = 0; stop < stops && !HasFailure(); ++stop) {
        const int nth = 1 + static_cast<int>(static_cast<long long>(stop) * calls / stops);
        for (const Fate fate : test.fates) {
            rounds +=
                Round(nth, fate, "call " + std::to_string(nth) + " of " + std::to_string(calls) + ", " + NameOf(fate))
                    ? 1
                    : 0;
        }
    }
    RecordProperty("calls", calls);
    RecordProperty("rounds", rounds);
    RecordProperty("longestStatementMs", longest_);
}

constexpr unsigned kAtJournalRead = FaultyFileSystem::kRead;
constexpr unsigned kAtJournalOpen = FaultyFileSystem::kOpen;

const Case kCases[] = {
    {.what = "one_table_small_read_and_insert",
     .tables = 1,
     .flush = false,
     .sessions = {{Act::Read, {"head"}}, {Act::Insert, {"head"}}}},
    {.what = "two_tables_small_inserts_through_each", .sessions = {{Act::Insert, {"head"}}, {Act::Insert, {"line"}}}},
    {.what = "two_tables_large_transactions_beside_a_new_session",
     .large = true,
     .sessions = {{Act::NamedTransaction, {"line"}},
                  {Act::Transaction, {"head", "line"}, false},
                  {Act::Read, {"head"}}}},
    {.what = "three_tables_large_unflushed",
     .tables = 3,
     .large = true,
     .flush = false,
     .sessions = {{Act::Insert, {"item"}}, {Act::Read, {"line"}}, {Act::Transaction, {"head"}}}},
    // One session's first write looks at the folder's journals for one to take, held there while another reads.
    {.what = "a_look_for_a_journal_to_take_beside_a_read",
     .tables = 3,
     .sessions = {{Act::Insert, {kSide}, false, kAtJournalRead}, {Act::Read, {"line"}}},
     .fates = {Fate::DiesFirst, Fate::GoesOn}},
    // The writer dead, a first write's look holds its journal while another session meets its mark: the second
    // settles the journal, or waits for it, and never takes it for a live writer's and writes past it.
    {.what = "a_look_for_a_journal_to_take_beside_a_write",
     .large = true,
     .sessions = {{Act::Insert, {kSide}, true, kAtJournalRead}, {Act::Insert, {"line"}}},
     .fates = {Fate::DiesFirst},
     .stops = 12},
    {.what = "a_look_for_a_journal_to_take_beside_a_transaction",
     .tables = 1,
     .sessions = {{Act::Insert, {kSide}, false, kAtJournalRead}, {Act::NamedTransaction, {"head"}}},
     .fates = {Fate::DiesFirst, Fate::DiesAfter}},
    // Two sessions meet the death through different tables, the first held as it comes to the journal.
    {.what = "one_death_settled_through_two_tables",
     .sessions = {{Act::Insert, {"head"}, true, kAtJournalOpen}, {Act::Insert, {"line"}}},
     .fates = {Fate::DiesFirst, Fate::DiesAfter},
     .stops = 12},
    {.what = "one_death_settled_through_three_tables",
     .tables = 3,
     .sessions = {{Act::Read, {"head"}, true, kAtJournalOpen},
                  {Act::NamedTransaction, {"line"}, true, kAtJournalOpen},
                  {Act::Insert, {"item"}}},
     .fates = {Fate::DiesFirst}},
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.what;
}

INSTANTIATE_TEST_SUITE_P(, HeldWriter, ::testing::ValuesIn(kCases), CaseName);

// A writer of the lock file's old name, held between its check of the lock file and its table writes. They read and
// lose commits in part until no session reads or writes a table while a journal of it, from a session of another
// lock file, may be live.
const Case kLockFileReplaced[] = {
    {.what = "lock_file_replaced_beside_a_new_session",
     .sessions = {{Act::Transaction, {"head", "line"}, false}},
     .fates = {Fate::DiesAfter, Fate::DiesFirst, Fate::GoesOn},
     .lockFileChanged = true,
     .stops = 12},
    {.what = "lock_file_replaced_beside_kept_and_new_sessions",
     .tables = 1,
     .large = true,
     .sessions = {{Act::Insert, {"head"}}, {Act::Insert, {"head"}, false}, {Act::Read, {"head"}, false}},
     .lockFileChanged = true},
};

INSTANTIATE_TEST_SUITE_P(DISABLED_UntilLockFilesAreKeptApart, HeldWriter, ::testing::ValuesIn(kLockFileReplaced),
                         CaseName);

}  // namespace
}  // namespace dovudu
