#pragma once

#include <functional>
#include <span>

namespace dovudu {

// Runs jobs side by side: each but the last on a helper thread, the last on the caller's, and returns when all have
// run. The helpers are made as they are first needed and then kept for the process's life, waiting, since starting
// threads for every synced commit cost it more than its syncs share of the processor (some 40 microseconds each on
// a busy machine). A job that no helper takes, because none could be made, runs on the caller's thread; so every job
// runs whether threads can be had or not. The jobs must not throw.
void RunSideBySide(std::span<const std::function<void()>> jobs);

}  // namespace dovudu
