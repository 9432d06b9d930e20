// A writer dies with the journal of a commit of two tables live, while sessions in processes of their own keep one
// table each open, as a program's windows do. At one moment each reads, writes or starts a transaction through its own
// table, and so learns of the death through another table of the journal than the others do. Each meets the others'
// settling of that one journal, and gets its answer as soon as the journal is settled, not after a lock's time-out.

#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/engine/child_process.h"
#include "tests/support/engine/dying_writer.h"
#include "tests/support/engine/faulty_file_system.h"

namespace dovudu {
namespace {

using namespace testing_support;
using namespace std::chrono;

// Seconds, for every lock of the lock file: a session that waits for another's settling waits this long, then is
// refused.
constexpr int kLockTimeout = 3;
constexpr int kMostSessions = 4;

enum class Act { Read, Insert, NamedTransaction, Transaction };

struct Session {
    const char* table;
    Act act;
};

struct Case {
    const char* what;
    std::vector<Session> sessions;
    bool share = false;        // the sessions' files are on another machine, whose headers they cannot watch
    bool wroteTables = false;  // the writer began to write its tables, which moves their stamps
    int journalWrite = 0;      // else, or halfway through this write of its journal (DyingWriter)

    friend void PrintTo(const Case& test, std::ostream* out) { *out << test.what; }
};

Row Original(int id) {
    return {std::to_string(id), "row " + std::to_string(id)};
}

std::vector<Row> OriginalRows() {
    std::vector<Row> rows;
    for (int id = 1; id <= 3; ++id) {
        rows.push_back(Original(id));
    }
    return rows;
}

// Each session that writes adds a row of its own.
Row Added(int session) {
    return {std::to_string(10 + session), "added by " + std::to_string(session)};
}

// The dead commit changes row 1 and adds row 100 to each of its tables.
void DeadChange(TDOVUDUCursor& table) {
    if (!table.SetToRecordNumber(1)) {
        throw std::logic_error("no row 1");
    }
    EditCurrentRow(table, 2, "dead writer's");
    AppendRows(table, {{"100", "dead writer's"}});
}

// What the sessions beside tell the test.
struct Answers {
    std::atomic<int> atJournal;  // sessions that have come to the dead writer's journal
    struct {
        int error;
        int milliseconds;
        bool deadCommitSeen;
    } of[kMostSessions];
};

class OneDeathManyTables : public ::testing::TestWithParam<Case> {
protected:
    ~OneDeathManyTables() override { munmap(&answers_, sizeof answers_); }

    // Keeps its table open from before the writer dies; once signalled, acts through it. It waits at its first look
    // at a journal until every session beside has come to one, for a while, so that each has met the death through
    // its own table, and taken whatever that made it take, before any goes on.
    std::unique_ptr<ChildProcess> SessionBeside(const std::string& folder, int number, int sessions, bool share) {
        const Session session = GetParam().sessions[number];
        auto child = std::make_unique<ChildProcess>([=, this](const ChildProcess::Line& parent) {
            FaultyFileSystem faults(share ? FaultyFileSystem::Headers::Unwatched : FaultyFileSystem::Headers::Watched);
            faults.onAnotherMachine = share;
            bool acting = false;
            bool arrived = false;
            faults.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
                if (!acting || call != FaultyFileSystem::kOpen || !path.ends_with(".jnl") ||
                    std::exchange(arrived, true)) {
                    return;
                }
                ++answers_.atJournal;
                const auto until = steady_clock::now() + seconds(1);
                while (answers_.atJournal < sessions && steady_clock::now() < until) {
                    std::this_thread::sleep_for(milliseconds(1));
                }
            };
            TableUser user(folder);
            const CursorPtr table = user.Open(session.table);
            AllRows(*table);
            parent.Signal();
            parent.Await();
            acting = true;
            std::vector<Row> rows;
            const auto started = steady_clock::now();
            auto& answer = answers_.of[number];
            answer.error = EngineErrorOf([&] {
                switch (session.act) {
                    case Act::Read: break;
                    case Act::Insert: AppendRows(*table, {Added(number)}); break;
                    case Act::NamedTransaction:
                    case Act::Transaction:
                        user.Database().StartTransaction(session.act == Act::NamedTransaction
                                                             ? std::vector<std::string>{session.table}
                                                             : std::vector<std::string>{});
                        AppendRows(*table, {Added(number)});
                        user.Database().CommitTransaction(false);
                        break;
                }
                rows = AllRows(*table);
            });
            answer.milliseconds = static_cast<int>(duration_cast<milliseconds>(steady_clock::now() - started).count());
            answer.deadCommitSeen = answer.error == 0 && (rows.front() != Original(1) || rows.back()[0] == "100");
            return 0;
        });
        EXPECT_TRUE(child->Await());
        return child;
    }

