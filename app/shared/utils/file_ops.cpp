/*
 * Wraps QFile and QDir steps so that a false result becomes a FileSystemError carrying the path.
 * Only removeFolder reports failure through its result instead.
 */
#include "shared/utils/file_ops.h"

#include "shared/utils/app_errors.h"
#include "shared/utils/file_presence.h"

#include <QDir>
#include <QFile>

namespace FileOps {

void removeIfExists(const QString& path) {
    QFile file(path);
    // Removed first and checked after: a check that fails is never taken for a missing file.
    if (!file.remove() && FilePresence::exists(path)) {
        // Reached only when something is still at the path; if the presence check itself fails, it
        // throws its own error.
        throw FileSystemError(QStringLiteral("Cannot delete the file: ") + file.errorString(), path);
    }
}

void move(const QString& from, const QString& to) {
    QFile file(from);
    if (!file.rename(to)) {
        throw FileSystemError(QStringLiteral("Cannot move the file to %1: %2").arg(to, file.errorString()), from);
    }
}

void copyReplacing(const QString& from, const QString& to) {
    // QFile::copy does not overwrite, so whatever is at `to` has to go first.
    removeIfExists(to);
    QFile file(from);
    if (!file.copy(to)) {
        throw FileSystemError(QStringLiteral("Cannot copy the file to %1: %2").arg(to, file.errorString()), from);
    }
}

QString ensureFolder(const QString& path) {
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(path)) {
        throw FileSystemError(QStringLiteral("Cannot create the folder"), path);
    }
    return path;
}

bool removeFolder(const QString& path) {
    QDir folder(path);
    return !folder.exists() || folder.removeRecursively();
}

}  // namespace FileOps
