#include "shared/utils/regular_file.h"

#include "shared/utils/app_errors.h"

#include <QFileInfo>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#endif

namespace RegularFile {

namespace {

[[noreturn]] void fail(const QString& path, const QString& reason) {
    throw FileSystemError(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + reason);
}

const QString notRegular = QStringLiteral("it is not a regular file");

}  // namespace

void openForReading(QFile& file) {
    const QString path = file.fileName();
    // Refused before opening, so a device is never opened at all.
    if (QFileInfo(path).exists() && !QFileInfo(path).isFile()) {
        fail(path, notRegular);
    }
#ifdef _WIN32
    if (!file.open(QIODevice::ReadOnly)) {
        fail(path, file.errorString());
    }
#else
    // What is opened is checked again through its descriptor: the path may have been replaced
    // since. Non-blocking, so that opening a FIFO does not wait for a writer.
    const QByteArray native = QFile::encodeName(path);
    const int descriptor = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        fail(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        fail(path, notRegular);
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        ::close(descriptor);
        fail(path, reason);
    }
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        fail(path, file.errorString());
    }
#endif
}

}  // namespace RegularFile
