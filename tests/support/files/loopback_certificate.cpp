/*
 * Makes a self-signed certificate with OpenSSL and writes it and its private key to PEM files.
 * MakeCertificate fills in the certificate, signs it and then saves both; Check turns a failure to
 * make the key, an extension, the signature or a file into an exception. TestCertificate does this
 * once and shares the result.
 */
#include "tests/support/files/loopback_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "tests/support/files/temp_folder.h"

namespace testing_support {
namespace {

constexpr long kValidSeconds = 7 * 24 * 3600;

void Check(bool done, const char* what) {
    if (!done)
        throw std::runtime_error(std::string("The test certificate cannot be made: ") + what);
}

void AddExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate, as it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    const std::unique_ptr<X509_EXTENSION, decltype(&X509_EXTENSION_free)> extension(
        X509V3_EXT_conf_nid(nullptr, &context, nid, value), X509_EXTENSION_free);
    // X509_add_ext adds a copy, so the extension made here is still freed by its pointer; -1
    // appends it.
    Check(extension && X509_add_ext(certificate, extension.get(), -1) == 1, value);
}

template <typename Writer>
void WritePem(const std::string& path, Writer write) {
    const std::unique_ptr<FILE, decltype(&fclose)> file(fopen(path.c_str(), "w"), fclose);
    Check(file && write(file.get()) == 1, path.c_str());
}

}  // namespace

LoopbackCertificate MakeCertificate(const TempFolder& folder, const CertificateOptions& options) {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    Check(key && certificate, "key");
    X509* made = certificate.get();
    // Versions count from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(made, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(made), 1);
    // Both times are seconds from now. A valid certificate runs from an hour ago to a week ahead;
    // an expired one from 14 days ago to 7 days ago.
    X509_gmtime_adj(X509_getm_notBefore(made), options.expired ? -2 * kValidSeconds : -3600);
    X509_gmtime_adj(X509_getm_notAfter(made), options.expired ? -kValidSeconds : kValidSeconds);
    X509_set_pubkey(made, key.get());
    X509_NAME* name = X509_get_subject_name(made);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Test server"), -1, -1,
                               0);
    X509_set_issuer_name(made, name);
    AddExtension(made, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(made, NID_subject_alt_name, options.subjectAltNames.c_str());
    // Comes last because the signature covers everything set above. The call returns the
    // signature's length, or 0 on failure.
    Check(X509_sign(made, key.get(), EVP_sha256()) > 0, "signature");

    LoopbackCertificate files{folder.File(options.name + ".crt"), folder.File(options.name + ".key")};
    WritePem(files.certificateFile, [&](FILE* file) { return PEM_write_X509(file, made); });
    // No cipher is given, so the key is written unencrypted and loads without a password.
    WritePem(files.keyFile,
             [&](FILE* file) { return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    return files;
}

const LoopbackCertificate& TestCertificate() {
    // Made before the files and destroyed after them, at the end of the process, so the paths stay
    // valid throughout.
    static const TempFolder folder;
    static const LoopbackCertificate files = MakeCertificate(folder, {.name = "server"});
    return files;
}

}  // namespace testing_support
