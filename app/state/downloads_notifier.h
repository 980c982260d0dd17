#pragma once

#include "services/downloader/download_runner.h"
#include "shared/models/download_fields.h"
#include "shared/models/download_item.h"
#include "shared/models/yt_dlp_settings.h"
#include "state/download_queue.h"
#include "state/download_sort.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

class DatabaseService;
class ThumbnailCacheService;
class YouTubeAuthIssueNotifier;

// The one shared list of downloads, with the queue that runs them. Every change of the list is
// published at once (items are replaced, never changed in place), row by row: watchers learn
// which row was inserted, changed (and which fields) or removed, or that the whole list was
// replaced.
class DownloadsNotifier : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(LoadState loadState READ loadState NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)

public:
    enum class LoadState { loading, loaded, failed };
    Q_ENUM(LoadState)

    // `runner` is the download engine; the list is stored in `database`, the pictures of its
    // items in `thumbnails`.
    DownloadsNotifier(YouTubeAuthIssueNotifier& authIssues, DownloadRunner& runner, DatabaseService& database,
                      ThumbnailCacheService& thumbnails, QObject* parent = nullptr);

    LoadState loadState() const { return _loadState; }
    int count() const { return static_cast<int>(_items.size()); }
    QString loadError() const { return _loadError; }
    // The loaded list, newest first (empty unless loaded).
    const QList<DownloadItem>& items() const { return _items; }
    // The listed item with `id`; nothing when the list is not loaded or does not hold it.
    std::optional<DownloadItem> findById(std::optional<qint64> id) const;
    // The listed downloads that are queued or under way, newest first.
    QList<DownloadItem> unfinishedDownloads() const;
    // The queue that runs the listed downloads.
    DownloadQueue& queue() { return _queue; }

    // Start-up load: unfinished downloads of an earlier run are marked failed.
    QCoro::Task<QList<DownloadItem>> build();
    QCoro::Task<> loadDownloads();
    QCoro::Task<DownloadItem> addDownload(DownloadItem item);
    QCoro::Task<> updateDownload(DownloadItem item);
    QCoro::Task<> deleteDownload(qint64 id);
    // Puts `item` in place of the listed item with its id and gives the fields that differ;
    // nothing when the list is not loaded or does not hold the id. The caller writes it.
    std::optional<DownloadFields> replaceInList(const DownloadItem& item);

    // The queue's calls, kept here for the many callers that hold only the list.
    QCoro::Task<DownloadItem> enqueueDownload(DownloadItem item, YtDlpSettings settings) {
        return _queue.enqueueDownload(std::move(item), std::move(settings));
    }
    QCoro::Task<bool> cancelDownload(DownloadItem item) { return _queue.cancelDownload(std::move(item)); }
    QCoro::Task<bool> retryDownload(DownloadItem item, YtDlpSettings settings) {
        return _queue.retryDownload(std::move(item), std::move(settings));
    }
    QCoro::Task<> waitUntilRunEnded(qint64 id) { return _queue.waitUntilRunEnded(id); }
    QCoro::Task<> stopForAppReset() { return _queue.stopForAppReset(); }
    QCoro::Task<> stopForQuit(std::chrono::milliseconds limit = std::chrono::seconds(8)) {
        return _queue.stopForQuit(limit);
    }
    QCoro::Task<> resumeAfterStop() { return _queue.resumeAfterStop(); }
    bool hasUnfinishedDownloads() const { return _queue.hasUnfinishedDownloads(); }

    static QList<DownloadItem> getSortedDownloads(const QList<DownloadItem>& items, DownloadSortBy order);

signals:
    // The load state, the load error or the number of items changed.
    void changed();
    // One row of the loaded list, told once the list holds the change.
    void itemInserted(int row);
    void itemChanged(int row, DownloadFields fields);
    void itemRemoved(int row);
    // The list was replaced as a whole: loaded, reloaded, or emptied while loading or failed.
    void listReset();

private:
    void resetList(QList<DownloadItem> items, LoadState state, QString error = {});
    void insertInFront(const DownloadItem& item);
    void removeFromList(qint64 id);
    std::optional<qsizetype> rowOf(qint64 id) const;

    DatabaseService& _database;
    ThumbnailCacheService& _thumbnails;
    LoadState _loadState = LoadState::loading;
    QString _loadError;
    QList<DownloadItem> _items;
    // Row of each id, worked out again on first use after rows were inserted or removed.
    mutable QHash<qint64, qsizetype> _rowById;
    mutable bool _rowIndexStale = true;
    // Declared last, so that it goes before the list it works on.
    DownloadQueue _queue;
};
