#include "engine/storage/files/side_by_side.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace dovudu {
namespace {

// More jobs than threads wait in the queue, or run on the caller's thread.
constexpr std::size_t kMostThreads = 64;

// The jobs of one call, and how many of them have not finished.
struct Batch {
    std::size_t left = 0;
    std::condition_variable done;
};

struct Job {
    const std::function<void()>* work;
    Batch* batch;
};

// 1. Every queued job belongs to a caller that is waiting in Run for its batch.
// 2. `busy_` counts the jobs that threads have taken and not finished; every other thread waits for work or is about
//    to, so that jobs find a thread while there are at least `busy_` plus the queued ones.
// 3. It is never destroyed, so that a commit made while the program's statics go still finds it, and its threads
//    never end; the process ends them.
// 4. A child process that a fork makes has none of its threads, and may have its lock or its waiting threads' marks
//    in a state that nothing in it will end, so it takes new ones. The old stay reachable: they are not a leak.
class SyncThreads {
public:
    explicit SyncThreads(SyncThreads* before = nullptr) : before_(before) {}

    void Run(std::span<const std::function<void()>> jobs) {
        Batch batch{.left = jobs.size() - 1};
        {
            const std::lock_guard lock(mutex_);
            for (const std::function<void()>& job : jobs.first(jobs.size() - 1)) {
                queue_.push_back({&job, &batch});
            }
            while (threads_ < busy_ + queue_.size() && threads_ < kMostThreads && MakeThread()) {
                ++threads_;
            }
        }
        work_.notify_all();
        {
            // A thread that is still starting may hold a lock of the runtime's, which a fork made after this call
            // returns would leave held for good in the child: the call returns only once its threads run here.
            std::unique_lock lock(mutex_);
            started_.wait(lock, [this] { return running_ == threads_; });
        }
        jobs.back()();

        std::unique_lock lock(mutex_);
        while (batch.left > 0) {
            // One that no thread took runs here.
            const auto mine = std::ranges::find(queue_, &batch, &Job::batch);
            if (mine == queue_.end()) {
                batch.done.wait(lock);
                continue;
            }
            const std::function<void()>* const work = mine->work;
            queue_.erase(mine);
            lock.unlock();
            (*work)();
            lock.lock();
            --batch.left;
        }
    }

private:
    bool MakeThread() {
        try {
            std::thread([this] { Serve(); }).detach();
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }

    [[noreturn]] void Serve() {
        std::unique_lock lock(mutex_);
        ++running_;
        started_.notify_all();
        for (;;) {
            work_.wait(lock, [this] { return !queue_.empty(); });
            const Job job = queue_.front();
            queue_.pop_front();
            ++busy_;
            lock.unlock();
            (*job.work)();
            lock.lock();
            --busy_;
            if (--job.batch->left == 0) {
                job.batch->done.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable work_;
    std::deque<Job> queue_;
    std::condition_variable started_;
    std::size_t threads_ = 0;
    std::size_t running_ = 0;  // threads that have begun to serve
    std::size_t busy_ = 0;
    SyncThreads* before_;
};

SyncThreads* current = nullptr;
std::once_flag made;

SyncThreads& CurrentThreads() {
    std::call_once(made, [] {
        current = new SyncThreads;
        pthread_atfork(nullptr, nullptr, [] { current = new SyncThreads(current); });
    });
    return *current;
}

}  // namespace

void RunSideBySide(std::span<const std::function<void()>> jobs) {
    if (jobs.empty()) {
        return;
    }
    if (jobs.size() > 1) {
        CurrentThreads().Run(jobs);
        return;
    }
    jobs.front()();
}

}  // namespace dovudu
