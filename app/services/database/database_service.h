#pragma once

#include "services/database/download_columns.h"
#include "services/database/download_sort_order.h"
#include "services/database/serial_executor.h"
#include "shared/models/download_item.h"
#include "shared/models/recent_link.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

// The application's one SQLite database, "kovra_downloader.db" in the application data folder:
// the download history and the recent links. The file is opened on first use (created at the
// current schema version or migrated) and stays open until close. It is kept in write-ahead-log
// mode with normal syncing: a commit costs no flush to the disk, and a killed process loses no
// committed change (only a power cut can take back the last ones).
//
// Statements run one at a time, in the order they were issued, on a worker thread of their
// own; callers await each one on the UI thread. Every query logs its failure and passes it on.
class DatabaseService {
public:
    static constexpr const char* fileName = "kovra_downloader.db";
    static constexpr int defaultRecentLinksLimit = 50;
    // Progress writes of a running download land at most this often (the last one always), so
    // a killed process loses at most this much progress.
    static constexpr std::chrono::milliseconds defaultProgressWriteInterval{1000};
    // How long a statement waits for a lock that another connection (another program) holds on
    // the file before it fails.
    static constexpr std::chrono::milliseconds defaultBusyWait{5000};

    explicit DatabaseService(std::chrono::milliseconds progressWriteInterval = defaultProgressWriteInterval,
                             std::chrono::milliseconds busyWait = defaultBusyWait);
    ~DatabaseService();

    DatabaseService(const DatabaseService&) = delete;
    DatabaseService& operator=(const DatabaseService&) = delete;

    // The process-wide service.
    static DatabaseService& instance();

    // Loads the SQLite library once (an in-memory database opened and closed) before the first
    // open. Does not open the application database.
    static QCoro::Task<> initialize();

    // Waits until the database file is open: on first use it is opened and, if need be,
    // created or migrated. Fails when there is no application data folder or the file cannot
    // be opened or migrated; the next use tries again.
    QCoro::Task<> database();

    QCoro::Task<qint64> insertDownload(const DownloadItem& item);
    // Writes every column of the record into the row with its id; gives the number of rows
    // changed (0 for a record without id). Supersedes a scheduled progress write of the same row,
    // which it holds too.
    QCoro::Task<int> updateDownload(const DownloadItem& item);
    QCoro::Task<QList<DownloadItem>> getAllDownloads(DownloadSortOrder order = DownloadSortOrder::newestFirst);
    QCoro::Task<int> deleteDownload(qint64 id);
    // The downloads whose main file has the name `fileName` (in any folder), each as its id and
    // main file path; the caller tells which of them name the same file.
    QCoro::Task<QList<QPair<qint64, QString>>> downloadFilesNamed(const QString& fileName);

    // Writes the progress columns (progress and phase, kProgressFields) of a running download's
    // row, and nothing else, so a late one can never undo a status. Copies that arrive faster
    // than the progress write interval are coalesced: every copy replaces the one still waiting
    // for the same row, the first is written at once and the last always lands. Writes keep
    // their place among the other writes: one handed over before a row update lands before it.
    // A failed write is logged.
    void scheduleProgressWrite(const DownloadItem& item);
    // Returns once every scheduled write has been written (or has failed).
    QCoro::Task<> flushScheduledWrites();

    // Inserts the link, replacing a stored link with the same url (the row takes a new id).
    QCoro::Task<qint64> insertRecentLink(const RecentLink& link);
    // At most `limit` links, newest first.
    QCoro::Task<QList<RecentLink>> getAllRecentLinks(int limit = defaultRecentLinksLimit);
    QCoro::Task<int> deleteRecentLink(qint64 id);
    QCoro::Task<int> clearAllRecentLinks();

    // Writes the scheduled writes, then closes the file. The next use opens it again.
    QCoro::Task<> close();

private:
    // Runs `job` on the worker with the open database, logging `failureText` on failure.
    template <typename T>
    QCoro::Task<T> guarded(const char* failureText, std::function<T(SQLite::Database&)> job);
    struct ProgressColumns {
        double progress = 0;
        std::optional<QString> currentPhase;
    };

    SQLite::Database& openDatabase();  // worker thread only
    QCoro::Task<int> writeProgress(qint64 id, ProgressColumns columns);
    void writeScheduled();

    std::unique_ptr<SQLite::Database> _connection;  // touched on the worker thread only
    // The columns of "downloads" the open file has, which every query of the table keeps to;
    // worker thread only.
    DownloadColumns _downloadColumns;
    // Prepared once per open connection (and finalized before it closes); worker thread only.
    std::unique_ptr<SQLite::Statement> _progressStatement;
    QHash<qint64, ProgressColumns> _scheduledWrites;
    QTimer _scheduledWriteTimer;
    std::chrono::milliseconds _progressWriteInterval;
    const std::chrono::milliseconds _busyWait;
    // Declared last so that it is destroyed first, after finishing every job handed over.
    SerialExecutor _executor;
};
