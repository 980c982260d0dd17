#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslKey>

// A certificate authority made for the test program (with the openssl tool, once per program)
// and a server certificate it signed for 127.0.0.1 and localhost. Nothing outside the tests
// trusts it: only clients that are handed `authority` accept the server.
namespace test_support {

struct TlsIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

class TestCertificates {
public:
    static const TestCertificates& instance();

    QSslCertificate authority;
    TlsIdentity server;
    // A server certificate from another authority, which clients of the tests do not trust.
    TlsIdentity stranger;

    QList<QSslCertificate> trusted() const { return {authority}; }

private:
    TestCertificates();
};

}  // namespace test_support
