#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <set>
#include <thread>

#include "engine/remote/socket.h"
#include "engine/server/server_options.h"

namespace dovudu {

// Accepts connections for as long as it lives, and serves each on a thread of its own. Some threads are kept for the
// next connections. When it serves as many as it can, a new connection is taken only if `makeRoom` ends another one.
// Destruction ends every connection and waits for its thread.
class Listener {
public:
    using Service = std::function<void(Socket& connection)>;  // must not throw
    using MakeRoom = std::function<bool()>;                   // whether a connection is on its way out

    Listener(const ListenerOptions& options, Service serve, MakeRoom makeRoom = {});
    ~Listener();

    int Port() const { return port_; }

private:
    void AcceptConnections();
    void HandOver(Socket connection);
    void Work();

    const Service serve_;
    const MakeRoom makeRoom_;
    const int threadCacheSize_;
    const Socket socket_;
    const int port_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Socket> waiting_;
    std::set<const Socket*> served_;
    std::list<std::jthread> workers_;
    std::vector<std::thread::id> ended_;
    int idle_ = 0;
    bool stopping_ = false;

    std::jthread acceptor_;
};

}  // namespace dovudu
