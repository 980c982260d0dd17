/*
 * Deletes the files a download names, and separately the run folders its unfinished runs left
 * behind. For the named files, the paths are gathered without repeats, the permitted media folders
 * are derived from the download folders, and liesInside must accept a path before it is removed.
 * Failures are reported as FileSystemError, and what was deleted before one is not restored.
 */
#include "services/downloader/download_file_removal.h"

#include "services/download_path/download_temp_folder.h"
#include "services/downloader/download_run_arguments.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/path_key.h"

#include <QFile>
#include <QFileInfo>

namespace DownloadFileRemoval {

namespace {

// The files the download names, each once, in the order they are deleted.
QStringList filesOf(const DownloadItem& item) {
    // A path named twice, say as cover and as related file, keeps its first place; absent ones
    // arrive as empty strings and are dropped.
    QStringList paths;
    const auto add = [&paths](const QString& path) {
        if (!path.isEmpty() && !paths.contains(path)) {
            paths << path;
        }
    };
    add(item.filePath().value_or(QString()));
    add(item.coverPath().value_or(QString()));
    for (const QString& path : item.subtitlePaths()) {
        add(path);
    }
    for (const QString& path : item.relatedFilePaths()) {
        add(path);
    }
    return paths;
}

QStringList mediaFoldersOf(const QStringList& downloadFolders) {
    QStringList folders;
    for (const QString& base : downloadFolders) {
        const DownloadRunFolders run = DownloadRunFolders::below(base);
        folders << run.video << run.audio << run.subtitle << run.cover;
    }
    return folders;
}

}  // namespace

bool liesInside(const QString& path, const QStringList& folders) {
    // The file's own name is not resolved, only its folder. Names such as ".." are refused because
    // "/d/Video/.." seems to lie in Video but means its parent.
    const QFileInfo file(path);
    const QString name = file.fileName();
    if (!file.isAbsolute() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return false;
    }
    // The folder holding the file, with its links and ".." resolved: a link inside a download
    // folder that leads elsewhere does not make what lies there the download's.
    const QString holder = QFileInfo(file.absolutePath()).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist, so nothing can be shown to lie
    // inside it.
    if (holder.isEmpty()) {
        return false;
    }
    const QString key = PathKey::of(holder);
    for (const QString& folder : folders) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        if (!root.isEmpty() && PathKey::isWithin(key, PathKey::of(root))) {
            return true;
        }
    }
    return false;
}

void removeFiles(const DownloadItem& item, const QStringList& downloadFolders) {
    const QStringList allowed = mediaFoldersOf(downloadFolders);
    int refused = 0;
    for (const QString& path : filesOf(item)) {
        const QFileInfo info(path);
        // exists() follows links and is false for one whose target is gone; the second test keeps
        // such a link from being skipped.
        if (!info.exists() && !info.isSymLink()) {
            continue;
        }
        if (!liesInside(path, allowed)) {
            AppLogger::warning(QStringLiteral("Refused to delete a file outside the download folders: ") + path);
            ++refused;
            continue;
        }
        // A link is removed itself, never what it leads to.
        QFile file(path);
        if (!file.remove()) {
            throw FileSystemError(QStringLiteral("Could not delete ") + path + QStringLiteral(": ") +
                                  file.errorString());
        }
    }
    // Thrown only after the loop, so one refused path does not keep the permitted files from being
    // deleted.
    if (refused > 0) {
        throw FileSystemError(QStringLiteral("Left %1 file(s) outside the download folders").arg(refused));
    }
}

void removeUnfinishedFiles(const DownloadItem& item, const QStringList& downloadFolders) {
    for (const QString& base : downloadFolders) {
        // The first folder that cannot be removed ends the loop, and later download folders are
        // then not tried.
        if (const std::optional<QString> left = DownloadTempFolder::removeRunFolders(base, item)) {
            throw FileSystemError(QStringLiteral("Could not delete the unfinished files in ") + *left);
        }
    }
}

}  // namespace DownloadFileRemoval
