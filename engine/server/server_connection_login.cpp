// Letting a client in.

#include <climits>

#include "engine/base/text/patterns.h"
#include "engine/server/server.h"
#include "engine/server/server_connection.h"
#include "engine/storage/engine_manager.h"

namespace dovudu {
namespace {

// Clients before 4.38 take up a session by their process name alone, which anyone can guess.
constexpr std::int64_t kOldestVersion = 43800;
// The range is half open: 43800 through 49999 gets in, while 43799 and 50000 are refused.
constexpr std::int64_t kNextMajorVersion = 50000;
// Counted per connection: two wrong logins leave it open for another try, and the third closes it.
constexpr int kLoginAttempts = 3;

// One matching mask is enough, and an empty list matches no address.
bool Listed(const std::string& address, const std::vector<std::string>& masks) {
    return std::ranges::any_of(masks, [&](const std::string& mask) { return MatchString(address, mask); });
}

}  // namespace

// Ends the request by raising, so callers go on below it as if the check had passed; Login, for
// one, uses `user` without testing it again.
void ServerConnection::Refuse(int code, TLogEventType type, const std::string& text, const std::string& userName,
                              const std::string& why) {
    // The counter goes up only for an invalid login, since the right side of the || is skipped for
    // other codes. Those hang up at once.
    hangUp_ = code != DOVUDU_REMOTEINVLOGIN || ++failedLogins_ >= kLoginAttempts;
    Log(lcWarning, type, text, userName);
    RaiseError(code, {.userName = userName, .message = why});
}

// The checks that a new and a resumed session share, made before either touches the session list.
// A connection takes a session once, so a second Connect or Reconnect on it is an invalid request.
void ServerConnection::CheckClient(std::int64_t version, const ClientIdentity& client) {
    if (session_)
        RaiseError(DOVUDU_REMOTEINVREQUEST);
    clientVersion_ = version;
    client_ = client;
    // Both address lists come from this one copy, so a change of configuration between the two
    // tests cannot mix old and new lists.
    const ServerConfig config = server_.Configuration().Config();
    // The authorized list only makes exceptions to the blocked one: an address in both gets in,
    // and so does one in neither.
    if (Listed(address_, config.blockedAddresses) && !Listed(address_, config.authorizedAddresses))
        Refuse(DOVUDU_REMOTEADDRESSBLOCK, leAddressBlock, "The address is blocked");
    if (version < kOldestVersion || version >= kNextMajorVersion)
        Refuse(DOVUDU_REMOTEVERSION, leVersionMismatch, "The client's version is not supported");
    if (server_.Options().encryptedOnly && !client.encrypted)
        Refuse(DOVUDU_REMOTEENCRYPTREQ, leEncryptionMismatch, "The connection is not encrypted");
}

// Waits for a connection that had the session to finish its request.
void ServerConnection::Attach(SessionList::Session session) {
    // The lock is a member, so it outlasts this call and keeps other connections off the session.
    // It must come before the move, which empties `session`, and before the write to `connection`,
    // which the lock guards.
    sessionLock_ = std::unique_lock(session->inUse);
    session_ = std::move(session);
    session_->connection = this;
}

// The new session is listed before it is attached, and has no user until Login gives it one.
Welcome ServerConnection::Connect(std::int64_t version, const ClientIdentity& client) {
    CheckClient(version, client);
    const auto session =
        std::make_shared<TDOVUDUServerSession>(server_.Configuration(), client.processName, onAdminPort_);
    // An administrator must get in whatever the limit is, to change it.
    const int limit = onAdminPort_ ? INT_MAX : server_.Configuration().Config().maxConnections;
    // Add also gives the session its ID, which the reply needs. It refuses when the port is
    // already full of logged-in sessions, though this one would not hold a place yet.
    if (!server_.Sessions().Add(session, socket_, address_, client.encrypted, limit))
        Refuse(DOVUDU_REMOTEMAXCONNECT, leMaxConnect, "There are too many connections");
    Attach(session);
    Log(lcInformation, leConnect, "Connection accepted");
    if (server_.Events().OnServerConnect)
        server_.Events().OnServerConnect(client.encrypted, address_, session_->userData);
    return {session_->id, kEngineVersion, kEngineBuild, "Server", session_->uniqueId};
}

// Resume shuts down the socket of the connection that had the session, and only then does Attach
// wait for its lock. The other way round, the wait could last as long as the old connection stayed
// open.
void ServerConnection::Reconnect(std::int64_t version, int sessionId, const ClientIdentity& client,
                                 const std::string& uniqueId) {
    CheckClient(version, client);
    const auto session =
        server_.Sessions().Resume(sessionId, uniqueId, client.encrypted, onAdminPort_, socket_, address_);
    // The client is told why the server ended the session, where it did; one that it does not know was of a server
    // that has been restarted since.
    if (!session)
        Refuse(DOVUDU_REMOTECONNECT, leNoSession, "The session to reconnect to does not exist", {},
               server_.Sessions().WhyEnded(sessionId, uniqueId));
    Attach(session);
    server_.Settled(socket_);
    reportedTransactions_.reset();
    Log(lcInformation, leReconnect, "Connection resumed");
    if (server_.Events().OnServerReconnect)
        server_.Events().OnServerReconnect(client.encrypted, address_, session_->userData);
}

// The password is checked first, so the later reasons for a refusal are told only to someone who
// knew it.
void ServerConnection::Login(const Bytes& block) {
    if (!session_)
        RaiseError(DOVUDU_REMOTENOLOGIN);
    const auto [name, password] = DecodeLogin(block, cipher_);
    // The user is copied out, since the record is needed after Read has returned. A change made to
    // the user meanwhile does not affect this login.
    const auto user = server_.Configuration().Read([&name](const ServerData& data) {
        const ServerUser* found = data.users.Find(name);
        return found ? std::optional(*found) : std::nullopt;
    });
    // An unknown name is not logged: it may be a password typed in the wrong place.
    if (!user || !server_.Options().verifyPassword(password, user->password))
        Refuse(DOVUDU_REMOTEINVLOGIN, leInvalidLogin, "Invalid login", user ? user->name : "");
    if (onAdminPort_ && !user->administrator)
        Refuse(DOVUDU_REMOTENOTADMIN, leLoginDenied, "The user is not an administrator", user->name);
    if (!onAdminPort_ && server_.Configuration().Config().denyLogins)
        Refuse(DOVUDU_REMOTENOLOGIN, leLoginDenied, "Logins are denied", user->name);
    // An exception from the program's handler stops the login here, before the session takes a
    // place or gets a user name.
    if (server_.Events().OnServerLogin)
        server_.Events().OnServerLogin(user->name, session_->userData);
    const int limit = onAdminPort_ ? INT_MAX : server_.Configuration().Config().maxConnections;
    // Both limits are tested and the place is taken under the list's lock, so two clients logging
    // in together cannot both get the last one.
    if (!server_.Sessions().LogIn(session_->id, user->name, onAdminPort_ ? INT_MAX : user->maxConnections, limit))
        Refuse(DOVUDU_REMOTEMAXCONNECT, leMaxConnect, "There are too many connections", user->name);
    // Set only once all checks have passed. The session's rights are looked up by this name.
    session_->userName = user->name;
    server_.Settled(socket_);
    Log(lcInformation, leLogin, "User logged in");
}

}  // namespace dovudu
