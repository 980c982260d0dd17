/*
 * Creates folders and files that only their owner may use, and narrows the mode of existing ones.
 * On Unix this rests on permission bits and on lstat, which looks at a link itself; on Windows the
 * mode and owner steps do nothing and answer true.
 */
#include "shared/utils/private_files.h"

#include "shared/utils/app_errors.h"

#include <QDir>
#include <QFileInfo>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace PrivateFiles {

namespace {

#ifndef _WIN32
constexpr QFile::Permissions ownerOnlyFolder = ownerReadWrite | QFile::ExeOwner | QFile::ExeUser;
#endif

}  // namespace

QString ensureFolder(const QString& path) {
#ifdef _WIN32
    if (!QDir().mkpath(path)) {
        throw FileSystemError(QStringLiteral("Cannot create the folder"), path);
    }
#else
    // cleanPath drops a trailing separator, which would otherwise make the first parent step
    // return the same folder.
    const QString target = QDir::cleanPath(QDir(path).absolutePath());
    QStringList missing;
    for (QString folder = target; !QFileInfo(folder).exists();) {
        // Prepending puts parents first: for "/a/b/c" with only "/a" present the list is "/a/b",
        // "/a/b/c".
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).absolutePath();
        // A root is its own parent; without this stop the loop would not end.
        if (parent == folder) {
            break;
        }
        folder = parent;
    }
    for (const QString& folder : missing) {
        // Another start may make the same folder at the same moment.
        if (!QDir().mkdir(folder, ownerOnlyFolder) && !QFileInfo(folder).isDir()) {
            throw FileSystemError(QStringLiteral("Cannot create the folder"), folder);
        }
    }
    // Catches a plain file at the target, for which nothing was listed as missing.
    if (!QFileInfo(target).isDir()) {
        throw FileSystemError(QStringLiteral("Cannot create the folder"), target);
    }
    // Narrows a target that existed before with a wider mode; parents that existed keep theirs.
    // The result is not checked, so a failed chmod does not fail the call.
    restrictToOwner(target);
#endif
    return path;
}

bool restrictToOwner(const QString& path) {
#ifdef _WIN32
    Q_UNUSED(path);
    return true;
#else
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    // A link is left alone because chmod would follow it and change what it leads to.
    if (::lstat(native.constData(), &status) != 0 || S_ISLNK(status.st_mode)) {
        return true;
    }
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) == 0) {
        return true;
    }
    // Keeps the owner's bits and the sticky bit: 0755 becomes 0700, and 02750 also becomes 0700.
    return ::chmod(native.constData(), status.st_mode & (S_IRWXU | S_ISVTX)) == 0;
#endif
}

void createFile(const QString& path) {
    QFile file(path);
    if (open(file, QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return;
    }
    // A file that is already there is accepted as it stands, with its content and mode unchanged.
    if (!QFileInfo::exists(path)) {
        throw FileSystemError(QStringLiteral("Cannot create the file: ") + file.errorString(), path);
    }
}

bool open(QFile& file, QIODevice::OpenMode mode) {
#ifdef _WIN32
    return file.open(mode);
#else
    // The mode applies only to a file this call creates.
    return file.open(mode, ownerReadWrite);
#endif
}

bool belongsToUser(const QFileInfo& info) {
#ifdef _WIN32
    Q_UNUSED(info);
    return true;
#else
    struct stat status {};
    // A failed lookup counts as not the user's.
    return ::lstat(QFile::encodeName(info.filePath()).constData(), &status) == 0 && status.st_uid == ::getuid();
#endif
}

}  // namespace PrivateFiles
