/*
 * Opens, accepts and uses IPv4 TCP connections on non-blocking handles. Transfers try the system
 * call first and turn to Wait, which polls, when it would block; that is how a timeout applies to
 * calls that have none. Connect and Listen both go through Resolve and Create, and Fail turns
 * errno into an exception. Once tls_ is set, Send, Receive and WaitForData hand over to their TLS
 * counterparts, while Peek, Accept and Shutdown keep to the raw handle.
 */
#include "engine/remote/socket.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/base/scope_exit.h"

namespace dovudu {
namespace {

// The default argument reads errno at the call, before formatting the message can change it.
[[noreturn]] void Fail(const char* call, int number = errno) {
    throw EDOVUDUSocketException(
        fmt::format("Socket error: {} ({}), on API '{}'", std::system_category().message(number), number, call),
        number);
}

sockaddr_in Resolve(const Endpoint& endpoint) {
    const std::string& node = endpoint.host.empty() ? endpoint.address : endpoint.host;
    const std::string service = endpoint.service.empty() ? std::to_string(endpoint.port) : endpoint.service;
    if (endpoint.service.empty() && !std::in_range<std::uint16_t>(endpoint.port))
        Fail("getaddrinfo", EINVAL);
    // Without a node, AI_PASSIVE yields the wildcard address that Listen may bind to; Connect
    // refuses an endpoint without host and address before it gets here.
    const addrinfo hints{.ai_flags = AI_PASSIVE, .ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(node.empty() ? nullptr : node.c_str(), service.c_str(), &hints, &found) != 0)
        Fail("getaddrinfo", EADDRNOTAVAIL);
    const auto address = ReadLE<sockaddr_in>(found->ai_addr);
    freeaddrinfo(found);
    return address;
}

sockaddr* Generic(sockaddr_in& address) {
    return reinterpret_cast<sockaddr*>(&address);
}

}  // namespace

// The TLS session can move along because its BIO holds the handle's number, not the address of
// this Socket. The source is left with -1, so its destructor closes nothing.
Socket::Socket(Socket&& other) noexcept : handle_(std::exchange(other.handle_, -1)), tls_(std::move(other.tls_)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(tls_, other.tls_);
    return *this;
}

Socket::~Socket() {
    // Freeing the session does not close the handle, as its BIO has no destroy callback.
    tls_.reset();
    if (IsOpen())
        close(handle_);
}

Socket Socket::Create() {
    Socket created(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!created.IsOpen())
        throw EDOVUDUSocketException("Cannot create new socket", errno);
    created.SetOption(IPPROTO_TCP, TCP_NODELAY);  // accepted sockets inherit it
    return created;
}

void Socket::SetOption(int level, int option) const {
    const int on = 1;
    if (setsockopt(handle_, level, option, &on, sizeof on) != 0)
        Fail("setsockopt");
}

Socket Socket::Connect(const Endpoint& endpoint, Timeout timeout) {
    if (endpoint.host.empty() && endpoint.address.empty())
        throw EDOVUDUSocketException("No socket address specified");
    sockaddr_in address = Resolve(endpoint);
    Socket client = Create();
    if (connect(client.handle_, Generic(address), sizeof address) != 0 && errno != EINPROGRESS)
        Fail("connect");
    if (!client.Wait(POLLOUT, timeout))
        Fail("connect", ETIMEDOUT);
    // A finished attempt ends the wait even if it failed, so SO_ERROR has to tell: a refused
    // connection shows up here as ECONNREFUSED.
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(client.handle_, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        Fail("getsockopt");
    if (error != 0)
        Fail("connect", error);
    return client;
}

Socket Socket::Listen(const Endpoint& endpoint) {
    sockaddr_in address = Resolve(endpoint);
    Socket listener = Create();
    listener.SetOption(SOL_SOCKET, SO_REUSEADDR);
    if (bind(listener.handle_, Generic(address), sizeof address) != 0)
        Fail("bind");
    if (listen(listener.handle_, SOMAXCONN) != 0)
        Fail("listen");
    return listener;
}

Socket Socket::Accept() const {
    for (;;) {
        Wait(POLLIN, Timeout(-1));
        // On Linux, accepted sockets do not inherit these two flags, so they are asked for again.
        Socket client(accept4(handle_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        // EINVAL is what a listener gives after Shutdown; the closed Socket then tells the caller
        // to stop.
        if (client.IsOpen() || errno == EINVAL)
            return client;
        if (errno != EAGAIN && errno != EINTR && errno != ECONNABORTED)
            Fail("accept");
    }
}

// Leaves the handle open, so its number cannot be reused while another thread still waits on it;
// the destructor closes it.
void Socket::Shutdown() const {
    if (IsOpen())
        shutdown(handle_, SHUT_RDWR);
}

bool Socket::Wait(short events, Timeout timeout) const {
    pollfd wanted{.fd = handle_, .events = events};
    for (;;) {
        if (const int ready = poll(&wanted, 1, static_cast<int>(timeout.count())); ready >= 0)
            return ready > 0;
        if (errno != EINTR)
            Fail("poll");
    }
}

// Bytes already read may lie inside OpenSSL, where poll cannot see them.
bool Socket::WaitForData(Timeout timeout) const {
    return tls_ ? WaitForTlsData(timeout) : Wait(POLLIN, timeout);
}

Bytes Socket::Peek(std::size_t count, Timeout timeout) const {
    // With the low-water mark at `count`, a wait ends only when all of them are there, or when the connection ends,
    // so that a part of them does not keep the wait from waiting.
    const auto setLowWater = [this](int bytes) {
        return setsockopt(handle_, SOL_SOCKET, SO_RCVLOWAT, &bytes, sizeof bytes);
    };
    if (setLowWater(static_cast<int>(count)) != 0)
        Fail("setsockopt");
    // Left at count, the mark would make later waits for data hold out for that many bytes.
    const ScopeExit reset([&] { setLowWater(1); });
    Bytes first(count);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // last allows one more look after the final wait. With count 5 and 3 bytes there when time
    // runs out, poll gives 0, the next recv gives 3, and 3 bytes are returned; with none there,
    // recv gives -1 and the result is empty.
    for (bool last = false;;) {
        const ssize_t received = recv(handle_, first.data(), count, MSG_PEEK);
        if (received < 0 && errno != EAGAIN && errno != EINTR)
            Fail("recv");
        if (received == 0 || std::cmp_equal(received, count) || last) {
            first.resize(std::max<ssize_t>(received, 0));
            return first;
        }
        const auto left = std::chrono::ceil<Timeout>(deadline - std::chrono::steady_clock::now());
        pollfd wanted{.fd = handle_, .events = POLLIN | POLLRDHUP};
        const int ready = left.count() > 0 ? poll(&wanted, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno != EINTR)
            Fail("poll");
        // The time is out, or nothing more can come: what is there is all.
        last = ready == 0 || (wanted.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    }
}

void Socket::Send(ConstByteSpan bytes, Timeout timeout) const {
    if (tls_)
        return SendTls(bytes, timeout);
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a vanished peer an error, not a SIGPIPE that could end the process. A
        // partial send is normal: if 6000 of 10000 bytes go, the loop continues with 4000.
        if (const ssize_t sent = send(handle_, bytes.data(), bytes.size(), MSG_NOSIGNAL); sent >= 0)
            bytes = bytes.subspan(sent);
        else if (errno != EAGAIN && errno != EINTR)
            Fail("send");
        else if (!Wait(POLLOUT, timeout))
            Fail("send", ETIMEDOUT);
    }
}

// The buffer must not be empty: recv would then return 0, which is taken for the end of the
// connection.
std::size_t Socket::Receive(ByteSpan buffer, Timeout timeout) const {
    if (tls_)
        return ReceiveTls(buffer, timeout);
    for (;;) {
        const ssize_t received = recv(handle_, buffer.data(), buffer.size(), 0);
        if (received > 0)
            return received;
        if (received == 0)
            Fail("recv", ECONNRESET);
        if (errno != EAGAIN && errno != EINTR)
            Fail("recv");
        if (!WaitForData(timeout))
            Fail("recv", ETIMEDOUT);
    }
}

int Socket::LocalPort() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (getsockname(handle_, Generic(address), &size) != 0)
        Fail("getsockname");
    // sin_port is in network order; unconverted, port 80 would read as 20480 on a little-endian
    // machine.
    return ntohs(address.sin_port);
}

std::string Socket::RemoteAddress() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (getpeername(handle_, Generic(address), &size) != 0)
        Fail("getpeername");
    char text[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
}

}  // namespace dovudu
