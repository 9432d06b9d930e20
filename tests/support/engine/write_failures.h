#pragma once

// Fails the writes of one piece of work in turn, to show that wherever it is cut off it leaves nothing half done.
//
//     const int rounds = FailEachWriteInTurn(faults, [&] { return [&] { FinaliseOrder(...); }; },
//                                            [&] { ASSERT_TRUE(StoredFiles(folder) == before); });

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/support/engine/faulty_file_system.h"

namespace testing_support {

// The content of each file in the folder, but the locks and the sessions' journals.
std::map<std::string, std::string> StoredFiles(const std::filesystem::path& folder);

// Runs rounds of the work, failing in round n its nth call of these kinds, until a round gets through without meeting
// the fault. `prepare` sets up a round and gives its work; `afterFailure` checks what a failed round left. A round
// must be refused, by an exception, exactly when it met the fault. Stops at the first fatal failure of a check. Gives
// the number of rounds, the last being the one that got through.
int FailEachWriteInTurn(FaultyFileSystem& faults, const std::function<std::function<void()>()>& prepare,
                        const std::function<void()>& afterFailure,
                        unsigned kinds = FaultyFileSystem::kWrite | FaultyFileSystem::kFlush);

}  // namespace testing_support
