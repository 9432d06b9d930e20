// Compares the answers to generated statements with SQLite's. KOVRA_SQL_SEEDS asks for more seeds than the usual few.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "query_generator.h"
#include "sql_database.h"

namespace dovudu {
namespace {

using namespace testing_support;

// Every twentieth statement is a change, so a seed runs up to 380 queries and 20 changes.
constexpr int kStatementsPerSeed = 400;

// Runs statements in an in-memory SQLite database and writes each row as text, its values joined
// by " | ", so that rows can be compared as strings.
class Reference {
public:
    Reference() {
        sqlite3* handle = nullptr;
        sqlite3_open(":memory:", &handle);
        database_.reset(handle);
    }

    // Runs a single statement and throws if it fails. One that cannot be prepared leaves the
    // handle null, so the loop is skipped, the status stays SQLITE_ERROR and the check after the
    // loop reports it.
    TextRows Run(const std::string& sql) {
        sqlite3_stmt* handle = nullptr;
        sqlite3_prepare_v2(database_.get(), sql.c_str(), -1, &handle, nullptr);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(handle, sqlite3_finalize);
        TextRows rows;
        int status = SQLITE_ERROR;
        while (handle != nullptr && (status = sqlite3_step(handle)) == SQLITE_ROW) {
            std::vector<std::string> values;
            for (int column = 0; column < sqlite3_column_count(handle); ++column) {
                values.push_back(TextOf(handle, column));
            }
            rows.push_back(fmt::format("{}", fmt::join(values, " | ")));
        }
        if (status != SQLITE_DONE) {
            throw std::runtime_error(fmt::format("{} in {}", sqlite3_errmsg(database_.get()), sql));
        }
        return rows;
    }

private:
    static std::string TextOf(sqlite3_stmt* statement, int column) {
        switch (sqlite3_column_type(statement, column)) {
            case SQLITE_NULL: return "NULL";
            case SQLITE_TEXT: return reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            // Integers and floats take the same path, so 2 and 2.0 both give "2". Adding 0.0 turns
            // negative zero into zero, so that it does not print as "-0".
            default: return fmt::format("{:.15g}", sqlite3_column_double(statement, column) + 0.0);
        }
    }

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> database_{nullptr, sqlite3_close};
};

using SeedAndIndexes = std::tuple<unsigned, bool>;

class Differential : public testing::TestWithParam<SeedAndIndexes> {
protected:
    void RunOnBoth(const Twin& statement) {
        SCOPED_TRACE(statement.ours);
        // SQLite goes first and its errors are not caught here: a statement that it refuses ends
        // the test at once, while one that only our engine refuses is a failed expectation.
        reference_.Run(statement.reference);
        EXPECT_NO_THROW(database_.Run(statement.ours));
    }

    void Compare(const GeneratedQuery& query, bool requestLive) {
        SCOPED_TRACE(query.text.ours);
        TextRows expected = reference_.Run(query.text.reference);
        TextRows actual;
        ASSERT_NO_THROW(actual = database_.Run(query.text.ours, requestLive));
        // Without ORDER BY the order of the rows is free, so both sides are sorted first. Ordered
        // results are compared as they come.
        if (!query.ordered) {
            std::ranges::sort(expected);
            std::ranges::sort(actual);
        }
        EXPECT_EQ(actual, expected) << query.text.reference;
    }

