#pragma once
// A throw-away certificate authority for loopback HTTPS: tests and the stand-in
// servers make a fresh CA and server certificates at run time, and the HTTP
// client trusts the CA through its CA-bundle setting. Keys are EC P-256; key
// files are written readable by their owner only.
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct CertificateFiles {
    std::string certPath;  // PEM certificate
    std::string keyPath;   // PEM private key (mode 0600)
};

class TestCertificateAuthority {
public:
    // Makes a new CA key and self-signed certificate and writes them into dir
    // (made when missing) as "ca.pem" and "ca-key.pem". Null on failure, with *error set.
    static std::unique_ptr<TestCertificateAuthority> create(const std::string& dir,
                                                            std::string* error = nullptr);
    ~TestCertificateAuthority();

    // Issues a server certificate whose subject-alternative names are `names`
    // (IPv4/IPv6 addresses become IP entries, anything else a DNS entry), written
    // into the CA's folder as "<stem>.pem" and "<stem>-key.pem".
    bool issue(const std::string& stem, const std::vector<std::string>& names, CertificateFiles* out,
               std::string* error = nullptr);

    const std::string& dir() const { return dir_; }
    const std::string& caCertPath() const { return caCertPath_; }

private:
    struct Keys;
    TestCertificateAuthority() = default;
    std::unique_ptr<Keys> keys_;
    std::string dir_;
    std::string caCertPath_;
};

// The usual set, for tests: a CA, a certificate for 127.0.0.1 and localhost,
// and one for a host name that never matches a loopback URL.
struct TestCertificates {
    std::string caCertPath;
    CertificateFiles loopback;
    CertificateFiles wrongHost;
};

bool writeTestCertificates(const std::string& dir, TestCertificates* out, std::string* error = nullptr);

// Host name in the wrong-host certificate.
inline constexpr const char* kWrongHostName = "wrong-host.invalid";

}  // namespace testsupport
