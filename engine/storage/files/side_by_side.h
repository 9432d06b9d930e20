#pragma once

#include <functional>
#include <span>

namespace dovudu {

// Runs jobs side by side, each but the last on a thread kept for the purpose and the last on the caller's, and returns
// when all have run. The threads are made when first needed and then kept, waiting, for the life of the process:
// starting five for each synced commit took some 200 microseconds on a busy machine, against some 20 to wake them.
// A job that no thread takes, since none could be made, runs on the caller's, so every job runs. Jobs must not throw.
void RunSideBySide(std::span<const std::function<void()>> jobs);

}  // namespace dovudu
