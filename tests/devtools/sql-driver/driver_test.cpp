/*
 * Runs the sql-driver program on a temporary folder and checks the lines that it prints for VERIFY
 * TABLE and REPAIR TABLE. Each call of Run is a new process, so the table's files in the folder
 * are all that carries over from one call to the next. The test makes a table, damages its index
 * file between two runs, and then has it repaired.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <QProcess>
#include <filesystem>

#include "tests/support/files/locations.h"
#include "tests/support/files/temp_folder.h"

namespace testing_support {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

// The driver on a folder of tables: its answer to the statements, a line each.
class Driver : public testing::Test {
protected:
    std::vector<std::string> Run(const std::vector<std::string>& statements) {
        QProcess driver;
        driver.start(ProgramPath("sql-driver").c_str(), {QString::fromStdString(folder.Path())});
        for (const std::string& statement : statements)
            driver.write((statement + '\n').c_str());
        // Closing the channel gives the driver its end of input; without it a driver that reads to
        // the end would wait on and waitForFinished would time out.
        driver.closeWriteChannel();
        EXPECT_TRUE(driver.waitForFinished());
        std::vector<std::string> lines;
        for (const QByteArray& line : driver.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                lines.push_back(line.toStdString());
        return lines;
    }

    TempFolder folder;
};

// A verification's and a repair's findings reach the driver's output, and so does whether the table was sound.
TEST_F(Driver, VerifyAndRepairSayWhatTheyFound) {
    // Enough rows for the index file to have pages past its definitions, half of which are then cut off.
    constexpr int kRows = 300;
    std::vector<std::string> statements{"CREATE TABLE t (Id INTEGER NOT NULL, Name VARCHAR(100), PRIMARY KEY (Id))",
                                        "CREATE INDEX ByName ON t (Name)"};
    // Names fall as ids rise: id 1 gets "299" and id 300 gets "000", each followed by a space and
    // 90 dashes. That makes 94 characters, within the column's 100.
    for (int id = 1; id <= kRows; ++id)
        statements.push_back(fmt::format("INSERT INTO t (Id, Name) VALUES ({}, '{:0>3} {:->90}')", id, kRows - id, ""));
    statements.push_back("VERIFY TABLE t");
    const std::vector<std::string> made = Run(statements);
    // Each statement accounts for one line and VERIFY for three more, so 303 statements give 306
    // lines.
    ASSERT_EQ(made.size(), statements.size() + 3);
    EXPECT_THAT(std::vector(made.end() - 4, made.end()),
                ElementsAre(StartsWith("#log Verification of table t started at "),
                            StartsWith("#log Verification of table t completed at "), "#sound true", "#ok 0"));

    const std::filesystem::path index = folder.File("t.idx");
    // Only the index file is cut. The records stay whole, which is why the repair can bring back
    // all 300 rows.
    std::filesystem::resize_file(index, std::filesystem::file_size(index) / 2);
    const std::vector<std::string> damaged = Run({"VERIFY TABLE t"});
    EXPECT_THAT(damaged, Contains("#log Indexes do not match record data and are invalid"));
    EXPECT_THAT(std::vector(damaged.end() - 3, damaged.end()),
                ElementsAre(StartsWith("#log Verification of table t completed at "), "#sound false", "#ok 0"));

    const std::vector<std::string> repaired = Run({"REPAIR TABLE t", "VERIFY TABLE t", "SELECT COUNT(*) FROM t"});
    EXPECT_THAT(repaired, Contains(AllOf(StartsWith("#log "), EndsWith(", error fixed"))));
    // The final VERIFY prints "#sound true", as the next check shows, so this line is the
    // repair's: it tells how the table was found, not how it was left.
    EXPECT_THAT(repaired, Contains("#sound false"));
    // Four lines from VERIFY, then the count and the closing line of the SELECT.
    EXPECT_THAT(std::vector(repaired.end() - 6, repaired.end()),
                ElementsAre(StartsWith("#log Verification"), StartsWith("#log Verification"), "#sound true", "#ok 0",
                            std::to_string(kRows), "#ok 1"));
}

}  // namespace
}  // namespace testing_support
