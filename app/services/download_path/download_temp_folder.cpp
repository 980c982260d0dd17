#include "services/download_path/download_temp_folder.h"

#include "shared/utils/app_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DownloadTempFolder {

QString pathFor(const QString& downloadFolder) {
    return QDir(downloadFolder).filePath(QString::fromLatin1(folderName));
}

QString prepare(const QString& downloadFolder) {
    const QString folder = pathFor(downloadFolder);
    if (!QDir().mkpath(folder)) {
        throw FileSystemError(QStringLiteral("Cannot create ") + folder);
    }
    QFile marker(QDir(folder).filePath(QString::fromLatin1(markerName)));
    if (!marker.exists() && !marker.open(QIODevice::WriteOnly)) {
        throw FileSystemError(QStringLiteral("Cannot mark ") + folder + QStringLiteral(": ") + marker.errorString());
    }
    return folder;
}

bool isApplicationMade(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && !info.isSymLink() && QFileInfo(QDir(folder).filePath(QString::fromLatin1(markerName))).isFile();
}

QString runFolderFor(const QString& downloadFolder, qint64 id) {
    return QDir(pathFor(downloadFolder)).filePath(QString::number(id));
}

bool removeRunFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (info.isSymLink() || info.isFile()) {
        return QFile::remove(folder);
    }
    return !info.exists() || QDir(folder).removeRecursively();
}

}  // namespace DownloadTempFolder
