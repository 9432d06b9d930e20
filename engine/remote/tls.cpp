// TLS over a socket of ours. OpenSSL does the protocol; the bytes go through the socket's own handle, sent so that a
// peer that has gone cannot stop the process with a signal.

#include "engine/remote/tls.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "engine/remote/socket.h"

namespace dovudu {
namespace {

using Clock = std::chrono::steady_clock;

// The reason that OpenSSL gives for its last failure on this thread, or that of the server's certificate. Where the
// system failed it, as for a file that is not there, the system's own reason.
std::string Reason(const SSL* session = nullptr) {
    if (session != nullptr) {
        if (const long verdict = SSL_get_verify_result(session); verdict != X509_V_OK)
            return X509_verify_cert_error_string(verdict);
    }
    if (const unsigned long first = ERR_peek_error(); first != 0 && ERR_SYSTEM_ERROR(first))
        return std::system_category().message(ERR_GET_REASON(first));
    const unsigned long error = ERR_peek_last_error();
    return error == 0 ? "the connection ended" : ERR_reason_error_string(error) ? ERR_reason_error_string(error) : "";
}

[[noreturn]] void FailTls(const char* call, const SSL* session = nullptr, int number = EPROTO) {
    const std::string reason = Reason(session);
    ERR_clear_error();
    throw EDOVUDUSocketException(fmt::format("TLS error: {}, on API '{}'", reason, call), number);
}

[[noreturn]] void TimedOut(const char* call) {
    throw EDOVUDUSocketException(
        fmt::format("Socket error: {} ({}), on API '{}'", std::system_category().message(ETIMEDOUT), ETIMEDOUT, call),
        ETIMEDOUT);
}

int HandleOf(BIO* bio) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio)));
}

int Write(BIO* bio, const char* data, int size) {
    BIO_clear_retry_flags(bio);
    const ssize_t sent = send(HandleOf(bio), data, size, MSG_NOSIGNAL);
    if (sent < 0 && (errno == EAGAIN || errno == EINTR))
        BIO_set_retry_write(bio);
    return static_cast<int>(sent);
}

int Read(BIO* bio, char* data, int size) {
    BIO_clear_retry_flags(bio);
    const ssize_t received = recv(HandleOf(bio), data, size, 0);
    if (received < 0 && (errno == EAGAIN || errno == EINTR))
        BIO_set_retry_read(bio);
    return static_cast<int>(received);
}

long Control(BIO*, int command, long, void*) {
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

const BIO_METHOD* SocketMethod() {
    static BIO_METHOD* const method = [] {
        BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "dovudu socket");
        BIO_meth_set_write(made, Write);
        BIO_meth_set_read(made, Read);
        BIO_meth_set_ctrl(made, Control);
        return made;
    }();
    return method;
}

// A connection may still be opening on a thread of its own when the process ends (a count that waits on a slow
// server is left to run): the library must not free its tables under it at exit, so it is started without that.
void StartLibrary() {
    static const bool started = OPENSSL_init_ssl(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
    if (!started)
        FailTls("OPENSSL_init_ssl");
}

SSL_CTX* NewContext(const SSL_METHOD* method) {
    SSL_CTX* context = SSL_CTX_new(method);
    if (context == nullptr)
        FailTls("SSL_CTX_new");
    if (SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) != 1) {
        SSL_CTX_free(context);
        FailTls("SSL_CTX_set_min_proto_version");
    }
    // A record is then read with one call of the system, not two.
    SSL_CTX_set_read_ahead(context, 1);
    return context;
}

bool IsAddress(const std::string& name) {
    in_addr ip4{};
    in6_addr ip6{};
    return inet_pton(AF_INET, name.c_str(), &ip4) == 1 || inet_pton(AF_INET6, name.c_str(), &ip6) == 1;
}

}  // namespace

TlsContext::TlsContext(ssl_ctx_st* context) : context_(context, SSL_CTX_free) {}

TlsContext TlsContext::ForServer(const std::string& certificateFile, const std::string& keyFile) {
    StartLibrary();
    TlsContext made(NewContext(TLS_server_method()));
    SSL_CTX* context = made.Handle();
    if (SSL_CTX_use_certificate_chain_file(context, certificateFile.c_str()) != 1)
        FailTls(fmt::format("certificate '{}'", certificateFile).c_str());
    if (SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context) != 1)
        FailTls(fmt::format("key '{}'", keyFile).c_str());
    // Between requests a client takes anything to read for the end of the connection, so the server sends no
    // tickets after the handshake; nor does it keep sessions to resume.
    SSL_CTX_set_num_tickets(context, 0);
    SSL_CTX_set_session_cache_mode(context, SSL_SESS_CACHE_OFF);
    return made;
}