    SqlDatabase database_;
    Reference reference_;
};

TEST_P(Differential, AnswersAgreeWithSQLite) {
    const auto [seed, indexed] = GetParam();
    QueryGenerator generator(seed);
    for (const Twin& statement : generator.Tables()) {
        RunOnBoth(statement);
    }
    // The indexes are generated even if they are not created, because generating them draws random
    // numbers. Both runs of a seed thus start from the same tables and get the same statements,
    // and must give the same answers.
    for (const std::string& index : generator.Indexes()) {
        if (indexed) {
            database_.Run(index);
        }
    }
    // Stops at the first failure: after a change that went wrong the two databases may differ, and
    // later comparisons would tell nothing new.
    for (int step = 1; step <= kStatementsPerSeed && !HasFailure(); ++step) {
        if (step % 20 == 0) {
            // Takes t1, t2 and t0 in turn: step 20 gives 1, step 40 gives 2 and step 60 gives 0.
            const int table = step / 20 % 3;
            const Twin change = generator.Change(table);
            SCOPED_TRACE(change.ours);
            RunOnBoth(change);
            // A change returns no rows to compare, so the whole table is read back from both
            // sides.
            const std::string everything = fmt::format("SELECT * FROM t{}", table);
            Compare({{everything, everything}}, false);
        } else {
            Compare(generator.Select(), step % 2 == 0);
        }
    }
}

// Mixes of outer and inner joins. A join starts from the last table that its condition names, and one that starts from
// the target of an outer join is part of that outer join; SQLite is given the same query with that nesting written out.
TEST(JoinNesting, AgreesWithSQLite) {
    SqlDatabase ours;
    Reference reference;
    const char* const setup[] = {
        "CREATE TABLE C (Id INTEGER, Name VARCHAR(10))",
        "INSERT INTO C VALUES (1, 'Acme')",
        "INSERT INTO C VALUES (2, 'Brand')",
        "INSERT INTO C VALUES (3, 'Cole')",
        "INSERT INTO C VALUES (4, 'Dunn')",
        "CREATE TABLE O (Num INTEGER, Cust INTEGER, Qty INTEGER)",
        "INSERT INTO O VALUES (10, 1, 2)",
        "INSERT INTO O VALUES (11, 1, 9)",
        "INSERT INTO O VALUES (12, 2, 3)",
        "INSERT INTO O VALUES (13, 3, 9)",
        "INSERT INTO O VALUES (14, 2, 1)",
    };
    for (const char* statement : setup) {
        reference.Run(statement);
        ours.Run(statement);
    }
    // Our text comes first, then SQLite's. In the first pair, customers 3 and 4 have no order
    // whose Qty is an Id in C. The nesting keeps them with nulls, which makes five rows, while a
    // plain reading from left to right would leave only (1, 10, 2), (2, 12, 3) and (2, 14, 1). In
    // the third pair, D.Id <> C.Id moves to the outer ON because C is not visible inside the
    // parentheses.
    const std::pair<const char*, const char*> cases[] = {
        {"C LEFT JOIN O ON C.Id = O.Cust INNER JOIN C AS D ON O.Qty = D.Id",
         "C LEFT JOIN (O INNER JOIN C AS D ON O.Qty = D.Id) ON C.Id = O.Cust"},
        {"C LEFT JOIN O ON C.Id = O.Cust JOIN C AS D ON D.Id = O.Qty AND D.Name <> 'Cole'",
         "C LEFT JOIN (O JOIN C AS D ON D.Id = O.Qty AND D.Name <> 'Cole') ON C.Id = O.Cust"},
        {"C LEFT JOIN O ON C.Id = O.Cust INNER JOIN C AS D ON O.Qty = D.Id AND D.Id <> C.Id",
         "C LEFT JOIN (O INNER JOIN C AS D ON O.Qty = D.Id) ON C.Id = O.Cust AND D.Id <> C.Id"},
        {"C LEFT JOIN O ON C.Id = O.Cust INNER JOIN C AS D ON D.Id = C.Id",
         "C LEFT JOIN O ON C.Id = O.Cust INNER JOIN C AS D ON D.Id = C.Id"},
        {"C INNER JOIN O ON C.Id = O.Cust LEFT JOIN C AS D ON O.Qty = D.Id",
         "C INNER JOIN O ON C.Id = O.Cust LEFT JOIN C AS D ON O.Qty = D.Id"},
        {"C LEFT JOIN O ON C.Id = O.Cust LEFT JOIN C AS D ON O.Qty = D.Id",
         "C LEFT JOIN (O LEFT JOIN C AS D ON O.Qty = D.Id) ON C.Id = O.Cust"},
        {"C LEFT JOIN O ON C.Id = O.Cust INNER JOIN C AS D ON O.Qty = D.Id INNER JOIN O AS P ON P.Cust = D.Id",
         "C LEFT JOIN (O INNER JOIN C AS D ON O.Qty = D.Id INNER JOIN O AS P ON P.Cust = D.Id) ON C.Id = O.Cust"},
        {"C LEFT JOIN O ON C.Id = O.Cust LEFT JOIN C AS D ON O.Qty = D.Id INNER JOIN O AS P ON P.Cust = D.Id",
         "C LEFT JOIN (O LEFT JOIN (C AS D INNER JOIN O AS P ON P.Cust = D.Id) ON O.Qty = D.Id) ON C.Id = O.Cust"},
        {"C LEFT JOIN O ON C.Id = O.Cust INNER JOIN C AS D ON O.Qty = D.Id LEFT JOIN O AS P ON P.Cust = D.Id",
         "C LEFT JOIN (O INNER JOIN C AS D ON O.Qty = D.Id LEFT JOIN O AS P ON P.Cust = D.Id) ON C.Id = O.Cust"},
        {"C LEFT JOIN O ON C.Id = O.Cust INNER JOIN O AS P ON P.Cust = C.Id INNER JOIN C AS D ON O.Qty = D.Id",
         "C INNER JOIN O AS P ON P.Cust = C.Id LEFT JOIN (O INNER JOIN C AS D ON O.Qty = D.Id) ON C.Id = O.Cust"},
        {"O RIGHT JOIN C ON C.Id = O.Cust INNER JOIN C AS D ON O.Qty = D.Id",
         "C LEFT JOIN (O INNER JOIN C AS D ON O.Qty = D.Id) ON C.Id = O.Cust"},
        {"C LEFT JOIN O ON C.Id = O.Cust RIGHT JOIN C AS D ON O.Qty = D.Id",
         "C AS D LEFT JOIN (C LEFT JOIN O ON C.Id = O.Cust) ON O.Qty = D.Id"},
    };
    for (const auto& [joins, nested] : cases) {
        // The second condition is applied after the joins, so it keeps only rows where an outer
        // join filled O with nulls: customers 3 and 4 in the first pair.
        for (const char* where : {"", " WHERE O.Num IS NULL"}) {
            const std::string extra = std::string(joins).find(" P ") != std::string::npos ? ", P.Num" : "";
            const std::string sql = "SELECT C.Id, O.Num, D.Id" + extra + " FROM " + joins + where;
            SCOPED_TRACE(sql);
            TextRows expected = reference.Run("SELECT C.Id, O.Num, D.Id" + extra + " FROM " + nested + where);
            TextRows actual;
            ASSERT_NO_THROW(actual = ours.Run(sql));
            std::ranges::sort(expected);
            std::ranges::sort(actual);
            EXPECT_EQ(actual, expected);
        }
    }
}

// Read while the tests are registered, so the variable has to be set before the program starts.
// Text that does not begin with a number makes std::stoul throw.
unsigned SeedCount() {
    const char* wanted = std::getenv("KOVRA_SQL_SEEDS");
    return wanted != nullptr ? static_cast<unsigned>(std::stoul(wanted)) : 4;
}

// Seeds count from 0, and each runs without and with indexes: the default of 4 seeds gives 8
// tests.
INSTANTIATE_TEST_SUITE_P(Seeds, Differential, testing::Combine(testing::Range(0U, SeedCount()), testing::Bool()));

}  // namespace
}  // namespace dovudu
