#include "shared/utils/checked_file_replace.h"

#include "shared/utils/app_errors.h"

#include <QSaveFile>

namespace CheckedFileReplace {

namespace {

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason) {
    throw FileSystemError(what + QStringLiteral(" ") + path + QStringLiteral(": ") + reason);
}

// Writes until every byte is taken: a short write without an error is retried, so the one that
// meets the full disk reports it.
bool writeAll(QSaveFile& file, const QByteArray& bytes) {
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) {
            return false;
        }
        written += step;
    }
    return file.flush();
}

}  // namespace

void replace(const QString& path, const QByteArray& bytes, std::optional<QFile::Permissions> permissions) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        (permissions && !file.setPermissions(*permissions))) {
        fail(QStringLiteral("Cannot write"), path, file.errorString());
    }
    if (!writeAll(file, bytes)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(QStringLiteral("Cannot write"), path, reason);
    }
    if (!file.commit()) {
        fail(QStringLiteral("Cannot replace"), path, file.errorString());
    }
}

}  // namespace CheckedFileReplace
