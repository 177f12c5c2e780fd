/*
 * Makes a throwaway certificate authority and server certificates signed by it, and writes them as
 * PEM files for TLS tests. create builds the self-signed CA and keeps its key in memory; issue
 * then uses that key for each server certificate, so it needs a CA that create returned. Both
 * start from the skeleton of newCertificate, add issuer and extensions, and sign last, because the
 * signature covers everything before it. Failures come back as false or null, with a text in error
 * if the caller passed one.
 */
#include "tests/support/TestCertificates.h"

#include "engine/base/FileUtils.h"

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertDeleter {
    void operator()(X509* c) const { X509_free(c); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertPtr = std::unique_ptr<X509, CertDeleter>;

// Always returns false, so a bool function can return the call directly, while functions returning
// a pointer write "return fail(...), nullptr". The text ends with the earliest error in OpenSSL's
// queue, which the call also removes.
bool fail(std::string* error, const std::string& what) {
    if (error) {
        char buf[256] = {};
        ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
        *error = what + (buf[0] ? std::string(": ") + buf : std::string());
    }
    return false;
}

bool isIpAddress(const std::string& name) {
    // Sixteen bytes hold the larger of the two forms, an IPv6 address; the parsed value itself is
    // not used.
    unsigned char buf[16];
    return inet_pton(AF_INET, name.c_str(), buf) == 1 || inet_pton(AF_INET6, name.c_str(), buf) == 1;
}

bool addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context tells OpenSSL whose keys to use: "hash" is computed from the subject's key and
    // "keyid" is taken from the issuer. For the CA both are the same certificate.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) return false;
    // X509_add_ext stores a copy, so the extension is freed here whether or not adding worked.
    // Position -1 appends.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate skeleton: random serial, valid from a day ago for 30 days.
CertPtr newCertificate(EVP_PKEY* key, const std::string& commonName) {
    CertPtr cert(X509_new());
    if (!cert) return nullptr;
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) return nullptr;
    // With the top bit clear the serial fits in 16 bytes as a positive number; a set bit would
    // need an extra leading zero byte in DER.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Offsets are seconds from now. The start in the past keeps a new certificate valid for a peer
    // whose clock runs somewhat behind.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24L * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Loopback test CA"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    // Still without issuer, extensions and signature, which the caller must add.
    return cert;
}

// Writes the private key if one is given and otherwise the certificate, so callers pass null for
// the other. A new key file is readable by its owner only.
bool writePem(const std::string& path, X509* cert, EVP_PKEY* key) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, key ? 0600 : 0644);
    if (fd < 0) return false;
    FILE* f = fdopen(fd, "w");
    if (!f) {
        ::close(fd);
        return false;
    }
    // No cipher and no passphrase are given, so the key is stored unencrypted and can be loaded
    // without a prompt.
    const bool ok = key ? PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1
                        : PEM_write_X509(f, cert) == 1;
    // fclose comes first so that the file is closed even after a failed write, and so that an
    // error while flushing also counts as failure.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

struct TestCertificateAuthority::Keys {
    KeyPtr key;
    CertPtr cert;
};

// Defined here because destroying keys_ needs the complete Keys type, which only this source file
// has.
TestCertificateAuthority::~TestCertificateAuthority() = default;

