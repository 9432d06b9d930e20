#pragma once

#include <string>

namespace testing_support {

// A certificate for a server on loopback, in PEM files with its private key. It names 127.0.0.1 and localhost, and is
// signed by itself, so that a client trusts it through the same file. It is made once for the process.
struct LoopbackCertificate {
    std::string certificateFile;
    std::string keyFile;
};

const LoopbackCertificate& TestCertificate();

}  // namespace testing_support
