// What the case files cannot say: parameters, repeated runs, editing, progress, and text that is nearly SQL.

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/base/paths.h"
#include "engine/base/text/strings.h"
#include "query_generator.h"
#include "sql_database.h"
#include "tests/support/engine/faulty_file_system.h"

namespace dovudu {
namespace {

using namespace testing_support;
using testing::ElementsAre;

// Every test runs once for each link, on a freshly filled t and an empty u.
class Statements : public testing::TestWithParam<Link> {
protected:
    // 250 rows, numbered from 1; n is the number's last digit.
    Statements() {
        sql_.Run(
            "CREATE TABLE t (Id INTEGER, n INTEGER, Due DATE, Notes MEMO, PRIMARY KEY (Id));"
            "CREATE TABLE u (Id INTEGER)");
        // One query object is run 250 times, and setting Id once fills both places that name it:
        // 235 gets n = 5. Due and Notes are not listed, so they start as NULL.
        TDOVUDUQuery insert(sql_.Database(), "INSERT INTO t (Id, n) VALUES (:Id, :Id MOD 10)");
        for (int id = 1; id <= 250; ++id) {
            insert.SetParam("Id", id).ExecSQL();
        }
    }

    SqlDatabase sql_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(, Statements, kEveryLink, LinkName);

// The first run finds 235 and 245 by their digit alone, since no row is due on 2030-01-01. That
// holds in the second pass too, where 249 still has the date that the first pass gave it.
TEST_P(Statements, APreparedQueryFollowsItsParametersAndTheTable) {
    for (const bool live : {false, true}) {
        TDOVUDUQuery query(sql_.Database(), "SELECT Id FROM t WHERE Id > :Low AND (n = :Digit OR Due = :Due)");
        query.SetRequestLive(live);
        query.Prepare();
        query.SetParam("Low", 230).SetParam("Digit", 5).SetParam("Due", "2030-01-01").Open();
        EXPECT_THAT(RowsOf(query), ElementsAre("235", "245"));
        query.Close();

        sql_.Run("UPDATE t SET Due = '2030-01-02' WHERE Id = 249");
        // A fraction is compared with the integer Id as it is: 243.5 lets 244 in. 249 comes in
        // through its date, which was changed after the query was prepared.
        query.SetParam("Low", 243.5).SetParam("Digit", 4).SetParam("Due", "2030-01-02").Open();
        EXPECT_THAT(RowsOf(query), ElementsAre("244", "249"));
    }
}

// An empty value is stored as NULL, and a memo of nothing but blanks reads back as NULL too. The
// second run must replace all three values of the first.
TEST_P(Statements, ParametersCarryNullsAndLongTexts) {
    const QString notes(2000, 'x');
    TDOVUDUQuery update(sql_.Database(), "UPDATE t SET Notes = :Notes, n = :n WHERE Id = :Id");
    update.SetParam("Notes", notes).SetParam("n", {}).SetParam("Id", 1).ExecSQL();
    update.SetParam("Notes", "  ").SetParam("n", 7).SetParam("Id", 2).ExecSQL();
    EXPECT_THAT(sql_.Run("SELECT LENGTH(Notes), n FROM t WHERE Id = 1"), ElementsAre("2000 | NULL"));
    EXPECT_THAT(sql_.Run("SELECT Notes, n FROM t WHERE Id = 2"), ElementsAre("NULL | 7"));
}

// Both results take the edit, but only the live one works out Twice again, as 100, and changes the
// table. The pass that is not live must come first: it expects n to be 7 still, and the live pass
// leaves 50 there.
TEST_P(Statements, EditsReachTheTableOnlyThroughALiveResult) {
    for (const bool live : {false, true}) {
        TDOVUDUQuery query(sql_.Database(), "SELECT n AS Digit, n * 2 AS Twice FROM t WHERE Id = 7");
        query.SetRequestLive(live);
        query.Open();
        query.Edit();
        query.FieldByName("Digit").SetValue(50);
        query.Post();
        EXPECT_THAT(RowsOf(query), ElementsAre(live ? "50 | 100" : "50 | 14"));
        EXPECT_THAT(sql_.Run("SELECT n FROM t WHERE Id = 7"), ElementsAre(live ? "50" : "7"));
    }
}

// The target u exists already, so a Prepare that made or emptied it would lose the row put in
// here.
TEST_P(Statements, PreparingSelectIntoLeavesItsTargetAlone) {
    sql_.Run("INSERT INTO u VALUES (1)");
    TDOVUDUQuery query(sql_.Database(), "SELECT n INTO u FROM t");
    query.Prepare();
    query.UnPrepare();
    EXPECT_THAT(sql_.Run("SELECT Id FROM u"), ElementsAre("1"));
}

// Reading Saved without ORDER BY shows the order in which its rows were stored, so 2 before 1
// means that the sorted order was kept.
TEST_P(Statements, AResultIsSavedInItsOrder) {
    TDOVUDUQuery query(sql_.Database(), "SELECT Id FROM t WHERE Id < 3 ORDER BY Id DESC");
    query.Open();
    query.SaveToTable(sql_.Database().DatabaseName(), "Saved");
    EXPECT_THAT(sql_.Run("SELECT * FROM Saved"), ElementsAre("2", "1"));
}

// The first row, Id 1, gives 1 MOD 2 = 1 and uses up the limit. The 0 that Id 2 would give is
// never reached.
TEST_P(Statements, TheRowLimitCountsCandidates) {
    TDOVUDUQuery query(sql_.Database(), "SELECT DISTINCT n MOD 2 FROM t");
    query.SetMaxRowCount(1);
    query.Open();
    EXPECT_THAT(RowsOf(query), ElementsAre("1"));
}

// At 90 percent of 250 rows, two commits of 100 have been made and the third group is still open,
// so only that group is undone. The insert goes first because it needs t whole. At the end u holds
// 200 rows and t the 50 that were not deleted.
TEST_P(Statements, AnAbortUndoesAChangeBackToItsLastCommit) {
    for (const char* change :
         {"INSERT INTO u SELECT Id FROM t COMMIT INTERVAL 100", "DELETE FROM t COMMIT INTERVAL 100"}) {
        TDOVUDUQuery query(sql_.Database(), change);
        query.OnQueryProgress += [](int percent, bool& abort) { abort = percent >= 90; };
        query.ExecSQL();
        EXPECT_EQ(query.RowsAffected(), 200);
    }
    EXPECT_THAT(sql_.Run("SELECT COUNT(*) FROM u UNION SELECT COUNT(*) FROM t ORDER BY 1"), ElementsAre("50", "200"));
}

// Run to its end, this statement deletes nothing, as every Id is in the list. If the aborted
// sub-select were taken as an empty or partial list, NOT IN would hold for the rows it lacks and
// they would be deleted.
TEST_P(Statements, AnAbortedSubSelectChangesNothing) {
    TDOVUDUQuery query(sql_.Database(), "DELETE FROM t WHERE Id NOT IN (SELECT Id FROM t)");
    query.OnQueryProgress += [](int, bool& abort) { abort = true; };
    query.ExecSQL();
    EXPECT_THAT(sql_.Run("SELECT COUNT(*) FROM t"), ElementsAre("250"));
}

// A change that asks for a flush takes every commit that it makes to the disk: its journal, and the files of its table
// that it wrote, and where a commit before it asked no flush, every file of its table, which that one may have written.
// One that does not syncs nothing.
TEST(FlushedChanges, SyncWhereTheirCommitClauseAsksForIt) {
    // Declared before the database so that it outlives it.
    FaultyFileSystem files(FaultyFileSystem::Headers::Watched);
    SqlDatabase sql(Link::Local);
    sql.Run("CREATE TABLE t (Id INTEGER, n INTEGER, PRIMARY KEY (Id)); CREATE TABLE u (Id INTEGER, n INTEGER)");
    sql.Run("INSERT INTO t VALUES (1, 1); INSERT INTO u VALUES (1, 1)");
    std::set<std::string> synced;
    // Set only after the tables are made and filled, so that syncs from the setup are not counted.
    // Files are told apart by extension alone, and a set is enough because the number of syncs
    // does not matter.
    files.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
        if (call == FaultyFileSystem::kFlush) {
            synced.insert(std::string(dovudu::ExtractFileExt(path)));
        }
    };
    using Extensions = std::set<std::string>;
    // The cases run in order on the same table and build on each other: Id 3 is inserted, updated
    // twice and then deleted. The one row of u becomes 1 + 10 = 11. Rows 1, 4 and 11 are left for
    // the last check.
    const struct {
        const char* change;
        Extensions synced;
    } cases[] = {
        {"INSERT INTO t VALUES (2, 2)", {}},
        {"INSERT INTO t VALUES (3, 3) COMMIT FLUSH", {".jnl", ".dat", ".idx"}},
        {"INSERT INTO t (Id, n) VALUES (4, 4) COMMIT INTERVAL 10 FLUSH", {".jnl", ".dat", ".idx"}},
        {"INSERT INTO t SELECT Id + 10, n FROM u COMMIT FLUSH", {".jnl", ".dat", ".idx"}},
        {"UPDATE t SET n = 5 WHERE Id = 3", {}},
        {"UPDATE t SET n = 6 WHERE Id = 3 COMMIT FLUSH", {".jnl", ".dat", ".idx"}},
        {"DELETE FROM t WHERE Id = 2", {}},
        {"DELETE FROM t WHERE Id = 3 COMMIT FLUSH", {".jnl", ".dat", ".idx"}},
    };
    for (const auto& [change, expected] : cases) {
        synced.clear();
        sql.Run(change);
        EXPECT_EQ(synced, expected) << change;
    }
    // The callback refers to synced, which is destroyed before the database and the file system.
    // Clearing it keeps a sync during their closing from reaching a set that is gone.
    files.onCall = {};
    EXPECT_THAT(sql.Run("SELECT Id, n FROM t ORDER BY Id"), ElementsAre("1 | 1", "4 | 4", "11 | 1"));
}

// Three ways to nest 5,000 deep: brackets, sub-selects, and a chain of ORs that has no brackets at
// all. Each must end in a parse error and not in an exhausted stack.
TEST_P(Statements, DeepNestingIsRefused) {
    const auto repeat = [](std::string_view text) { return fmt::format("{}", fmt::join(std::vector(5000, text), "")); };
    for (const std::string& sql :
         {"SELECT " + repeat("(") + "1" + repeat(")") + " FROM t",
          "SELECT Id FROM t WHERE " + repeat("Id IN (SELECT Id FROM t WHERE ") + "1 = 1" + repeat(")"),
          "SELECT Id FROM t WHERE Id = 1" + repeat(" OR Id = 1")}) {
        EXPECT_EQ(EngineErrorOf([&] { sql_.Run(sql); }), DOVUDU_SQLPARSE);
    }
}

// Drops, repeats and swaps the words of good statements.
TEST(DamagedText, GivesAnErrorOrAnAnswer) {
    SqlDatabase sql;
    QueryGenerator generator(1);
    for (const Twin& statement : generator.Tables()) {
        // Only the CREATE statements are used, and each table gets a single row of its own. The
        // first 15 characters are "CREATE TABLE", a blank and two more, so this relies on table
        // names of two characters.
        if (statement.ours.starts_with("CREATE")) {
            sql.Run(statement.ours + ";" + ReplaceString("CREATE TABLE", "INSERT INTO", statement.ours.substr(0, 15)) +
                    " VALUES (1, 2, NULL, 0.5, 'ab')");
        }
    }
    // Fixed seeds here and in the generator make every run try the same texts, so a failure can be
    // repeated.
    std::mt19937 random(1);
    for (int attempt = 0; attempt < 3000; ++attempt) {
        const std::string good = attempt % 8 == 0 ? generator.Change(0).ours : generator.Select().text.ours;
        // Blanks around the brackets make each one a word that can be damaged by itself. The empty
        // words left between neighbouring blanks are then removed.
        auto words = StringToList(ReplaceString(")", " ) ", ReplaceString("(", " ( ", good)), ' ');
        std::erase(words, "");
        std::string& damaged = words[random() % words.size()];
        // About one time in three the word is blanked out, otherwise another word of the same
        // statement is copied over it. The copy may be the same word, so some statements stay
        // good, which is why an answer is as welcome as an error.
        damaged = random() % 3 == 0 ? " " : words[random() % words.size()];
        const std::string text = fmt::format("{}", fmt::join(words, " "));
        try {
            sql.Run(text, attempt % 2 == 0);
        } catch (const EDOVUDUEngineError& error) {
            // A statement may fail only as bad SQL, as a failed execution or for a file that is
            // not there. Another error code, or an exception of another type, fails the test.
            EXPECT_THAT(error.ErrorCode(), testing::AnyOf(DOVUDU_SQLPARSE, DOVUDU_SQLEXEC, DOVUDU_OSENOENT)) << text;
        }
    }
}

}  // namespace
}  // namespace dovudu
