/*
 * Makes throwaway certificates by running the openssl tool in a temporary folder and reading the
 * results into Qt's TLS types. Two authorities are created, and each signs one server certificate,
 * so that a test can show both an accepted and a rejected server. An authority has to be made
 * before the server it signs, because signing reads the authority's files by name from the same
 * folder. Failures of the tool or of reading its output surface as exceptions from the
 * constructor.
 */
#include "support/test_tls.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <stdexcept>

namespace test_support {

namespace {

// Runs the tool to its end in `folder`, which is why the callers can pass bare file names. The
// call blocks for up to a minute. A tool that cannot start, runs out of time or returns a non-zero
// code raises an exception carrying its arguments and error output.
void openssl(const QStringList& arguments, const QString& folder) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (program.isEmpty()) {
        throw std::runtime_error("the openssl tool is missing: run scripts/setup");
    }
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        throw std::runtime_error("openssl " + arguments.join(QLatin1Char(' ')).toStdString() +
                                 " failed: " + process.readAllStandardError().toStdString());
    }
}

QByteArray contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return file.readAll();
}

// A new authority named `name` in `folder` (name.pem, name.key).
QSslCertificate makeAuthority(const QString& folder, const QString& name) {
    // `-nodes` leaves the private key unencrypted, so neither the later signing step nor a reader
    // needs a passphrase. CA:TRUE and keyCertSign are what allow this self-signed certificate to
    // vouch for others.
    openssl(
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
         QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
         name + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
         QStringLiteral("/CN=") + name, QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
         QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
        folder);
    return QSslCertificate(contents(QDir(folder).filePath(name + QStringLiteral(".pem"))), QSsl::Pem);
}

// A server certificate for 127.0.0.1 and localhost signed by the authority `issuer`.
TlsIdentity makeServer(const QString& folder, const QString& issuer, const QString& name) {
    QFile extensions(QDir(folder).filePath(name + QStringLiteral(".ext")));
    extensions.open(QIODevice::WriteOnly);
    extensions.write(
        "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
        "keyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n");
    extensions.close();
    // The first run makes the key and a signing request; the second turns the request into a
    // certificate using the issuer's key.
    openssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
             name + QStringLiteral(".key"), QStringLiteral("-out"), name + QStringLiteral(".csr"),
             QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
            folder);
    openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), name + QStringLiteral(".csr"),
             QStringLiteral("-CA"), issuer + QStringLiteral(".pem"), QStringLiteral("-CAkey"),
             issuer + QStringLiteral(".key"), QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
             name + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
             name + QStringLiteral(".ext")},
            folder);
    // QSslKey has to be told the algorithm, so Ec must change together with the `ec` in the
    // request above.
    return {QSslCertificate(contents(QDir(folder).filePath(name + QStringLiteral(".pem"))), QSsl::Pem),
            QSslKey(contents(QDir(folder).filePath(name + QStringLiteral(".key"))), QSsl::Ec, QSsl::Pem)};
}

}  // namespace

TestCertificates::TestCertificates() {
    // The folder and the private keys in it are deleted when the constructor ends; by then the
    // certificates and keys are held in memory.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        throw std::runtime_error("cannot make a folder for the test certificates");
    }
    authority = makeAuthority(folder.path(), QStringLiteral("tavrane-test-ca"));
    server = makeServer(folder.path(), QStringLiteral("tavrane-test-ca"), QStringLiteral("server"));
    // The result is dropped on purpose: what the next line needs are the stranger-ca files left in
    // the folder.
    makeAuthority(folder.path(), QStringLiteral("stranger-ca"));
    stranger = makeServer(folder.path(), QStringLiteral("stranger-ca"), QStringLiteral("stranger"));
    if (authority.isNull() || server.certificate.isNull() || server.key.isNull() || stranger.key.isNull()) {
        throw std::runtime_error("the test certificates could not be read");
    }
}

const TestCertificates& TestCertificates::instance() {
    // Built on first use, so a program that never asks does not run openssl. If the constructor
    // throws, the next call tries again.
    static const TestCertificates certificates;
    return certificates;
}

}  // namespace test_support
