// A writer dies with the journal of a commit of two tables live, and other sessions, in processes of their own, write
// those tables while a session's first write looks at each journal of the folder for one to take. Whatever a session
// was told it committed stands, whoever settles the journal next; and a look refuses nobody's write.

#include <sys/mman.h>

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "tests/support/engine/child_process.h"
#include "tests/support/engine/dying_writer.h"
#include "tests/support/engine/fault_runs.h"
#include "tests/support/engine/faulty_file_system.h"

namespace dovudu {
namespace {

using namespace testing_support;

// Seconds, for every lock of the lock file: a session waits at most for the others' settling and writes, far less.
constexpr int kLockTimeout = 10;
constexpr int kMostSessions = 8;
// Line's rows whose memos a large dead commit rewrites: 2,000 bytes each, beside rows 1 to 3.
constexpr int kLargeRows = 200;

enum class Death { JournalWritten, TablesHalfWritten, TablesWritten };

TableStructure Structure() {
    return StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Note", DataType::String, 40),
                        FieldOf("Memo", DataType::Blob, 0, SubType::Memo)},
                       IndexOn("", {1}));
}

std::string Memo(int id, char fill) {
    std::string memo = "memo " + std::to_string(id) + " ";
    memo.resize(2000, fill);
    return memo;
}

// What head and line hold before the dead commit, and once it stands: it changes row 1 and adds row 1000 to each, and
// rewrites the memos of line's large rows.
std::vector<Row> RowsOf(const std::string& table, bool large, bool deadCommit) {
    std::vector<Row> rows;
    for (int id = 1; id <= 3; ++id) {
        rows.push_back({std::to_string(id), id == 1 && deadCommit ? "dead writer's" : "row " + std::to_string(id), ""});
    }
    for (int id = 4; large && table == "line" && id < 4 + kLargeRows; ++id) {
        rows.push_back({std::to_string(id), "large", Memo(id, deadCommit ? 'z' : 'a')});
    }
    if (deadCommit) {
        rows.push_back({"1000", "dead writer's", ""});
    }
    return rows;
}

void MakeTables(const std::string& folder, bool large) {
    TableUser maker(folder);
    for (const char* table : {"head", "line", "other"}) {
        AppendRows(*maker.Create(table, Structure()), RowsOf(table, large, false));
    }
}

// Rows 1 to 3, and the large rows, were added in order, each as its record of that number.
void DeadChange(TDOVUDUCursor& table) {
    if (!table.SetToRecordNumber(1)) {
        throw std::logic_error("no row 1");
    }
    EditCurrentRow(table, 2, "dead writer's");
    for (int id = 4; table.SetToRecordNumber(id); ++id) {
        EditCurrentRow(table, 3, Memo(id, 'z'));
    }
    AppendRows(table, {{"1000", "dead writer's", ""}});
}

DyingWriter WriterOf(const std::string& folder, Death death) {
    return {.folder = folder,
            .table = "head",
            .wroteTables = death == Death::TablesHalfWritten,
            .wroteAll = death == Death::TablesWritten,
            .change = DeadChange,
            .others = {"line"}};
}

// A commit that went to the disk and whose every piece is as it wrote it stands.
bool DeadCommitStands(Death death) {
    return death == Death::TablesWritten;
}

bool IsTableFile(const std::string& path) {
    return path.ends_with(".dat") || path.ends_with(".idx") || path.ends_with(".blb");
}

Row Added(int session) {
    return {std::to_string(300 + session), "added by " + std::to_string(session), ""};
}

// The Ids of the rows that are missing, there and not expected, or not as expected; empty where the rows are alike.
std::string Differences(const std::vector<Row>& rows, const std::vector<Row>& expected) {
    std::map<std::string, const Row*> wanted;
    for (const Row& row : expected) {
        wanted[row[0]] = &row;
    }
    std::string found;
    for (const Row& row : rows) {
        const auto want = wanted.find(row[0]);
        if (want == wanted.end()) {
            found += " unexpected " + row[0];
        } else {
            if (*want->second != row) {
                found += " changed " + row[0];
            }
            wanted.erase(want);
        }
    }
    for (const auto& [id, row] : wanted) {
        found += " missing " + id;
    }
    if (found.empty() && rows != expected) {
        found = " out of order";
    }
    return found;
}

// What the sessions in processes of their own tell the test.
struct Answers {
    int error[kMostSessions];
};

