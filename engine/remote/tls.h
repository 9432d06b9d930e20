#pragma once

#include <memory>
#include <string>

struct ssl_ctx_st;

namespace dovudu {

// What one end of a connection brings to TLS, shared by all of its connections. Both throw EDOVUDUSocketException
// when a file cannot be read or its contents do not fit.
class TlsContext {
public:
    // A certificate file in PEM, the server's own certificate first and then those that it is signed by, and the
    // file of its private key.
    static TlsContext ForServer(const std::string& certificateFile, const std::string& keyFile);
    // The server's certificate must come from one of those in `trustFile`, or from the system's store when it is
    // empty.
    static TlsContext ForClient(const std::string& trustFile);

    ssl_ctx_st* Handle() const { return context_.get(); }

private:
    explicit TlsContext(ssl_ctx_st* context);

    std::shared_ptr<ssl_ctx_st> context_;
};

}  // namespace dovudu
