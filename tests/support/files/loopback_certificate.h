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

class TempFolder;

// Another such certificate, for the faults that a client must tell apart, made as NAME.crt and NAME.key in `folder`.
struct CertificateOptions {
    std::string name;
    std::string subjectAltNames = "IP:127.0.0.1,DNS:localhost";
    bool expired = false;
};
LoopbackCertificate MakeCertificate(const TempFolder& folder, const CertificateOptions& options);

}  // namespace testing_support
