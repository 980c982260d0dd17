#include "services/cookies/private_folder.h"

#include "shared/utils/app_folders.h"
#include "shared/utils/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#ifndef _WIN32
#include <unistd.h>
#endif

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

namespace {

bool belongsToUser(const QFileInfo& info) {
#ifdef _WIN32
    Q_UNUSED(info);
    return true;
#else
    return info.ownerId() == uint(::getuid());
#endif
}

}  // namespace

void ensure(const QString& path) {
    const QFileInfo before(path);
    if (before.isSymLink()) {
        throw std::runtime_error(("Refusing to use " + path + ": it is a link").toStdString());
    }
    if (before.exists() && !(before.isDir() && belongsToUser(before))) {
        throw std::runtime_error(("Refusing to use " + path + ": it is not a folder of this user").toStdString());
    }
    try {
        PrivateFiles::ensureFolder(path);
    } catch (const std::exception& e) {
        throw std::runtime_error(("Cannot create " + path + ": " + e.what()).toStdString());
    }
    // Checked again once it stands: someone may have put something there meanwhile.
    if (!isOwn(path)) {
        throw std::runtime_error(("Refusing to use " + path + ": it is not a folder of this user").toStdString());
    }
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                         QFile::WriteUser | QFile::ExeUser)) {
        throw std::runtime_error(("Cannot restrict " + path + " to its owner").toStdString());
    }
}

bool isOwn(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() && belongsToUser(info);
}

QString firstUsable(const QStringList& candidates) {
    QString reasons;
    for (const QString& candidate : candidates) {
        try {
            ensure(candidate);
            return candidate;
        } catch (const std::exception& e) {
            reasons += QStringLiteral("; ") + QString::fromUtf8(e.what());
        }
    }
    throw std::runtime_error(("No private folder can be used" + reasons).toStdString());
}

void empty(const QString& path) {
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                  : QFile::remove(entry.filePath());
        if (!removed) {
            throw std::runtime_error(("Cannot empty " + path + ": " + entry.fileName() + " stays").toStdString());
        }
    }
}

}  // namespace PrivateFolder
