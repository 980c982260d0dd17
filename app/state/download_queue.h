#pragma once

#include "services/downloader/download_runner.h"
#include "shared/models/download_item.h"
#include "shared/models/yt_dlp_settings.h"
#include "state/download_write_chain.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <chrono>
#include <deque>
#include <optional>

#include <qcoro/qcorotask.h>

class DatabaseService;
class DownloadsNotifier;
class YouTubeAuthIssueNotifier;

// The queue that runs the downloads of the list, one at a time, through the engine. Each change
// of a download it runs is shown in the list at once and written to the database in the order it
// came: a progress line through the database's coalescing progress writer, any other change as a
// whole row.
class DownloadQueue : public QObject {
    Q_OBJECT

public:
    // `runner` is the download engine; `database` is where the queue's writes go.
    DownloadQueue(DownloadsNotifier& list, YouTubeAuthIssueNotifier& authIssues, DownloadRunner& runner,
                  DatabaseService& database, QObject* parent = nullptr);

    // Stores the item with the output template of `settings` (the name of its file, kept for
    // its later runs) and queues it.
    QCoro::Task<DownloadItem> enqueueDownload(DownloadItem item, YtDlpSettings settings);
    // Stops the download when the list shows it queued or under way (or it is queued again, or
    // its run still ends) and records it as cancelled; whether it did. A download that has ended
    // stays as it ended.
    QCoro::Task<bool> cancelDownload(DownloadItem item);
    // Queues the download again when the list shows it failed or cancelled, running it with
    // `settings` under the output template it was queued with; false when it is queued, under
    // way, finished or gone.
    QCoro::Task<bool> retryDownload(DownloadItem item, YtDlpSettings settings);
    // Completes once the engine's run of that download (if one is under way) has ended.
    QCoro::Task<> waitUntilRunEnded(qint64 id) { return _runner.waitUntilRunEnded(id); }
    // Stops the queue and the running downloads; returns once the pending database writes have
    // landed.
    QCoro::Task<> stopForAppReset();
    // Before the program ends: stops the queue, records every unfinished download as ended by
    // the program, as the next start would find it (failed; a Retry goes on from it), and waits,
    // at most `limit`, until the running download's processes are gone and the writes have landed.
    QCoro::Task<> stopForQuit(std::chrono::milliseconds limit = std::chrono::seconds(8));
    // Undoes a stop after which the program did not end (a failed update install or quit):
    // once the turn the stop ended is over, every download the stop took off the queue waits
    // again (pending) in its old order, ahead of those added since, and the queue runs. A stop
    // that comes meanwhile wins: the queue stays stopped.
    QCoro::Task<> resumeAfterStop();
    // Whether a download is queued or under way.
    bool hasUnfinishedDownloads() const;

signals:
    // The queue has no turn under way any more.
    void idle();
    // An undo of a stop has written back what it puts on the queue again.
    void undoEnded();

private:
    struct QueuedDownload {
        DownloadItem item;
        YtDlpSettings settings;
    };

    QCoro::Task<> pump();
    QCoro::Task<> runTurn(QueuedDownload entry);
    void acceptServiceUpdate(const DownloadItem& update);
    // A finished run owns the files it recorded: another download that still names one of them
    // names a file of its own that went, and lets it go.
    void releaseClaimsOnFilesOf(const DownloadItem& owner);
    // Ends the turn of a cancelled download as cancelled; whether the download was cancelled.
    bool restoreCancellationIfNeeded(std::optional<qint64> id);
    // Shows how a turn ended at once and writes it in its turn: a write the database refuses is
    // made again with the next one, and the card never waits for a record that cannot be made.
    void showTurnEnd(const DownloadItem& ended);
    // Stops the queue: the entries of the turn under way and of the queue are kept aside for
    // resumeAfterStop, and the ids of every unfinished download are given.
    QCoro::Task<QList<qint64>> stopQueue();
    // Whether the queue holds an entry of `id` waiting for its turn, or a retry is putting one in.
    bool isQueued(qint64 id) const;
    // Removes the queued entries of `id`, also those a stop keeps aside; whether there was one.
    bool dropQueued(qint64 id);

    DownloadsNotifier& _list;
    YouTubeAuthIssueNotifier& _authIssues;
    DownloadRunner& _runner;
    DatabaseService& _database;
    DownloadWriteChain _writes;

    std::deque<QueuedDownload> _queue;
    // The entry whose turn is under way.
    std::optional<QueuedDownload> _turnEntry;
    // The download whose turn has not seen its run end yet: a Cancel stops that run, or keeps it
    // from starting.
    std::optional<qint64> _stoppableRun;
    // What the last stop took off the queue (the turn under way first), for its undoing.
    std::deque<QueuedDownload> _stoppedEntries;
    // Ids whose runs were stopped: by a Cancel while their turn had not seen the run end (that turn
    // ends them as cancelled and takes the id back), or by a stop of the queue (whose undoing
    // empties the set). What their runs still report is ignored.
    QSet<qint64> _cancelledIds;
    // Ids the quit records as ended by the program: their cancelled turn leaves the record to it.
    QSet<qint64> _closedByQuit;
    // Ids a Retry is writing back as waiting before it queues them, each with the last press of
    // its Retry; that press queues it once its write has landed.
    QHash<qint64, quint64> _retrying;
    quint64 _retryPresses = 0;
    bool _pumping = false;
    bool _toolsInitialized = false;
    bool _stopped = false;
    // Stops so far: an undo gives way to a stop that came after the one it undoes.
    quint64 _stops = 0;
    // An undo is writing back the downloads it puts on the queue again.
    bool _undoing = false;
};
