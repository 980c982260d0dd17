#include "platform/file_move.h"

#include "shared/utils/app_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace FileMove {

namespace {

[[noreturn]] void fail(const QString& from, const QString& to, const QString& reason) {
    throw FileSystemError(QStringLiteral("Could not move ") + QDir::toNativeSeparators(from) + QStringLiteral(" to ") +
                          QDir::toNativeSeparators(to) + QStringLiteral(": ") + reason);
}

QString reasonOf(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// To another file system: a copy created as a new file, never opened over one that is there.
Outcome copyWithoutReplacing(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        fail(from, to, source.errorString());
    }
    QFile copy(to);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
            return Outcome::targetTaken;
        }
        fail(from, to, copy.errorString());
    }
    QByteArray block;
    while (!(block = source.read(1024 * 1024)).isEmpty()) {
        if (copy.write(block) != block.size()) {
            const QString reason = copy.errorString();
            copy.remove();
            fail(from, to, reason);
        }
    }
    if (source.error() != QFile::NoError || !copy.flush() || fsync(copy.handle()) != 0) {
        const QString reason = source.error() != QFile::NoError ? source.errorString() : copy.errorString();
        copy.remove();
        fail(from, to, reason);
    }
    copy.close();
    source.close();
    // The copy is whole: an original that stays behind is only a leftover of the run.
    QFile::remove(from);
    return Outcome::moved;
}

}  // namespace

Outcome withoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
        return Outcome::moved;
    }
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system without the flag: a hard link is never made over a name that is taken.
        if (link(source.constData(), target.constData()) == 0) {
            unlink(source.constData());
            return Outcome::moved;
        }
        error = errno;
        if (error == EPERM || error == EOPNOTSUPP) {
            return copyWithoutReplacing(from, to);  // one without hard links
        }
    }
    if (error == EEXIST) {
        return Outcome::targetTaken;
    }
    if (error == EXDEV) {
        return copyWithoutReplacing(from, to);
    }
    fail(from, to, reasonOf(error));
}

}  // namespace FileMove
