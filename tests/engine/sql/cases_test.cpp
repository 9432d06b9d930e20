// Runs the files in cases/, each in a database of its own. A statement begins in the first column and may go on in
// indented lines. The lines after it say what it must give:
//
//     > 1 | abc     a row; all of them, in order
//     # Id | Name   the column names
//     = 2           the number of rows affected
//     @ live        whether a result is live or canned when a live one is asked for
//     ~ text        part of the plan, but for blanks and line breaks; with @, of the run that asks for a live result
//     ! 11949 text  the error code and part of the message
//
// A SELECT without INTO runs twice, asking for a canned and for a live result. $FOLDER is the database's folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/base/text/strings.h"
#include "sql_database.h"
#include "tests/support/files/locations.h"

namespace dovudu {
namespace {

using namespace testing_support;
using testing::HasSubstr;

struct Case {
    int line = 0;
    std::string sql;
    std::map<char, std::vector<std::string>> expected;  // By the first character of the line.
};

std::filesystem::path CasesFolder() {
    return SourcePath("tests/engine/sql/cases");
}

std::vector<Case> ReadCases(const std::filesystem::path& path) {
    std::vector<Case> cases;
    std::ifstream file(path);
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        if (line.empty() || line.starts_with("--")) {
            continue;
        }
        if (line.starts_with(' ')) {
            cases.back().sql += '\n' + line;
        } else if (line.find_first_of(">#=@~!") == 0) {
            cases.back().expected[line[0]].push_back(line.substr(2));
        } else {
            cases.push_back({number, line});
        }
    }
    return cases;
}

std::string WithoutBlanks(std::string text) {
    std::erase_if(text, [](char c) { return c <= ' '; });
    return text;
}

std::string ColumnNames(const TDOVUDUQuery& query) {
    QStringList names;
    for (const platform::Field* field : query.Fields()) {
        names.append(field->Name());
    }
    return names.join(" | ").toStdString();
}

void CheckResult(TDOVUDUQuery& query, Case& step) {
    if (step.expected.contains('>') || !step.expected.contains('=')) {
        EXPECT_EQ(query.Active() ? RowsOf(query) : TextRows(), step.expected['>']);
    }
    for (const std::string& names : step.expected['#']) {
        EXPECT_EQ(ColumnNames(query), names);
    }
    for (const std::string& count : step.expected['=']) {
        EXPECT_EQ(std::to_string(query.RowsAffected()), count);
    }
    for (const std::string& kind : step.expected['@']) {
        EXPECT_EQ(query.ResultIsLive(), query.RequestLive() && kind == "live");
    }
    if (query.RequestLive() == !step.expected['@'].empty()) {
        const std::string plan = query.Plan().toStdString();
        for (const std::string& part : step.expected['~']) {
            EXPECT_NE(WithoutBlanks(plan).find(WithoutBlanks(part)), std::string::npos) << part << '\n' << plan;
        }
    }
}

void RunCase(SqlDatabase& database, Case step, bool requestLive) {
    TDOVUDUQuery query(database.Database(),
                       QString::fromStdString(ReplaceString("$FOLDER", database.Folder().Path(), step.sql)));
    query.SetRequestLive(requestLive);
    query.SetGeneratePlan(step.expected.contains('~'));
    const std::vector<std::string>& errors = step.expected['!'];
    try {
        query.ExecSQL();
    } catch (const EDOVUDUEngineError& error) {
        ASSERT_FALSE(errors.empty()) << error.what();
        std::string_view text = errors.front();
        EXPECT_EQ(std::to_string(error.ErrorCode()), Extract(text, ' ')) << error.what();
        EXPECT_THAT(error.what(), HasSubstr(std::string(text)));
        return;
    }
    EXPECT_THAT(errors, testing::IsEmpty()) << "No error was raised";
    CheckResult(query, step);
}

std::vector<std::string> CaseFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(CasesFolder())) {
        names.push_back(entry.path().stem());
    }
    std::ranges::sort(names);
    return names;
}

class SqlCases : public testing::TestWithParam<std::tuple<std::string, Link>> {};

TEST_P(SqlCases, GiveWhatIsExpected) {
    const auto& [file, link] = GetParam();
    SqlDatabase database(link);
    const std::filesystem::path path = CasesFolder() / (file + ".sql");
    for (const Case& step : ReadCases(path)) {
        const testing::ScopedTrace trace(path.c_str(), step.line, step.sql);
        RunCase(database, step, false);
        if (step.sql.starts_with("SELECT") && step.sql.find(" INTO ") == std::string::npos) {
            RunCase(database, step, true);
        }
    }
}

std::string RunName(const testing::TestParamInfo<SqlCases::ParamType>& run) {
    return std::get<0>(run.param) + '_' + LinkName({std::get<1>(run.param), run.index});
}

INSTANTIATE_TEST_SUITE_P(, SqlCases, testing::Combine(testing::ValuesIn(CaseFiles()), kEveryLink), RunName);

}  // namespace
}  // namespace dovudu
