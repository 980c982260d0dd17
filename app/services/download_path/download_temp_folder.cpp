#include "services/download_path/download_temp_folder.h"

#include "platform/folder_listing.h"
#include "shared/utils/app_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace DownloadTempFolder {

namespace {

// The most run folders one download may find taken by others before it gives up.
constexpr int kNameAttempts = 100;

// What a run folder's mark holds: the download's id and its creation time, as the history
// keeps them (ids start again after the history is reset; the pair does not repeat).
QByteArray markOf(const DownloadItem& download) {
    return QByteArray::number(download.id().value_or(-1)) + ' ' + QByteArray::number(download.createdAtMs()) + '\n';
}

QString nameFor(qint64 id, int attempt) {
    return attempt == 1 ? QString::number(id) : QStringLiteral("%1-%2").arg(id).arg(attempt);
}

// Whether `folder` is a folder (never a link) that carries the mark of `download`.
bool belongsTo(const QString& folder, const DownloadItem& download) {
    const QFileInfo info(folder);
    const QFileInfo marker(QDir(folder).filePath(QString::fromLatin1(runMarkerName)));
    if (!info.isDir() || info.isSymLink() || !marker.isFile() || marker.isSymLink()) {
        return false;
    }
    QFile file(marker.filePath());
    const QByteArray expected = markOf(download);
    return file.open(QIODevice::ReadOnly) && file.read(expected.size() + 1) == expected;
}

// Makes the run folder `name` in `temp` for `download`: only a folder this call creates is
// taken, never one that was there. Gives its path, or nothing when the name is taken.
std::optional<QString> makeRunFolder(const QString& temp, const QString& name, const DownloadItem& download) {
    const QString folder = QDir(temp).filePath(name);
    if (!QDir(temp).mkdir(name)) {
        if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) {
            return std::nullopt;
        }
        throw FileSystemError(QStringLiteral("Cannot create ") + folder);
    }
    QFile marker(QDir(folder).filePath(QString::fromLatin1(runMarkerName)));
    const QByteArray mark = markOf(download);
    if (!marker.open(QIODevice::WriteOnly | QIODevice::NewOnly) || marker.write(mark) != mark.size() ||
        !marker.flush()) {
        const QString reason = marker.errorString();
        marker.remove();
        QDir(temp).rmdir(name);
        throw FileSystemError(QStringLiteral("Cannot mark ") + folder + QStringLiteral(": ") + reason);
    }
    return folder;
}

}  // namespace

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
    return info.isDir() && !info.isSymLink() &&
           QFileInfo(QDir(folder).filePath(QString::fromLatin1(markerName))).isFile();
}

QString claimRunFolder(const QString& downloadFolder, const DownloadItem& download) {
    if (!download.id()) {
        throw StateError(QStringLiteral("A download without an id has no run folder"));
    }
    const QStringList earlier = runFoldersOf(downloadFolder, download);
    if (!earlier.isEmpty()) {
        return earlier.first();
    }
    const QString temp = pathFor(downloadFolder);
    for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
        if (const std::optional<QString> made = makeRunFolder(temp, nameFor(*download.id(), attempt), download)) {
            return *made;
        }
    }
    throw FileSystemError(QStringLiteral("No free name for the unfinished files of download ") +
                          QString::number(*download.id()) + QStringLiteral(" in ") + temp);
}

QStringList runFoldersOf(const QString& downloadFolder, const DownloadItem& download) {
    if (!download.id()) {
        return {};
    }
    const QString id = QString::number(*download.id());
    QStringList folders;
    for (const QFileInfo& entry : FolderListing::entriesIn(pathFor(downloadFolder), FolderListing::Missing::isEmpty)) {
        const QString name = entry.fileName();
        if ((name == id || name.startsWith(id + QLatin1Char('-'))) && belongsTo(entry.filePath(), download)) {
            folders << entry.filePath();
        }
    }
    // The first one made comes first: "12" before "12-2".
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::optional<QString> removeRunFolders(const QString& downloadFolder, const DownloadItem& download) {
    QStringList folders;
    try {
        folders = runFoldersOf(downloadFolder, download);
    } catch (const FileSystemError&) {
        return pathFor(downloadFolder);
    }
    for (const QString& folder : folders) {
        if (!QDir(folder).removeRecursively()) {
            return folder;
        }
    }
    return std::nullopt;
}

}  // namespace DownloadTempFolder