    Answers& answers_ =
        *new (mmap(nullptr, sizeof(Answers), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) Answers{};

private:
    LockTimeouts timeouts_{kLockTimeout};
};

TEST_P(OneDeathManyTables, EachSessionIsAnsweredOnceTheJournalIsSettled) {
    const Case& test = GetParam();
    const int sessions = static_cast<int>(test.sessions.size());
    ASSERT_LE(sessions, kMostSessions);
    const TempFolder folder;
    {
        TableUser maker(folder.Path());
        for (const char* table : {"head", "line"}) {
            AppendRows(*maker.Create(
                           table, StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Note", DataType::String, 40)},
                                              IndexOn("", {1}))),
                       OriginalRows());
        }
    }

    std::vector<std::unique_ptr<ChildProcess>> beside;
    const DyingWriter writer{.folder = folder.Path(),
                             .table = "head",
                             .journalWrite = test.journalWrite,
                             .wroteTables = test.wroteTables,
                             .change = DeadChange,
                             .others = {"line"}};
    ASSERT_TRUE(DieCommitting(writer, [&] {
        for (int number = 0; number < sessions; ++number) {
            beside.push_back(SessionBeside(folder.Path(), number, sessions, test.share));
        }
    }));
    for (const auto& session : beside) {
        session->Signal();
    }
    for (int number = 0; number < sessions; ++number) {
        EXPECT_EQ(beside[number]->Finish(), 0) << "session " << number;
    }
    EXPECT_EQ(answers_.atJournal, sessions) << "sessions that met the death";
    for (int number = 0; number < sessions; ++number) {
        const auto& answer = answers_.of[number];
        EXPECT_EQ(answer.error, 0) << "session " << number;
        EXPECT_LT(answer.milliseconds, kLockTimeout * 1000 / 2) << "session " << number << " waited for a time-out";
        EXPECT_FALSE(answer.deadCommitSeen) << "session " << number;
    }

    TableUser next(folder.Path());
    for (const std::string table : {"head", "line"}) {
        EXPECT_EQ(FaultsOf(*next.Closed(table)), std::vector<std::string>{}) << table;
        std::vector<Row> rows = OriginalRows();
        for (int number = 0; number < sessions; ++number) {
            if (test.sessions[number].table == table && test.sessions[number].act != Act::Read) {
                rows.push_back(Added(number));
            }
        }
        EXPECT_EQ(AllRows(*next.Open(table)), rows) << table;
    }
}

constexpr Session kReadHead{"head", Act::Read}, kReadLine{"line", Act::Read};
constexpr Session kInsertHead{"head", Act::Insert}, kInsertLine{"line", Act::Insert};
constexpr Session kNamedHead{"head", Act::NamedTransaction}, kNamedLine{"line", Act::NamedTransaction};
constexpr Session kTransactionHead{"head", Act::Transaction};

const Case kCases[] = {
    {.what = "reads", .sessions = {kReadHead, kReadLine}, .wroteTables = true},
    {.what = "reads_on_a_share", .sessions = {kReadHead, kReadLine}, .share = true},
    {.what = "inserts", .sessions = {kInsertHead, kInsertLine}},
    {.what = "inserts_on_a_share", .sessions = {kInsertHead, kInsertLine}, .share = true},
    {.what = "transactions_naming_their_tables", .sessions = {kNamedHead, kNamedLine}},
    {.what = "transactions_naming_their_tables_on_a_share", .sessions = {kNamedHead, kNamedLine}, .share = true},
    {.what = "transaction_beside_a_read", .sessions = {kTransactionHead, kReadLine}, .wroteTables = true},
    {.what = "transaction_beside_a_read_on_a_share", .sessions = {kTransactionHead, kReadLine}, .share = true},
    {.what = "three_sessions", .sessions = {kReadHead, kNamedHead, kInsertLine}, .wroteTables = true},
    {.what = "four_reads_on_a_share", .sessions = {kReadHead, kReadLine, kReadHead, kReadLine}, .share = true},
    {.what = "inserts_beside_a_journal_written_halfway", .sessions = {kInsertHead, kInsertLine}, .journalWrite = 1},
    {.what = "reads_beside_a_journal_written_halfway_on_a_share",
     .sessions = {kReadHead, kReadLine},
     .share = true,
     .journalWrite = 2},
};

INSTANTIATE_TEST_SUITE_P(, OneDeathManyTables, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace dovudu
