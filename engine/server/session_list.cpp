/*
 * Tracks the server's sessions and the socket each is using, all under one mutex. A session is
 * added when a client connects, counts against the limits once logged in, and stays listed without
 * a socket when its connection goes, until it is resumed or removed. Sessions taken out are handed
 * to the caller, so that ending them does not hold the lock. For those the server ended with a
 * reason, a short history lets a returning client learn why.
 */
#include "engine/server/session_list.h"

#include <algorithm>

#include "engine/base/ended_session.h"
#include "engine/base/values/date_time.h"
#include "engine/base/values/numbers.h"

namespace dovudu {

// The caller holds the mutex. The pointer is into the vector, so it is good only until an entry is
// added or erased.
SessionList::Entry* SessionList::Find(int id) {
    const auto found = std::ranges::find(entries_, id, [](const Entry& entry) { return entry.info.sessionId; });
    return found == entries_.end() ? nullptr : &*found;
}

// Shutting down the old socket makes its connection end, but the entry does not own either socket.
// Detach has to be called before a socket is destroyed.
void SessionList::Attach(Entry& entry, const Socket& socket, const std::string& address) {
    if (entry.socket)
        entry.socket->Shutdown();
    entry.socket = &socket;
    // Detach clears only the first of these, so the last address is still known for a session
    // without a connection.
    entry.info.userAddress = entry.info.lastUserAddress = address;
    entry.info.lastConnectedOn = TimeStampToDateTime(CurrentTimeStamp());
}

bool SessionList::Add(const Session& session, const Socket& socket, const std::string& address, bool encrypted,
                      int maxConnections) {
    const std::lock_guard lock(mutex_);
    // With a limit of 2, one logged-in session and five that have not logged in, a sixth such
    // client is still let in; with two logged in it is not.
    if (LoggedInOnPort(session->onAdminPort) >= maxConnections)
        return false;
    session->id = lastId_ = WrapIncInteger(lastId_);
    Entry& entry = entries_.emplace_back(Entry{session, {.sessionId = lastId_, .encrypted = encrypted}});
    Attach(entry, socket, address);
    // Copied from what Attach has just set, so the two times are equal for a session that has
    // never been resumed.
    entry.info.createdOn = entry.info.lastConnectedOn;
    return true;
}

// All the tests come before Attach, so a wrong request leaves the present connection undisturbed.
// A session that never logged in cannot be resumed, and one begun encrypted cannot go on in plain,
// or the reverse.
SessionList::Session SessionList::Resume(int id, const std::string& uniqueId, bool encrypted, bool onAdminPort,
                                         const Socket& socket, const std::string& address) {
    const std::lock_guard lock(mutex_);
    Entry* entry = Find(id);
    // Digests are compared, so that the time taken tells nothing about the ID.
    if (!entry || MD5String(entry->session->uniqueId) != MD5String(uniqueId) || entry->info.userName.empty() ||
        entry->info.encrypted != encrypted || entry->session->onAdminPort != onAdminPort) {
        // Every mismatch gives the same null, so the caller cannot tell which part was wrong.
        return nullptr;
    }
    Attach(*entry, socket, address);
    return entry->session;
}

void SessionList::Detach(int id, const Socket& socket) {
    const std::lock_guard lock(mutex_);
    // After a takeover the old connection still calls this as it closes. Comparing sockets keeps
    // it from detaching the new one.
    if (Entry* entry = Find(id); entry && entry->socket == &socket) {
        entry->socket = nullptr;
        entry->info.userAddress.clear();
        // A steady clock, so that setting the machine's time neither expires sessions early nor
        // keeps them longer.
        entry->detachedAt = std::chrono::steady_clock::now();
    }
}

// The caller holds the mutex. A session without a connection holds no place, so others can log in
// while it is away.
int SessionList::LoggedInOnPort(bool adminPort) const {
    return static_cast<int>(std::ranges::count_if(entries_, [&](const Entry& entry) {
        return entry.socket && !entry.info.userName.empty() && entry.session->onAdminPort == adminPort;
    }));
}

// The counts are made before the name is set, so a session logging in for the first time does not
// count itself. With `maxOfUser` at 1, a second one is refused while the first is connected, but
// let in while it is detached.
bool SessionList::LogIn(int id, const std::string& userName, int maxOfUser, int maxConnections) {
    const std::lock_guard lock(mutex_);
    const auto isTheUsers = [&](const Entry& entry) { return entry.socket && SameText(entry.info.userName, userName); };
    Entry* entry = Find(id);
    if (!entry || std::ranges::count_if(entries_, isTheUsers) >= maxOfUser ||
        LoggedInOnPort(entry->session->onAdminPort) >= maxConnections)
        return false;
    entry->info.userName = userName;
    return true;
}

// Only the connection is ended: the session stays listed and can be resumed. True means that it
// exists, even if it had no connection.
bool SessionList::Disconnect(int id) {
    const std::lock_guard lock(mutex_);
    const Entry* entry = Find(id);
    if (entry && entry->socket)
        entry->socket->Shutdown();
    return entry != nullptr;
}

namespace {

// Enough for every workstation of a shop to come back after a sweep, in little memory.
constexpr std::size_t kMostEnded = 1024;

}  // namespace

// A session that never logged in is not noted, as it could not have been resumed anyway. The list
// keeps only a view of `why`, so the text must live as long as the list, as a constant does.
void SessionList::Ending(const Entry& entry, std::string_view why) {
    if (why.empty() || entry.info.userName.empty())
        return;
    // Dropping the oldest first keeps the history at 1024 entries.
    if (ended_.size() >= kMostEnded)
        ended_.pop_front();
    // A digest, so that what is kept would not let anyone take up a session.
    ended_.push_back({entry.info.sessionId, MD5String(entry.session->uniqueId), why});
}

// The ID alone gets no answer; the unique ID must match too.
std::string SessionList::WhyEnded(int id, const std::string& uniqueId) const {
    const std::lock_guard lock(mutex_);
    const MD5Digest digest = MD5String(uniqueId);
    const auto found =
        std::ranges::find_if(ended_, [&](const Ended& ended) { return ended.id == id && ended.uniqueId == digest; });
    return found == ended_.end() ? std::string() : std::string(found->why);
}

SessionList::Session SessionList::Remove(int id, std::string_view why) {
    const std::lock_guard lock(mutex_);
    Entry* entry = Find(id);
    if (!entry)
        return nullptr;
    // Must come before the move, as it reads the session's unique ID.
    Ending(*entry, why);
    Session session = std::move(entry->session);
    entries_.erase(entries_.begin() + (entry - entries_.data()));
    return session;
}

std::vector<SessionList::Session> SessionList::RemoveDead(std::chrono::seconds expiry, int maxDead) {
    const std::lock_guard lock(mutex_);
    // The pointers stay valid because `entries_` is not resized until the final erase.
    std::vector<Entry*> dead;
    for (Entry& entry : entries_) {
        if (!entry.socket)
            dead.push_back(&entry);
    }
    // Puts the most recently detached first, so that those past `maxDead` are the ones longest
    // away.
    std::ranges::sort(dead, std::greater(), &Entry::detachedAt);
    std::vector<Session> removed;
    for (int i = 0; i < std::ssize(dead); ++i) {
        // With `maxDead` 2 and an expiry of 60 seconds, sessions detached 10, 20 and 30 seconds
        // ago lose the third; one detached 60 seconds ago goes whatever its place.
        if (i >= maxDead || std::chrono::steady_clock::now() - dead[i]->detachedAt >= expiry) {
            Ending(*dead[i], kSessionExpired);
            removed.push_back(std::move(dead[i]->session));
        }
    }
    // Moving a session out left its entry's pointer null, which marks the entries to erase.
    std::erase_if(entries_, [](const Entry& entry) { return !entry.session; });
    return removed;
}

int SessionList::Count() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(entries_.size());
}

int SessionList::ConnectedCount() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::ranges::count_if(entries_, [](const Entry& entry) { return entry.socket != nullptr; }));
}

// The number is a place in the list, not a session ID, and shifts when an earlier session is
// removed.
std::optional<ServerSessionInfo> SessionList::Info(int number) const {
    const std::lock_guard lock(mutex_);
    return number >= 1 && number <= std::ssize(entries_) ? std::optional(entries_[number - 1].info) : std::nullopt;
}

// Sessions without a connection count too, since their client may come back.
bool SessionList::HasProcess(const std::string& processName) const {
    const std::lock_guard lock(mutex_);
    return std::ranges::any_of(entries_, [&](const Entry& entry) { return entry.session->processName == processName; });
}

}  // namespace dovudu
