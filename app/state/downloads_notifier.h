#pragma once

#include "services/downloader/download_runner.h"
#include "shared/models/download_fields.h"
#include "shared/models/download_item.h"
#include "shared/models/yt_dlp_settings.h"
#include "state/download_sort.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class DatabaseService;
class ThumbnailCacheService;
class YouTubeAuthIssueNotifier;

// The collaborators of the download list; each one left empty is the process-wide instance.
struct DownloadsNotifierDependencies {
    DatabaseService* database = nullptr;
    ThumbnailCacheService* thumbnails = nullptr;
};

// The one shared list of downloads and the queue that runs them, one at a time, through the
// engine. Every change of the list is published at once (items are replaced, never changed in
// place), row by row: watchers learn which row was inserted, changed (and which fields) or
// removed, or that the whole list was replaced. Every change is mirrored into the database in
// the order it came: a progress line through the database's coalescing progress writer, any
// other change as a whole row.
class DownloadsNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(LoadState loadState READ loadState NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)

public:
    enum class LoadState { loading, loaded, failed };
    Q_ENUM(LoadState)

    using Dependencies = DownloadsNotifierDependencies;

    // `runner` is the download engine (DownloadService::instance() in the application).
    DownloadsNotifier(YouTubeAuthIssueNotifier& authIssues, DownloadRunner& runner, Dependencies dependencies = {},
                      QObject* parent = nullptr);

    LoadState loadState() const { return _loadState; }
    int count() const { return static_cast<int>(_items.size()); }
    QString loadError() const { return _loadError; }
    // The loaded list, newest first (empty unless loaded).
    const QList<DownloadItem>& items() const { return _items; }

    // Start-up load: unfinished downloads of an earlier run are marked failed.
    QCoro::Task<QList<DownloadItem>> build();
    QCoro::Task<> loadDownloads();
    QCoro::Task<DownloadItem> enqueueDownload(DownloadItem item, YtDlpSettings settings);
    QCoro::Task<DownloadItem> addDownload(DownloadItem item);
    QCoro::Task<> updateDownload(DownloadItem item);
    QCoro::Task<> cancelDownload(DownloadItem item);
    QCoro::Task<> retryDownload(DownloadItem item, YtDlpSettings settings);
    QCoro::Task<> deleteDownload(qint64 id);
    // Stops the queue and the running downloads; returns once the pending database writes have
    // landed.
    QCoro::Task<> stopForAppReset();
    // Before the program ends: stops the queue, records every unfinished download as cancelled
    // (as a cancellation by the user is recorded) and waits, at most `limit`, until the running
    // download's processes are gone and the writes have landed.
    QCoro::Task<> stopForQuit(std::chrono::milliseconds limit = std::chrono::seconds(8));
    // Undoes a stop after which the program did not end (a failed reset, update install or
    // quit): once the turn the stop ended is over, every download the stop took off the queue
    // waits again (pending) in its old order, ahead of those added since, and the queue runs.
    QCoro::Task<> resumeAfterStop();
    // Whether a download is queued or under way.
    bool hasUnfinishedDownloads() const;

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
    // A chained database write has landed (internal: wakes the writers that wait for theirs).
    void writesLanded();
    // The chain of database writes has nothing left to write and no writer still waits to put
    // its item in the list (internal: ends the stop's wait).
    void writeChainIdle();
    // The queue has no turn under way any more.
    void queueIdle();

private:
    struct QueuedDownload {
        DownloadItem item;
        YtDlpSettings settings;
    };

    QCoro::Task<> _pumpQueue();
    QCoro::Task<> _runTurn(QueuedDownload entry);
    void _acceptServiceUpdate(const DownloadItem& update);
    QCoro::Task<bool> _restoreCancellationIfNeeded(std::optional<qint64> id);
    // Stops the queue: the entries of the turn under way and of the queue are kept aside for
    // resumeAfterStop, and the ids of every unfinished download are given.
    QList<qint64> _stopQueue();
    // Removes the queued entries of `id` (also those a stop keeps aside); whether the queue held one.
    bool _dropQueued(qint64 id);
    std::optional<DownloadItem> _findById(std::optional<qint64> id);
    // Writes `item` behind every write already chained, waits for it, then puts it in the list.
    // A failure is logged and passed on.
    QCoro::Task<> _updateInOrder(DownloadItem item);
    // Chains a write of `item` and gives its ticket; the failure of an awaited write is kept for
    // its waiter, any other is logged. A progress write only hands the item to the database's
    // progress writer when its turn comes.
    quint64 _chainWrite(const DownloadItem& item, bool awaited, bool progressOnly = false);
    QCoro::Task<> _drainChain();
    QCoro::Task<> _waitForWrite(quint64 ticket);
    QCoro::Task<> _waitForIdleChain();
    bool _chainIdle() const { return !_draining && _pendingWrites.empty() && _listingWriters == 0; }
    // Tells the stop's wait when the last write and the last waiting writer are done.
    void _tellIfChainIdle();
    void _resetList(QList<DownloadItem> items, LoadState state, QString error = {});
    void _insertInFront(const DownloadItem& item);
    void _removeFromList(qint64 id);
    // Puts `item` in place of the listed item with its id and gives the fields that differ;
    // nothing when the list is not loaded or does not hold the id.
    std::optional<DownloadFields> _replaceInList(const DownloadItem& item);
    std::optional<qsizetype> _rowOf(qint64 id);

    DatabaseService& database() const;
    ThumbnailCacheService& thumbnails() const;

    YouTubeAuthIssueNotifier& _authIssues;
    DownloadRunner& _runner;
    Dependencies _dependencies;
    LoadState _loadState = LoadState::loading;
    QString _loadError;
    QList<DownloadItem> _items;
    // Row of each id, worked out again on first use after rows were inserted or removed.
    QHash<qint64, qsizetype> _rowById;
    bool _rowIndexStale = true;

    std::deque<QueuedDownload> _queue;
    // The entry whose turn is under way.
    std::optional<QueuedDownload> _turnEntry;
    // What the last stop took off the queue (the turn under way first), for its undoing.
    std::deque<QueuedDownload> _stoppedEntries;
    QSet<qint64> _cancelledIds;
    bool _pumping = false;
    bool _toolsInitialized = false;
    bool _stopped = false;

    // The chain of database writes: tickets are handed out in order and written in that order.
    struct PendingWrite {
        quint64 ticket;
        DownloadItem item;
        bool progressOnly;
    };
    std::deque<PendingWrite> _pendingWrites;
    QHash<quint64, std::exception_ptr> _writeFailures;  // failed writes someone waits for
    QSet<quint64> _awaitedTickets;
    quint64 _nextTicket = 1;
    quint64 _writtenTicket = 0;
    bool _draining = false;
    // Writers between chaining their write and putting its item in the list. A landed write
    // wakes its writer only on a later turn of the event loop: until then the list lacks it.
    int _listingWriters = 0;
};
