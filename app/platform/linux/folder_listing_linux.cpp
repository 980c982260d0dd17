/*
 * Reads the entries of one folder with opendir and readdir and turns system errors into
 * FileSystemError. A missing folder gives an empty list only if the caller asked for that, and a
 * read that breaks off midway throws, so a partial list is not returned.
 */
#include "platform/folder_listing.h"

#include "shared/utils/app_errors.h"

#include <QDir>
#include <QFile>

#include <dirent.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace FolderListing {

namespace {

[[noreturn]] void fail(const QString& folder, int error) {
    throw FileSystemError(QStringLiteral("Could not list the folder ") + QDir::toNativeSeparators(folder) +
                          QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace

QFileInfoList entriesIn(const QString& folder, Missing missing) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(QFile::encodeName(folder).constData()), &closedir);
    if (!dir) {
        // Copied at once, since later calls may overwrite errno.
        const int error = errno;
        if (error == ENOENT && missing == Missing::isEmpty) {
            return {};
        }
        fail(folder, error);
    }
    const QDir parent(folder);
    QFileInfoList entries;
    for (;;) {
        // Only a changed errno tells the end of the folder from a read that failed.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0) {
                fail(folder, errno);
            }
            return entries;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String("..")) {
            // Joined to the folder, because d_name is a bare name that would otherwise resolve
            // against the working directory.
            entries << QFileInfo(parent.filePath(name));
        }
    }
}

}  // namespace FolderListing
