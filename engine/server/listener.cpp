/*
 * Accepts connections on one thread and serves each on a worker thread. The acceptor queues a
 * socket in waiting_ and wakes a worker, which serves it and then waits for the next or ends. The
 * queue, the counters and the sets of sockets are shared under mutex_, which is let go while a
 * connection is served.
 */
#include "engine/server/listener.h"

namespace dovudu {
namespace {

constexpr std::size_t kMaxConnections = 4096;
// Those that have been told to end, and whose threads are still on their way out.
constexpr std::size_t kMostBeyondMax = 64;
constexpr std::chrono::milliseconds kPauseAfterFailure(100);

}  // namespace

Listener::Listener(const ListenerOptions& options, Service serve, MakeRoom makeRoom)
    : serve_(std::move(serve)),
      makeRoom_(std::move(makeRoom)),
      threadCacheSize_(options.threadCacheSize),
      socket_(Socket::Listen({.address = options.address, .port = options.port})),
      port_(socket_.LocalPort()),
      acceptor_([this] { AcceptConnections(); }) {}

// The order matters. Shutting down the socket ends the acceptor, so after the join no worker can
// be added. The workers are joined by clear() without the lock, since they need it to finish.
Listener::~Listener() {
    socket_.Shutdown();
    acceptor_.join();
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        for (const Socket* connection : served_)
            connection->Shutdown();
    }
    changed_.notify_all();
    workers_.clear();
}

void Listener::AcceptConnections() {
    for (;;) {
        try {
            Socket connection = socket_.Accept();
            if (!connection.IsOpen())
                return;
            HandOver(std::move(connection));
        } catch (const std::exception&) {
            // Out of handles or threads; connections that end give some back.
            std::this_thread::sleep_for(kPauseAfterFailure);
        }
    }
}

void Listener::HandOver(Socket connection) {
    const std::lock_guard lock(mutex_);
    // Erasing a jthread joins it. This wait is short, as a worker adds its id as its last act
    // under the lock.
    std::erase_if(workers_, [this](const std::jthread& worker) { return std::erase(ended_, worker.get_id()) > 0; });
    const std::size_t connections = served_.size() + waiting_.size();
    // From 4096 connections on, makeRoom_ must succeed; from 4160 on, the new one is dropped
    // unasked. makeRoom_ runs under mutex_, so it must not wait for a worker to finish.
    if (connections >= kMaxConnections &&
        (connections >= kMaxConnections + kMostBeyondMax || !makeRoom_ || !makeRoom_()))
        return;
    // Idle workers may already be spoken for: with 2 idle and 2 waiting, a third is needed.
    if (idle_ <= std::ssize(waiting_)) {
        workers_.emplace_back([this] { Work(); });
        ++idle_;
    }
    waiting_.push_back(std::move(connection));
    changed_.notify_one();
}

void Listener::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_)
            return;
        Socket connection = std::move(waiting_.front());
        waiting_.pop_front();
        --idle_;
        // Lets the destructor shut this socket down. The address is taken out again under the
        // lock, before the socket is destroyed.
        served_.insert(&connection);
        lock.unlock();
        serve_(connection);
        lock.lock();
        served_.erase(&connection);
        // With a cache size of 0, a worker ends after one connection.
        if (idle_ >= threadCacheSize_)
            break;
        ++idle_;
    }
    ended_.push_back(std::this_thread::get_id());
}

}  // namespace dovudu
