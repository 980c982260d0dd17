#pragma once

#include "services/download_path/used_download_folders.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// The rules about the download folder the screens share: the default folder, showing a folder in
// the file manager, and how many finished files of a video exist per format selector (so that a
// repeated download of the same format becomes a copy instead of overwriting), and the folders
// download runs have written into. None raises.
class DownloadPathService {
public:
    // Each format selector found with its count of finished files, in the order first found.
    using SelectorCounts = QList<QPair<QString, int>>;
    // Where the user's standard folders are; none when the platform names none.
    struct StandardFolders {
        std::function<std::optional<QString>()> downloads;
        std::function<std::optional<QString>()> documents;
    };

    static DownloadPathService& instance();
    // `usedFolders` keeps the folders download runs write into.
    explicit DownloadPathService(StandardFolders folders, UsedDownloadFolders usedFolders = UsedDownloadFolders());

    // The "Tavrane" folder in the user's Downloads folder (Documents when there is none);
    // the empty text after a failure.
    QCoro::Task<QString> getDefaultDownloadPath() const;
    QCoro::Task<QString> getDefaultDownloadDisplayPath() const;
    // Creates the folder when missing and shows it in the file manager; false after a failure.
    QCoro::Task<bool> openDownloadLocation(const QString& folder) const;
    QCoro::Task<SelectorCounts> findExistingFormatSelectors(const QString& downloadFolder,
                                                            const QString& videoId) const;
    // Only the mobile build publishes media to a shared gallery; here nothing is removed.
    QCoro::Task<int> deletePublishedAndroidFiles(const QStringList& publishedEntries) const;
    // The default folder at once, for callers that cannot wait; the empty text after a failure.
    QString defaultDownloadPath() const;

    // Notes `folder` as one a download run writes into, for good.
    void rememberRunFolder(const QString& folder) const;
    // Every folder a download's run may have written into: `current` (the download folder
    // setting, when not empty), the default folder and the folders runs were noted in.
    QStringList foldersRunsMayHaveUsed(const QString& current) const;

private:
    SelectorCounts countSelectors(const QString& root, const QString& videoId) const;

    StandardFolders _folders;
    UsedDownloadFolders _usedFolders;
};