std::unique_ptr<TestCertificateAuthority> TestCertificateAuthority::create(const std::string& dir,
                                                                           std::string* error) {
    if (!engine::FileUtils::createDirectories(dir, 0700)) {
        if (error) *error = "cannot make folder " + dir;
        return nullptr;
    }
    std::unique_ptr<TestCertificateAuthority> ca(new TestCertificateAuthority());
    // Later paths are built by plain joining, so the folder is stored with a slash: "certs"
    // becomes "certs/".
    ca->dir_ = dir.back() == '/' ? dir : dir + "/";
    ca->keys_ = std::make_unique<Keys>();
    ca->keys_->key.reset(EVP_EC_gen("P-256"));
    if (!ca->keys_->key) return fail(error, "CA key"), nullptr;
    ca->keys_->cert = newCertificate(ca->keys_->key.get(), "Loopback test CA");
    X509* cert = ca->keys_->cert.get();
    if (!cert) return fail(error, "CA certificate"), nullptr;
    // Issuer equal to subject, together with signing by its own key below, makes this a
    // self-signed root.
    X509_set_issuer_name(cert, X509_get_subject_name(cert));
    if (!addExtension(cert, cert, NID_basic_constraints, "critical,CA:TRUE") ||
        !addExtension(cert, cert, NID_key_usage, "critical,keyCertSign,cRLSign") ||
        !addExtension(cert, cert, NID_subject_key_identifier, "hash") ||
        X509_sign(cert, ca->keys_->key.get(), EVP_sha256()) == 0)
        return fail(error, "CA signature"), nullptr;
    ca->caCertPath_ = ca->dir_ + "ca.pem";
    if (!writePem(ca->caCertPath_, cert, nullptr) || !writePem(ca->dir_ + "ca-key.pem", nullptr, ca->keys_->key.get()))
        return fail(error, "cannot write CA files in " + ca->dir_), nullptr;
    return ca;
}

bool TestCertificateAuthority::issue(const std::string& stem, const std::vector<std::string>& names,
                                     CertificateFiles* out, std::string* error) {
    if (names.empty()) {
        if (error) *error = "no names";
        return false;
    }
    // Each server certificate gets its own key; the CA's key is used only for the signature.
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) return fail(error, "server key");
    CertPtr cert = newCertificate(key.get(), names.front());
    if (!cert) return fail(error, "server certificate");
    X509_set_issuer_name(cert.get(), X509_get_subject_name(keys_->cert.get()));
    std::string alt;
    for (const auto& n : names) alt += (alt.empty() ? "" : ",") + std::string(isIpAddress(n) ? "IP:" : "DNS:") + n;
    // The authority key identifier is copied from the CA's subject key identifier, so
    // "keyid:always" depends on create having added that one.
    if (!addExtension(cert.get(), keys_->cert.get(), NID_basic_constraints, "critical,CA:FALSE") ||
        !addExtension(cert.get(), keys_->cert.get(), NID_key_usage, "critical,digitalSignature") ||
        !addExtension(cert.get(), keys_->cert.get(), NID_ext_key_usage, "serverAuth") ||
        !addExtension(cert.get(), keys_->cert.get(), NID_subject_alt_name, alt) ||
        !addExtension(cert.get(), keys_->cert.get(), NID_authority_key_identifier, "keyid:always") ||
        X509_sign(cert.get(), keys_->key.get(), EVP_sha256()) == 0)
        return fail(error, "server certificate signature");
    CertificateFiles files{dir_ + stem + ".pem", dir_ + stem + "-key.pem"};
    if (!writePem(files.certPath, cert.get(), nullptr) || !writePem(files.keyPath, nullptr, key.get()))
        return fail(error, "cannot write " + files.certPath);
    // Filled only after both files are written; on failure the caller's value stays as it was.
    if (out) *out = files;
    return true;
}

bool writeTestCertificates(const std::string& dir, TestCertificates* out, std::string* error) {
    auto ca = TestCertificateAuthority::create(dir, error);
    if (!ca) return false;
    TestCertificates certs;
    certs.caCertPath = ca->caCertPath();
    // Both certificates come from the same CA, so a client trusting it can refuse the second only
    // for its name, not for its chain.
    if (!ca->issue("loopback", {"127.0.0.1", "localhost", "::1"}, &certs.loopback, error) ||
        !ca->issue("wrong-host", {kWrongHostName}, &certs.wrongHost, error))
        return false;
    if (out) *out = certs;
    return true;
}

}  // namespace testsupport
