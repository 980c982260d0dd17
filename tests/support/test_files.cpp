/*
 * Small file helpers for laying out test data: reading reports no error, while a failed open or
 * write throws.
 */
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include <unistd.h>

namespace test_support {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too, so no test goes on with half a file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write the test file " + path.toStdString());
    }
}

void writeExecutable(const QString& path, const QByteArray& content) {
    writeFile(path, content);
    // Adds the owner's execute bit to the permissions the file already has.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

bool giveToAnotherUser(const QString& path) {
    return ::chown(QFile::encodeName(path).constData(), 12345, 12345) == 0;
}

}  // namespace test_support
