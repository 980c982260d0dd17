/*
 * Finds, creates and clears a folder that belongs to the current user alone. candidatesNamed lists
 * the places in order of preference, firstUsable runs ensure on them until one passes, and isOwn
 * is the test that ensure repeats after creating. empty does not check ownership itself, so
 * callers establish that first.
 */
#include "services/cookies/private_folder.h"

#include "platform/folder_listing.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PrivateFolder {

QStringList candidatesNamed(const QString& name) {
    QStringList candidates{QDir(QDir::tempPath()).filePath(name)};
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        candidates << QDir(runtime).filePath(name);
    }
    if (AppFolders::roamingAppData()) {
        candidates << QDir(AppFolders::applicationSupportFolder()).filePath(name);
    }
    return candidates;
}

void ensure(const QString& path) {
    const QFileInfo before(path);
    // Links are tested first because exists follows them and would report a dangling link as
    // absent.
    if (before.isSymLink()) {
        throw FileSystemError(QStringLiteral("Refusing to use ") + path + QStringLiteral(": it is a link"));
    }
    if (before.exists() && !(before.isDir() && PrivateFiles::belongsToUser(before))) {
        throw FileSystemError(QStringLiteral("Refusing to use ") + path +
                              QStringLiteral(": it is not a folder of this user"));
    }
    try {
        PrivateFiles::ensureFolder(path);
    } catch (const std::exception& e) {
        throw FileSystemError(QStringLiteral("Cannot create ") + path + QStringLiteral(": ") +
                              QString::fromUtf8(e.what()));
    }
    // Checked again once it stands: someone may have put something there meanwhile.
    if (!isOwn(path)) {
        throw FileSystemError(QStringLiteral("Refusing to use ") + path +
                              QStringLiteral(": it is not a folder of this user"));
    }
    // A folder that existed before may have been open to others, so its permissions are narrowed
    // even when nothing was created.
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                         QFile::WriteUser | QFile::ExeUser)) {
        throw FileSystemError(QStringLiteral("Cannot restrict ") + path + QStringLiteral(" to its owner"));
    }
}

bool isOwn(const QString& path) {
    const QFileInfo info(path);
    // isDir is also true for a link to a folder, so links are excluded separately.
    return info.isDir() && !info.isSymLink() && PrivateFiles::belongsToUser(info);
}

QString firstUsable(const QStringList& candidates) {
    QString reasons;
    for (const QString& candidate : candidates) {
        try {
            ensure(candidate);
            return candidate;
        } catch (const std::exception& e) {
            // Each refusal is collected, so that the final error tells why every candidate failed.
            reasons += QStringLiteral("; ") + QString::fromUtf8(e.what());
        }
    }
    throw FileSystemError(QStringLiteral("No private folder can be used") + reasons);
}

void empty(const QString& path) {
    for (const QFileInfo& entry : FolderListing::entriesIn(path)) {
        // A link to a folder goes to QFile::remove, so the contents of the folder it points to are
        // not deleted.
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        if (!removed) {
            throw FileSystemError(QStringLiteral("Cannot empty ") + path + QStringLiteral(": ") + entry.fileName() +
                                  QStringLiteral(" stays"));
        }
    }
}

}  // namespace PrivateFolder
