#include "services/download_path/download_temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace DownloadTempFolder {

QString pathFor(const QString& downloadFolder) {
    return QDir(downloadFolder).filePath(QString::fromLatin1(folderName));
}

QString prepare(const QString& downloadFolder) {
    const QString folder = pathFor(downloadFolder);
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error(("Cannot create " + folder).toStdString());
    }
    QFile marker(QDir(folder).filePath(QString::fromLatin1(markerName)));
    if (!marker.exists() && !marker.open(QIODevice::WriteOnly)) {
        throw std::runtime_error(("Cannot mark " + folder + ": " + marker.errorString()).toStdString());
    }
    return folder;
}

bool isApplicationMade(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && !info.isSymLink() && QFileInfo(QDir(folder).filePath(QString::fromLatin1(markerName))).isFile();
}

}  // namespace DownloadTempFolder