class LookedAtJournal : public ::testing::Test {
protected:
    ~LookedAtJournal() override { munmap(&answers_, sizeof answers_); }

    // Each table holds what the sessions that wrote it were told they added; head and line after the dead commit
    // where it stands, and before it where it does not, both alike; and every table is sound.
    void ExpectSettled(const std::string& folder, bool large, bool deadCommit,
                       const std::vector<std::pair<std::string, int>>& added) {
        TableUser next(folder);
        for (const std::string table : {"head", "line", "other"}) {
            EXPECT_EQ(FaultsOf(*next.Closed(table)), std::vector<std::string>{}) << table;
            std::vector<Row> rows = RowsOf(table, large, deadCommit && table != "other");
            for (const auto& [into, session] : added) {
                if (into == table && answers_.error[session] == 0) {
                    rows.push_back(Added(session));
                }
            }
            std::ranges::sort(rows, {}, [](const Row& row) { return std::stoi(row[0]); });
            EXPECT_EQ(Differences(AllRows(*next.Open(table)), rows), "") << table;
        }
    }

    Answers& answers_ =
        *new (mmap(nullptr, sizeof(Answers), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) Answers{};

private:
    LockTimeouts timeouts_{kLockTimeout};
};

// A session's first write, through a table of its own, stops at its look at the first journal of the folder, while
// it holds it, until the test lets it go on.
std::unique_ptr<ChildProcess> FirstWriteThatLooks(const std::string& folder, int& error) {
    auto child = std::make_unique<ChildProcess>([&folder, &error](const ChildProcess::Line& parent) {
        FaultyFileSystem faults(FaultyFileSystem::Headers::Watched);
        bool armed = false;
        faults.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
            if (armed && call == FaultyFileSystem::kRead && path.ends_with(".jnl")) {
                armed = false;
                parent.Signal();
                parent.Await();
            }
        };
        TableUser user(folder);
        const CursorPtr table = user.Open("other");
        AllRows(*table);
        parent.Signal();
        parent.Await();
        armed = true;
        error = EngineErrorOf([&] { AppendRows(*table, {Added(1)}); });
        return 0;
    });
    EXPECT_TRUE(child->Await());
    return child;
}

// When the dead writer's journal is looked at: while the session beside makes its whole write, or just as it has put
// the journal back and is to retire it.
enum class Moment { WholeWrite, Retiring };

struct Case {
    const char* what;
    Death death;
    Moment moment = Moment::WholeWrite;
    bool newSession = false;  // the writer beside opens line only after the death, else it keeps it open from before

    friend void PrintTo(const Case& test, std::ostream* out) { *out << test.what; }
};

class JournalLookedAtWhileWriting : public LookedAtJournal, public ::testing::WithParamInterface<Case> {};

// The writer beside adds a row to line, and at Moment::Retiring stops at its first open of a journal after it has
// looked at one and then at a table's file: the open that retires the journal that it has settled.
std::unique_ptr<ChildProcess> WriterBeside(const std::string& folder, const Case& test, int& error) {
    auto child = std::make_unique<ChildProcess>([&folder, test, &error](const ChildProcess::Line& parent) {
        FaultyFileSystem faults(FaultyFileSystem::Headers::Watched);
        bool armed = false;
        bool journalRead = false;
        bool tableTouched = false;
        faults.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
            if (!armed) {
                return;
            }
            const bool journal = path.ends_with(".jnl");
            if (journal && call == FaultyFileSystem::kOpen && tableTouched) {
                armed = false;
                parent.Signal();
                parent.Await();
            }
            journalRead |= journal && call == FaultyFileSystem::kRead;
            tableTouched |= journalRead && IsTableFile(path);
        };
        std::unique_ptr<TableUser> user;
        CursorPtr table;
        if (!test.newSession) {
            user = std::make_unique<TableUser>(folder);
            table = user->Open("line");
            AllRows(*table);
        }
        parent.Signal();
        parent.Await();
        armed = test.moment == Moment::Retiring;
        error = EngineErrorOf([&] {
            if (test.newSession) {
                user = std::make_unique<TableUser>(folder);
                table = user->Open("line");
            }
            AppendRows(*table, {Added(0)});
        });
        return 0;
    });
    EXPECT_TRUE(child->Await());
    return child;
}