TlsContext TlsContext::ForClient(const std::string& trustFile) {
    StartLibrary();
    TlsContext made(NewContext(TLS_client_method()));
    SSL_CTX* context = made.Handle();
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    const bool loaded = trustFile.empty() ? SSL_CTX_set_default_verify_paths(context) == 1
                                          : SSL_CTX_load_verify_locations(context, trustFile.c_str(), nullptr) == 1;
    if (!loaded)
        FailTls(fmt::format("trusted certificates '{}'", trustFile).c_str());
    return made;
}

void Socket::TlsDeleter::operator()(ssl_st* session) const {
    SSL_free(session);
}

void Socket::Secure(const TlsContext& context, bool asServer, const std::string& peerName, Timeout timeout) {
    ERR_clear_error();
    tls_.reset(SSL_new(context.Handle()));
    BIO* bio = tls_ ? BIO_new(SocketMethod()) : nullptr;
    if (bio == nullptr)
        FailTls("SSL_new");
    BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::intptr_t>(handle_)));
    BIO_set_init(bio, 1);
    SSL_set_bio(tls_.get(), bio, bio);
    if (asServer) {
        SSL_set_accept_state(tls_.get());
    } else {
        SSL_set_connect_state(tls_.get());
        const bool named = IsAddress(peerName)
                               ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(tls_.get()), peerName.c_str()) == 1
                               : SSL_set_tlsext_host_name(tls_.get(), peerName.c_str()) == 1 &&
                                     SSL_set1_host(tls_.get(), peerName.c_str()) == 1;
        if (!named)
            FailTls("SSL_set1_host");
    }
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        ERR_clear_error();
        const int done = SSL_do_handshake(tls_.get());
        if (done == 1)
            return;
        if (!AwaitTls(SSL_get_error(tls_.get(), done), deadline))
            FailTls("SSL_do_handshake", tls_.get());
    }
}

void Socket::SecureAsServer(const TlsContext& context, Timeout timeout) {
    Secure(context, true, {}, timeout);
}

void Socket::SecureAsClient(const TlsContext& context, const std::string& peerName, Timeout timeout) {
    Secure(context, false, peerName, timeout);
}

// False for a failure. What is left of the time runs out as ETIMEDOUT.
bool Socket::AwaitTls(int error, Clock::time_point deadline) const {
    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
        return false;
    const auto left = std::chrono::ceil<Timeout>(deadline - Clock::now());
    if (left.count() < 0 || !Wait(error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, left))
        TimedOut("SSL");
    return true;
}

void Socket::SendTls(ConstByteSpan bytes, Timeout timeout) const {
    while (!bytes.empty()) {
        ERR_clear_error();
        std::size_t sent = 0;
        const int done = SSL_write_ex(tls_.get(), bytes.data(), bytes.size(), &sent);
        if (done == 1)
            bytes = bytes.subspan(sent);
        else if (!AwaitTls(SSL_get_error(tls_.get(), done), Clock::now() + timeout))
            FailTls("send", nullptr, ECONNRESET);
    }
}

std::size_t Socket::ReceiveTls(ByteSpan buffer, Timeout timeout) const {
    for (;;) {
        ERR_clear_error();
        std::size_t received = 0;
        const int done = SSL_read_ex(tls_.get(), buffer.data(), buffer.size(), &received);
        if (done == 1)
            return received;
        if (!AwaitTls(SSL_get_error(tls_.get(), done), Clock::now() + timeout))
            FailTls("recv", nullptr, ECONNRESET);
    }
}

// Records that carry no data, such as an alert that is not the last, are no data to wait for. What has been read ahead
// from the socket is looked at before the socket.
bool Socket::WaitForTlsData(Timeout timeout) const {
    const auto deadline = timeout.count() < 0 ? Clock::time_point::max() : Clock::now() + timeout;
    const auto arrived = [this] {
        ERR_clear_error();
        Byte byte{};
        std::size_t peeked = 0;
        const int done = SSL_peek_ex(tls_.get(), &byte, 1, &peeked);
        return done == 1 || SSL_get_error(tls_.get(), done) != SSL_ERROR_WANT_READ;
    };
    for (;;) {
        if (SSL_has_pending(tls_.get()) == 1 && arrived())
            return true;
        const auto left = deadline == Clock::time_point::max()
                              ? Timeout(-1)
                              : std::max(Timeout(0), std::chrono::ceil<Timeout>(deadline - Clock::now()));
        if (!Wait(POLLIN, left))
            return false;
        if (arrived())
            return true;
        if (left.count() == 0)
            return false;
    }
}

}  // namespace dovudu
