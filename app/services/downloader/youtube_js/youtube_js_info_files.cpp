/*
 * Keeps short-lived JSON documents on disk, each under a name of its own, and sweeps out old ones.
 * write creates the folder, clears stale files and then stores the document; the path it returns
 * is what remove later takes. No list of written files is kept, so the caller has to hold on to
 * that path. Failing to create or write throws, while failing to clean up is only logged and does
 * not stop the work.
 */
#include "services/downloader/youtube_js/youtube_js_info_files.h"

#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/checked_file_replace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

YoutubeJsInfoFiles::YoutubeJsInfoFiles(QString folder, std::chrono::seconds staleAfter)
    : _folder(std::move(folder)), _staleAfter(staleAfter) {}

QString YoutubeJsInfoFiles::folder() const {
    if (!_folder.isEmpty()) {
        return _folder;
    }
    return QDir(AppFolders::applicationSupportFolder()).filePath(QStringLiteral("runtime/youtubejs"));
}

QString YoutubeJsInfoFiles::write(const nlohmann::ordered_json& document) const {
    const QString target = folder();
    if (!QDir().mkpath(target)) {
        throw FileSystemError(QStringLiteral("Could not create the folder for YouTube.js information files"), target);
    }
    removeStaleFiles(target);
    const QString path =
        QDir(target).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".json"));
    try {
        CheckedFileReplace::replace(path, QByteArray::fromStdString(document.dump()));
    } catch (const FileSystemError& e) {
        throw FileSystemError(QStringLiteral("Could not write a YouTube.js information file: ") + e.message(), path);
    }
    return path;
}

void YoutubeJsInfoFiles::remove(const std::optional<QString>& file) const {
    if (!file) {
        return;
    }
    QFile existing(*file);
    if (existing.exists() && !existing.remove()) {
        AppLogger::warning(QStringLiteral("Could not remove temporary YouTube.js info JSON"), existing.errorString());
    }
}

void YoutubeJsInfoFiles::removeStaleFiles(const QString& target) const {
    // With the default of one hour, a sweep at 12:00 removes a file last changed at 10:59 and
    // keeps one from 11:00. A document still needed after that age can be deleted by a later
    // write.
    const QDateTime cutoff = QDateTime::currentDateTime().addSecs(-_staleAfter.count());
    for (const QFileInfo& entry : QDir(target).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (entry.suffix() != QLatin1String("json") || entry.lastModified() >= cutoff) {
            continue;
        }
        QFile stale(entry.filePath());
        if (!stale.remove()) {
            AppLogger::warning(QStringLiteral("Could not clean stale YouTube.js runtime files"), stale.errorString());
            // The first failure ends this sweep; the files left over are tried again at the next
            // write.
            return;
        }
    }
}
