/*
 * Puts the new content in a temporary file beside the target and renames it into place as the last
 * step, so a failure at an earlier step leaves the old file alone. The order is fixed: find the
 * target, create the temporary, write, sync, close, rename. Failures end in a FileSystemError
 * raised by fail; once replace holds a temporary, its discard lambda closes and removes that
 * first.
 */
#include "shared/utils/checked_file_replace.h"

#include "shared/utils/app_errors.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace CheckedFileReplace {

namespace {

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason) {
    throw FileSystemError(what + QStringLiteral(" ") + path + QStringLiteral(": ") + reason);
}

QString lastSystemError() {
#ifdef _WIN32
    return qt_error_string(int(GetLastError()));
#else
    return QString::fromLocal8Bit(std::strerror(errno));
#endif
}

QString randomSuffix() {
    static const QLatin1StringView characters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString suffix;
    for (int i = 0; i < temporaryRandomLength; ++i) {
        // bounded(62) gives 0 to 61, so the index stays inside the 62 characters.
        suffix += characters.at(QRandomGenerator::global()->bounded(int(characters.size())));
    }
    return suffix;
}

// Creates the temporary file beside `target` under a fresh name, never over an existing file.
void createTemporary(QFile& file, const QString& target, std::optional<QFile::Permissions> permissions) {
    const QFileInfo existing(target);
    // Until it has its final mode nobody else may open it: an existing file's mode may be the
    // user's alone.
    const std::optional<QFile::Permissions> wanted = permissions         ? permissions
                                                     : existing.exists() ? std::optional(existing.permissions())
                                                                         : std::nullopt;
    // NewOnly makes the open fail when the name is taken, even if another process took it a moment
    // ago. Unbuffered passes each write straight to the system, so writeAll sees its errors.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
    for (int attempt = 0; attempt < 16; ++attempt) {
        file.setFileName(target + QLatin1StringView(temporaryMark) + randomSuffix());
        const bool opened =
            wanted ? file.open(mode, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)
                   : file.open(mode);
        if (opened) {
            if (wanted && !file.setPermissions(*wanted)) {
                // Taken before close and remove, which reset the file's error.
                const QString reason = file.errorString();
                file.close();
                file.remove();
                fail(QStringLiteral("Cannot write"), target, reason);
            }
            return;
        }
        // A name that is taken is worth another try; with nothing there, the open failed for
        // another cause, such as a missing folder, that a new name would not cure. Links are asked
        // about separately because exists follows them and answers false for a dangling one.
        if (!QFileInfo(file.fileName()).isSymLink() && !QFileInfo::exists(file.fileName())) {
            fail(QStringLiteral("Cannot write"), target, file.errorString());
        }
    }
    fail(QStringLiteral("Cannot write"), target, QStringLiteral("no free temporary name beside it"));
}

// Writes until every byte is taken: a short write without an error is retried, so the one that
// meets the full disk reports it.
bool writeAll(QFile& file, const QByteArray& bytes) {
    qint64 written = 0;
    while (written < bytes.size()) {
        // If 4096 of 10000 bytes are taken, the next round starts at offset 4096 with 5904 left.
        // Empty content skips the loop and succeeds.
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        // Zero counts as failure too, or the loop could spin without progress.
        if (step <= 0) {
            return false;
        }
        written += step;
    }
    return true;
}

// The bytes reach the disk before the new file takes the old one's place; gives the reason when
// they cannot.
std::optional<QString> syncToDisk(QFile& file) {
#ifdef _WIN32
    // _commit reports through errno, not GetLastError, so lastSystemError would give the wrong
    // reason here.
    if (_commit(file.handle()) != 0) {
        return QString::fromLocal8Bit(std::strerror(errno));
    }
#else
    if (::fsync(file.handle()) != 0) {
        return lastSystemError();
    }
#endif
    return std::nullopt;
}

bool renameOver(const QString& from, const QString& to) {
#ifdef _WIN32
    return MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    // Both names are in one folder, so rename can swap the file in without copying.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

}  // namespace

void replace(const QString& path, const QByteArray& bytes, std::optional<QFile::Permissions> permissions) {
    const QFileInfo given(path);
    const QString target = given.isSymLink() ? given.symLinkTarget() : path;
    // A rename needs rights on the folder rather than on the file, so without this check a
    // read-only file could be replaced.
    if (given.exists() && !given.isWritable()) {
        fail(QStringLiteral("Cannot write"), path, QStringLiteral("the file is not writable"));
    }
    QFile temporary;
    createTemporary(temporary, target, permissions);
    // fail throws, so discard never returns and the code after each check runs only on success.
    const auto discard = [&](const QString& what, const QString& reason) {
        temporary.close();
        temporary.remove();
        fail(what, path, reason);
    };
    if (!writeAll(temporary, bytes)) {
        discard(QStringLiteral("Cannot write"), temporary.errorString());
    }
    if (const auto reason = syncToDisk(temporary)) {
        discard(QStringLiteral("Cannot write"), *reason);
    }
    temporary.close();
    if (!renameOver(temporary.fileName(), target)) {
        // The reason is read as an argument, before discard closes and removes the file and may
        // overwrite the system's error.
        discard(QStringLiteral("Cannot replace"), lastSystemError());
    }
}

}  // namespace CheckedFileReplace
