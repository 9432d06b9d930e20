#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/base/md5.h"
#include "engine/remote/socket.h"
#include "engine/server/server_session.h"

namespace dovudu {

// The sessions of a server, and which connection each has. Any thread may use it. Whoever takes a session out
// ends it, outside the list's lock.
class SessionList {
public:
    using Session = std::shared_ptr<TDOVUDUServerSession>;

    // Gives it an ID and attaches it. False when `maxConnections` sessions of its port are connected and logged in
    // already: one that has not logged in holds no place.
    bool Add(const Session& session, const Socket& socket, const std::string& address, bool encrypted,
             int maxConnections);
    // Attaches the session to a new connection, ending the one it had. Null unless all that the client says fits.
    Session Resume(int id, const std::string& uniqueId, bool encrypted, bool onAdminPort, const Socket& socket,
                   const std::string& address);
    // Does nothing when another connection has taken over.
    void Detach(int id, const Socket& socket);
    // False when the user has `maxOfUser` connected sessions already, or the port `maxConnections`.
    bool LogIn(int id, const std::string& userName, int maxOfUser, int maxConnections);

    bool Disconnect(int id);
    // `why` is kept for the client, should it ask to take the session up (WhyEnded); empty for one that has ended it.
    Session Remove(int id, std::string_view why = {});
    // Takes out those that have been without a connection for too long, and the oldest beyond `maxDead`.
    std::vector<Session> RemoveDead(std::chrono::seconds expiry, int maxDead);
    // Why the server ended a session that is no longer listed, as the message of a kErrorSessionEnded; empty when it
    // does not know, since the session went before the server was last started.
    std::string WhyEnded(int id, const std::string& uniqueId) const;

    int Count() const;
    int ConnectedCount() const;
    std::optional<ServerSessionInfo> Info(int number) const;  // from 1
    bool HasProcess(const std::string& processName) const;

private:
    struct Entry {
        Session session;
        ServerSessionInfo info;
        const Socket* socket = nullptr;
        std::chrono::steady_clock::time_point detachedAt;
    };

    struct Ended {
        int id = 0;
        MD5Digest uniqueId{};
        std::string_view why;
    };

    Entry* Find(int id);
    int LoggedInOnPort(bool adminPort) const;
    static void Attach(Entry& entry, const Socket& socket, const std::string& address);
    void Ending(const Entry& entry, std::string_view why);

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::deque<Ended> ended_;  // the latest
    int lastId_ = 0;
};

}  // namespace dovudu
