#include "engine/storage/files/side_by_side.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "tests/support/engine/child_process.h"

namespace dovudu {
namespace {

using testing_support::ChildProcess;

// Runs `count` jobs side by side, each adding to its own tally; true when each ran once.
bool RunsEachOnce(int count) {
    std::vector<std::atomic<int>> runs(count);
    std::vector<std::function<void()>> jobs;
    for (int i = 0; i < count; ++i) {
        jobs.emplace_back([&runs, i] { ++runs[i]; });
    }
    RunSideBySide(jobs);
    return std::ranges::all_of(runs, [](const std::atomic<int>& tally) { return tally == 1; });
}

// Commits of several sessions sync at once, and a process forked while threads wait, as the tests of a loss of power
// fork their writers, must still get its jobs run.
TEST(SideBySideTest, RunsEveryJobOnceFromManyCallersAndAfterAFork) {
    std::atomic<int> wrong = 0;
    {
        std::vector<std::jthread> callers;
        for (int caller = 0; caller < 8; ++caller) {
            callers.emplace_back([&wrong, caller] {
                for (int round = 0; round < 200; ++round) {
                    wrong += RunsEachOnce(1 + (caller + round) % 13) ? 0 : 1;
                }
            });
        }
    }
    EXPECT_EQ(wrong, 0);

    // Right after a run, while threads are still waking, is when a fork leaves them most in the middle of things.
    for (int fork = 0; fork < 20; ++fork) {
        ASSERT_TRUE(RunsEachOnce(13));
        ChildProcess child([](const ChildProcess::Line&) {
            alarm(30);  // rather than hang for ever
            return RunsEachOnce(6) && RunsEachOnce(13) ? 0 : 1;
        });
        ASSERT_EQ(child.Finish(), 0) << fork;
    }
}

}  // namespace
}  // namespace dovudu
