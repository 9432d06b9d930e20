/*
 * Captures a folder's stored files and repeats a piece of work with the injected fault one call
 * later each round. Every round is prepared afresh, and the fault is disarmed before the results
 * are checked.
 */
#include "tests/support/engine/write_failures.h"

#include <gtest/gtest.h>

#include "tests/support/files/temp_folder.h"

namespace testing_support {

std::map<std::string, std::string> StoredFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && extension != ".lck" && extension != ".jnl")
            files[entry.path().filename()] = ReadFile(entry.path());
    }
    return files;
}

int FailEachWriteInTurn(FaultyFileSystem& faults, const std::function<std::function<void()>()>& prepare,
                        const std::function<void()>& afterFailure, unsigned kinds) {
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(testing::Message() << "failing call " << nth);
        const std::function<void()> work = prepare();
        faults.FailCall(kinds, nth);
        bool refused = false;
        try {
            work();
        } catch (const std::exception&) {
            refused = true;
        }
        faults.Disarm();
        EXPECT_EQ(refused, faults.Failed());
        // If the work makes three such calls, rounds 1 to 3 are refused and checked, and round 4
        // gets through, giving 4. A refusal that does not match the fault also ends the loop,
        // before afterFailure.
        if (!refused || testing::Test::HasFatalFailure() || refused != faults.Failed())
            return nth;
        afterFailure();
        if (testing::Test::HasFatalFailure())
            return nth;
    }
}

}  // namespace testing_support
