/*
 * Streams a file through SHA-256 and returns the digest as text, turning a failed open or read
 * into a FileSystemError.
 */
#include "shared/utils/file_digest.h"

#include "shared/utils/app_errors.h"

#include <QCryptographicHash>
#include <QFile>

namespace FileDigest {

QString sha256Hex(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileSystemError(QStringLiteral("Cannot read the file to verify it: ") + file.errorString(), path);
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // False means reading stopped before the end, so no digest of a partly read file is returned.
    if (!hash.addData(&file)) {
        throw FileSystemError(QStringLiteral("Cannot read the file to verify it: ") + file.errorString(), path);
    }
    return QString::fromLatin1(hash.result().toHex());
}

}  // namespace FileDigest