TEST_P(JournalLookedAtWhileWriting, TheWriteStandsAndIsNotRefused) {
    const Case& test = GetParam();
    const TempFolder folder;
    MakeTables(folder.Path(), false);
    std::unique_ptr<ChildProcess> writer, looker;
    ASSERT_TRUE(DieCommitting(WriterOf(folder.Path(), test.death), [&] {
        writer = WriterBeside(folder.Path(), test, answers_.error[0]);
        looker = FirstWriteThatLooks(folder.Path(), answers_.error[1]);
    }));
    if (test.moment == Moment::WholeWrite) {
        looker->Signal();
        ASSERT_TRUE(looker->Await()) << "the look at the journal";
        writer->Signal();
        EXPECT_EQ(writer->Finish(), 0);
    } else {
        writer->Signal();
        ASSERT_TRUE(writer->Await()) << "the writer's settling";
        looker->Signal();
        ASSERT_TRUE(looker->Await()) << "the look at the journal";
        writer->Signal();
        EXPECT_EQ(writer->Finish(), 0);
    }
    looker->Signal();
    EXPECT_EQ(looker->Finish(), 0);
    EXPECT_EQ(answers_.error[0], 0) << "the write beside";
    EXPECT_EQ(answers_.error[1], 0) << "the first write that looked";
    ExpectSettled(folder.Path(), false, DeadCommitStands(test.death), {{"line", 0}, {"other", 1}});
}

const Case kCases[] = {
    {.what = "journal_written", .death = Death::JournalWritten},
    {.what = "tables_half_written", .death = Death::TablesHalfWritten},
    {.what = "tables_written", .death = Death::TablesWritten},
    {.what = "journal_written_new_session", .death = Death::JournalWritten, .newSession = true},
    {.what = "tables_half_written_new_session", .death = Death::TablesHalfWritten, .newSession = true},
    {.what = "journal_written_looked_at_as_it_is_retired", .death = Death::JournalWritten, .moment = Moment::Retiring},
    {.what = "tables_written_looked_at_as_it_is_retired", .death = Death::TablesWritten, .moment = Moment::Retiring},
};

INSTANTIATE_TEST_SUITE_P(, JournalLookedAtWhileWriting, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

// Sessions that keep head or line open, two each, and four that keep another table open, make their first writes at
// one moment after a large commit of head and line died. Each of head's and line's settles the journal, or waits for
// whoever does, before it writes; every first write looks at the folder's journals for one to take.
TEST_F(LookedAtJournal, FirstWritesAtOneMomentAfterALargeCommitDied) {
    const char* const kTables[] = {"head", "line", "other", "other"};
    for (const Death death : {Death::JournalWritten, Death::TablesHalfWritten, Death::TablesWritten}) {
        for (int run = 0; run < FaultRuns(4); ++run) {
            SCOPED_TRACE("death " + std::to_string(static_cast<int>(death)) + ", run " + std::to_string(run));
            const TempFolder folder;
            MakeTables(folder.Path(), true);
            std::vector<std::pair<std::string, int>> added;
            std::vector<std::unique_ptr<ChildProcess>> sessions;
            ASSERT_TRUE(DieCommitting(WriterOf(folder.Path(), death), [&] {
                for (int session = 0; session < kMostSessions; ++session) {
                    const std::string table = kTables[session % 4];
                    added.emplace_back(table, session);
                    answers_.error[session] = -1;
                    sessions.push_back(std::make_unique<ChildProcess>(
                        [&, &error = answers_.error[session], table, session](const ChildProcess::Line& parent) {
                            TableUser user(folder.Path());
                            const CursorPtr cursor = user.Open(table);
                            AllRows(*cursor);
                            parent.Signal();
                            parent.Await();
                            error = EngineErrorOf([&] { AppendRows(*cursor, {Added(session)}); });
                            return 0;
                        }));
                    ASSERT_TRUE(sessions.back()->Await());
                }
            }));
            for (const auto& session : sessions) {
                session->Signal();
            }
            for (int session = 0; session < kMostSessions; ++session) {
                EXPECT_EQ(sessions[session]->Finish(), 0) << "session " << session;
                EXPECT_EQ(answers_.error[session], 0) << "session " << session;
            }
            ExpectSettled(folder.Path(), true, DeadCommitStands(death), added);
            if (HasFailure()) {
                return;
            }
        }
    }
}

}  // namespace
}  // namespace dovudu
