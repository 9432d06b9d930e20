#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/base/bytes.h"

struct ssl_st;

namespace dovudu {

class TlsContext;

// A connection could not be made, has ended, or has carried something that is no message.
class EDOVUDUSocketException : public std::runtime_error {
public:
    explicit EDOVUDUSocketException(const std::string& message, int number = 0)
        : std::runtime_error(message), number_(number) {}

    int ErrorNumber() const { return number_; }

private:
    int number_;
};

// A host name goes before the dotted address, and a service name before the port.
struct Endpoint {
    std::string host;
    std::string address;
    std::string service;
    int port = 0;
};

// One TCP socket over IPv4, which sends without delay, in TLS once it has been secured. Every failure throws
// EDOVUDUSocketException.
class Socket {
public:
    using Timeout = std::chrono::milliseconds;

    Socket() = default;
    Socket(Socket&& other) noexcept;
    Socket& operator=(Socket&& other) noexcept;
    ~Socket();

    static Socket Connect(const Endpoint& endpoint, Timeout timeout = std::chrono::seconds(15));
    // Without a host or address, on all of the machine's; with port 0, on any free port.
    static Socket Listen(const Endpoint& endpoint);
    // Waits for a connection; one that is not open means that this socket has been shut down.
    Socket Accept() const;

    bool IsOpen() const { return handle_ >= 0; }
    bool IsSecure() const { return tls_ != nullptr; }
    // The handshake, as the server or as the client, which checks that the server's certificate is trusted and names
    // `peerName`, a host name or an address. From then on every byte goes in TLS. A failure leaves the socket unfit for
    // anything but closing.
    void SecureAsServer(const TlsContext& context, Timeout timeout);
    void SecureAsClient(const TlsContext& context, const std::string& peerName, Timeout timeout);
    // Up to `count` of the first bytes that arrive, without taking them; fewer when the connection ends or the time
    // runs out first. Only before the socket is secured.
    Bytes Peek(std::size_t count, Timeout timeout) const;
    // Ends the connection, and with it every call that waits on it. Any thread may call this.
    void Shutdown() const;

    // All of the bytes; the timeout is for each wait in between.
    void Send(ConstByteSpan bytes, Timeout timeout) const;
    // At least one byte. The end of the connection, or of the time, throws.
    std::size_t Receive(ByteSpan buffer, Timeout timeout) const;
    // Also true when the connection has ended.
    bool WaitForData(Timeout timeout) const;

    int LocalPort() const;
    std::string RemoteAddress() const;

private:
    explicit Socket(int handle) : handle_(handle) {}

    struct TlsDeleter {
        void operator()(ssl_st* session) const;
    };

    static Socket Create();
    void SetOption(int level, int option) const;
    bool Wait(short events, Timeout timeout) const;

    void Secure(const TlsContext& context, bool asServer, const std::string& peerName, Timeout timeout);
    bool AwaitTls(int error, std::chrono::steady_clock::time_point deadline) const;
    void SendTls(ConstByteSpan bytes, Timeout timeout) const;
    std::size_t ReceiveTls(ByteSpan buffer, Timeout timeout) const;
    bool WaitForTlsData(Timeout timeout) const;

    int handle_ = -1;
    std::unique_ptr<ssl_st, TlsDeleter> tls_;
};

}  // namespace dovudu
