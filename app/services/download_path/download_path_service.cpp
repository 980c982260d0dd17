/*
 * Works out the default download folder, opens folders, and counts a video's finished files per
 * format selector. An empty path stands for "no folder known", and the methods that use the
 * default folder check for it. Failures in finding, opening or inspecting a folder are logged and
 * become an empty or false result. The record of folders used by runs is kept by a separate
 * object, which is combined here with the current and default folders.
 */
#include "services/download_path/download_path_service.h"

#include "platform/file_explorer.h"
#include "platform/folder_listing.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// Created on the first call and shared from then on. It is given functions rather than paths, so
// the standard folders are looked up at each use.
DownloadPathService& DownloadPathService::instance() {
    static DownloadPathService service({AppFolders::downloadsFolder, AppFolders::documentsFolder});
    return service;
}

DownloadPathService::DownloadPathService(StandardFolders folders, UsedDownloadFolders usedFolders)
    : _folders(std::move(folders)), _usedFolders(std::move(usedFolders)) {}

void DownloadPathService::rememberRunFolder(const QString& folder) const {
    _usedFolders.remember(folder);
}

// The order is current, default, then remembered folders. removeDuplicates() keeps the first of
// equal texts, so a current folder that is also the default appears once, at the front.
QStringList DownloadPathService::foldersRunsMayHaveUsed(const QString& current) const {
    QStringList folders;
    if (!current.isEmpty()) {
        folders << current;
    }
    const QString fallback = defaultDownloadPath();
    if (!fallback.isEmpty()) {
        folders << fallback;
    }
    folders << _usedFolders.all();
    folders.removeDuplicates();
    return folders;
}

QString DownloadPathService::defaultDownloadPath() const {
    try {
        std::optional<QString> base = _folders.downloads();
        if (!base) {
            base = _folders.documents();
        }
        // Thrown inside the try so that having no folder at all is logged and answered like a
        // failed lookup.
        if (!base) {
            throw StateError(QStringLiteral("The platform names neither a Downloads nor a Documents folder"));
        }
        // Only the path is composed; nothing is created on disk here.
        return QDir(*base).filePath(QStringLiteral("Tavrane"));
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to get default download path"), AppLogger::describe(e));
        return {};
    }
}

QCoro::Task<QString> DownloadPathService::getDefaultDownloadPath() const {
    co_return defaultDownloadPath();
}

QCoro::Task<QString> DownloadPathService::getDefaultDownloadDisplayPath() const {
    co_return defaultDownloadPath();
}

QCoro::Task<bool> DownloadPathService::openDownloadLocation(const QString& folder) const {
    try {
        // mkpath() also succeeds when the folder already exists, so only a real failure to create
        // it throws.
        if (!QDir().mkpath(folder)) {
            throw FileSystemError(QStringLiteral("Could not create ") + folder);
        }
        // A failure in the awaited task is rethrown at this point, which is why the await stands
        // inside the try.
        co_await FileExplorer::openFolder(folder);
        co_return true;
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to open download location"), AppLogger::describe(e));
        co_return false;
    }
}

// A blank id or a root that is not a folder gives an empty result without a log entry. A blank
// folder setting falls back to the default folder.
QCoro::Task<DownloadPathService::SelectorCounts> DownloadPathService::findExistingFormatSelectors(
    const QString& downloadFolder, const QString& videoId) const {
    const QString id = videoId.trimmed();
    if (id.isEmpty()) {
        co_return SelectorCounts{};
    }
    const QString setting = downloadFolder.trimmed();
    const QString root = setting.isEmpty() ? defaultDownloadPath() : setting;
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        co_return SelectorCounts{};
    }
    try {
        co_return countSelectors(root, id);
    } catch (const std::exception& e) {
        AppLogger::warning(QStringLiteral("Could not inspect existing download formats"), AppLogger::describe(e));
        co_return SelectorCounts{};
    }
}

// For the id abc123, "Clip [abc123] [137+140].mp4" counts under "137+140". The id is escaped so
// that its characters match literally. One list serves both subfolders, so a selector found once
// in Video and once in Audio has the count 2.
DownloadPathService::SelectorCounts DownloadPathService::countSelectors(const QString& root,
                                                                        const QString& videoId) const {
    // Finished files are named "<title> [<video id>] [<format selector>]" with an optional copy
    // suffix and the extension, so the bracket after the id holds the selector.
    const QRegularExpression pattern(
        QStringLiteral("\\[") + QRegularExpression::escape(videoId) + QStringLiteral("\\] \\[([^\\]]+)\\]"),
        QRegularExpression::CaseInsensitiveOption);
    SelectorCounts counts;
    for (const QString& name : {QStringLiteral("Video"), QStringLiteral("Audio")}) {
        const QString folder = QDir(root).filePath(name);
        // Files, and links that lead to one: a finished file linked in from elsewhere is as much
        // a copy that a new download must not overwrite.
        for (const QFileInfo& entry : FolderListing::entriesIn(folder, FolderListing::Missing::isEmpty)) {
            // A name ending in ".part" is an unfinished download, and a link whose target is gone
            // is no file; neither counts.
            if (!entry.isFile() || entry.filePath().endsWith(QStringLiteral(".part"))) {
                continue;
            }
            // Without a match the capture is empty, which skips files of other videos.
            const QString selector = pattern.match(entry.fileName()).captured(1);
            if (selector.isEmpty()) {
                continue;
            }
            // A linear search over a list, not a map, keeps the selectors in the order they were
            // first found.
            auto found =
                std::find_if(counts.begin(), counts.end(), [&](const auto& item) { return item.first == selector; });
            if (found == counts.end()) {
                counts.append({selector, 1});
            } else {
                ++found->second;
            }
        }
    }
    return counts;
}

// Touches no files and reports 0 whatever the list holds.
QCoro::Task<int> DownloadPathService::deletePublishedAndroidFiles(const QStringList& publishedEntries) const {
    Q_UNUSED(publishedEntries);
    co_return 0;
}
