#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace dovudu {

// Calls a handler again and again on a thread of its own, for as long as the object lives. The interval runs from
// the end of the previous call. Destruction waits for a call under way. The handler must not throw.
class TimerThread {
public:
    TimerThread(std::chrono::milliseconds interval, std::function<void()> onTimer)
        : thread_([interval, onTimer = std::move(onTimer)](const std::stop_token& stop) {
              std::mutex mutex;
              std::unique_lock lock(mutex);
              std::condition_variable_any sleeper;
              while (!sleeper.wait_for(lock, stop, interval, [&] { return stop.stop_requested(); })) {
                  onTimer();
              }
          }) {}

private:
    std::jthread thread_;
};

}  // namespace dovudu
